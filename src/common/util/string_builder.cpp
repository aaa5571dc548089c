/*
 * Collects pieces of text in two levels and joins them, large chunks first, when the whole is
 * asked for.
 */
#include "common/util/string_builder.hpp"

namespace torvix {

namespace {

std::string join(const std::vector<std::string>& chunks) {
    std::size_t size = 0;
    for (const auto& chunk : chunks) size += chunk.size();
    std::string joined;
    joined.reserve(size);
    for (const auto& chunk : chunks) joined += chunk;
    return joined;
}

}  // namespace

void StringBuilder::put(std::string_view text) {
    // With 100 pieces waiting, the next put joins them before adding its own, so every large chunk
    // holds older text than the small ones.
    if (list_of_small_chunks_.size() >= MAX_SMALL_CHUNKS) {
        list_of_large_chunks_.push_back(join(list_of_small_chunks_));
        list_of_small_chunks_.clear();
    }
    list_of_small_chunks_.emplace_back(text);
}

std::string StringBuilder::get_text() const {
    std::string text = join(list_of_large_chunks_);
    text += join(list_of_small_chunks_);
    return text;
}

void StringBuilder::clear() {
    list_of_large_chunks_.clear();
    list_of_small_chunks_.clear();
}

}  // namespace torvix
