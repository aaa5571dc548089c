#include "common/types/compiled_regex.hpp"

#include <array>
#include <new>

#include "common/util/utf8.hpp"

namespace torvix {

RegexMatchData::RegexMatchData(const CompiledRegex& regex)
    : match_data_(pcre2_match_data_create_from_pattern(regex.code(), nullptr)) {
    if (match_data_ == nullptr) throw std::bad_alloc();
}

RegexMatchData::~RegexMatchData() { pcre2_match_data_free(match_data_); }

CompiledRegex::CompiledRegex(std::string_view pattern, std::uint32_t flags) : pattern_(pattern), flags_(flags) {
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    // Catalogue text is expected to be valid UTF-8, but a stray bad byte must not stop a search.
    const std::uint32_t compile_flags = (flags & PCRE2_UTF) != 0 ? flags | PCRE2_MATCH_INVALID_UTF : flags;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), compile_flags, &error_code,
                          &error_offset, nullptr);
    if (code_ == nullptr) {
        std::array<PCRE2_UCHAR, 256> buffer{};
        pcre2_get_error_message(error_code, buffer.data(), buffer.size());
        const std::size_t position = code_point_offset_of_byte(pattern_, std::min<std::size_t>(error_offset, pattern_.size()));
        throw RegexError(std::string(reinterpret_cast<const char*>(buffer.data())) + " at position " +
                         std::to_string(position));
    }
    // Without JIT support the interpreter is used; the results are the same.
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
}

CompiledRegex::~CompiledRegex() { pcre2_code_free(code_); }

std::optional<std::pair<std::size_t, std::size_t>> CompiledRegex::find(std::string_view text, std::size_t start,
                                                                       bool not_empty_at_start,
                                                                       RegexMatchData& match_data) const {
    if (start > text.size()) return std::nullopt;
    const int result = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                                   not_empty_at_start ? PCRE2_NOTEMPTY_ATSTART : 0, match_data.get(), nullptr);
    if (result < 0) return std::nullopt;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_data.get());
    // \K in a lookahead can report an end before the start; treat such a match as empty.
    const std::size_t begin = ovector[0];
    const std::size_t end = std::max(ovector[0], ovector[1]);
    return std::pair{begin, end};
}

bool CompiledRegex::search(std::string_view text) const {
    RegexMatchData match_data(*this);
    return find(text, 0, false, match_data).has_value();
}

}  // namespace torvix
