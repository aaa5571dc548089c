#include "client/database/whole_file_reader.hpp"

#include "common/util/regular_file_reader.hpp"

namespace torvix {

std::optional<PaddedBuffer> try_read_whole_file(const std::filesystem::path& path, std::string& error) {
    auto reader = RegularFileReader::try_open(path, error);
    if (!reader) return std::nullopt;
    // Room for one byte more than measured, so that reaching the end needs no second buffer.
    PaddedBuffer content(static_cast<std::size_t>(reader->size()) + 1);
    std::size_t filled = 0;
    // The file may have changed size since it was measured: read whatever else there is, up to
    // the reader's bound.
    while (true) {
        if (filled == content.capacity()) content.reserve(content.capacity() * 2);
        const auto got = reader->try_read(content.data() + filled, content.capacity() - filled, error);
        if (!got) return std::nullopt;
        if (*got == 0) break;
        filled += *got;
    }
    content.set_size(filled);
    return content;
}

}  // namespace torvix
