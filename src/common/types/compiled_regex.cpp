#include "common/types/compiled_regex.hpp"

#include <array>
#include <new>

#include "common/util/quote.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

RegexMatchData::RegexMatchData() : RegexMatchData(nullptr) {}

RegexMatchData::RegexMatchData(const CompiledRegex& regex) : RegexMatchData(regex.code()) {}

RegexMatchData::RegexMatchData(const pcre2_code* code) {
    // One pair of offsets is all a search needs, whatever the pattern's groups.
    match_data_ =
        code != nullptr ? pcre2_match_data_create_from_pattern(code, nullptr) : pcre2_match_data_create(1, nullptr);
    match_context_ = pcre2_match_context_create(nullptr);
    jit_stack_ = pcre2_jit_stack_create(JIT_STACK_START_SIZE, JIT_STACK_MAX_SIZE, nullptr);
    if (match_data_ == nullptr || match_context_ == nullptr) {
        release();
        throw std::bad_alloc();
    }
    pcre2_set_match_limit(match_context_, MATCH_LIMIT);
    pcre2_set_depth_limit(match_context_, DEPTH_LIMIT);
    pcre2_set_heap_limit(match_context_, HEAP_LIMIT_KIB);
    // Without JIT support there is no stack (and none is needed): the interpreter runs.
    if (jit_stack_ != nullptr) pcre2_jit_stack_assign(match_context_, nullptr, jit_stack_);
}

RegexMatchData::~RegexMatchData() { release(); }

void RegexMatchData::release() {
    pcre2_match_data_free(match_data_);
    pcre2_match_context_free(match_context_);
    pcre2_jit_stack_free(jit_stack_);
}

CompiledRegex::CompiledRegex(std::string_view pattern, std::uint32_t flags) : pattern_(pattern), flags_(flags) {
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    // Catalogue text is expected to be valid UTF-8, but a stray bad byte must not stop a search.
    std::uint32_t compile_flags = (flags & PCRE2_UTF) != 0 ? flags | PCRE2_MATCH_INVALID_UTF : flags;
    // Multi-line ^ must also match after a line feed that ends the text, as it does after any other.
    if ((flags & PCRE2_MULTILINE) != 0) compile_flags |= PCRE2_ALT_CIRCUMFLEX;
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

std::string CompiledRegex::too_complex_message(std::string_view pattern) {
    return "Regular expression is too complex to search " + in_quotes(pattern);
}

int CompiledRegex::match(std::string_view text, std::size_t start, std::uint32_t options,
                         RegexMatchData& match_data) const {
    const int result = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, options,
                                   match_data.get(), match_data.context());
    // Every other failure (a limit, the JIT stack, memory) leaves the text unsearched; taking it
    // for "no match" would give wrong results without a word.
    if (result < 0 && result != PCRE2_ERROR_NOMATCH) throw RegexMatchError(too_complex_message(pattern_));
    return result;
}

std::optional<std::pair<std::size_t, std::size_t>> CompiledRegex::find(std::string_view text, std::size_t start,
                                                                       bool not_empty_at_start,
                                                                       RegexMatchData& match_data) const {
    if (start > text.size()) return std::nullopt;
    const int result = match(text, start, not_empty_at_start ? PCRE2_NOTEMPTY_ATSTART : 0, match_data);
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
