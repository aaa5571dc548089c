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

namespace {

// Called before each item of the watched code; a negative answer ends the match.
int stop_callout(pcre2_callout_block* /*block*/, void* data) {
    return static_cast<const std::stop_token*>(data)->stop_requested() ? PCRE2_ERROR_CALLOUT : 0;
}

}  // namespace

void RegexMatchData::watch_stop(std::stop_token stop_token) {
    stop_token_ = std::move(stop_token);
    pcre2_set_callout(match_context_, stop_token_.stop_possible() ? stop_callout : nullptr, &stop_token_);
}

void RegexMatchData::release() {
    pcre2_match_data_free(match_data_);
    pcre2_match_context_free(match_context_);
    pcre2_jit_stack_free(jit_stack_);
}

CompiledRegex::CompiledRegex(std::string_view pattern, std::uint32_t flags) : pattern_(pattern), flags_(flags) {
    code_ = compile(0);
    is_windowed_ = may_search_in_windows();
}

pcre2_code* CompiledRegex::compile(std::uint32_t extra_flags) const {
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    // Catalogue text is expected to be valid UTF-8, but a stray bad byte must not stop a search.
    std::uint32_t compile_flags = ((flags_ & PCRE2_UTF) != 0 ? flags_ | PCRE2_MATCH_INVALID_UTF : flags_) | extra_flags;
    // A search that watches for a stop looks at its subject a window of starting points at a time.
    compile_flags |= PCRE2_USE_OFFSET_LIMIT;
    // Multi-line ^ must also match after a line feed that ends the text, as it does after any other.
    if ((flags_ & PCRE2_MULTILINE) != 0) compile_flags |= PCRE2_ALT_CIRCUMFLEX;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), compile_flags,
                                     &error_code, &error_offset, nullptr);
    if (code == nullptr) {
        std::array<PCRE2_UCHAR, 256> buffer{};
        pcre2_get_error_message(error_code, buffer.data(), buffer.size());
        const std::size_t position = code_point_offset_of_byte(pattern_, std::min<std::size_t>(error_offset, pattern_.size()));
        throw RegexError(std::string(reinterpret_cast<const char*>(buffer.data())) + " at position " +
                         std::to_string(position));
    }
    // Without JIT support the interpreter is used; the results are the same.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return code;
}

CompiledRegex::~CompiledRegex() {
    pcre2_code_free(code_);
    pcre2_code_free(watched_code_);
}

const pcre2_code* CompiledRegex::watched_code() const {
    // The plain code compiled, so this one does too (barring memory).
    std::call_once(watched_code_once_, [this] { watched_code_ = compile(PCRE2_AUTO_CALLOUT); });
    return watched_code_;
}

namespace {

// Sets an offset limit on a match context for a scope, and takes it off again however the scope
// is left.
class OffsetLimitScope {
public:
    explicit OffsetLimitScope(pcre2_match_context* context) : context_(context) {}
    ~OffsetLimitScope() { pcre2_set_offset_limit(context_, PCRE2_UNSET); }
    OffsetLimitScope(const OffsetLimitScope&) = delete;
    OffsetLimitScope& operator=(const OffsetLimitScope&) = delete;
    void set(PCRE2_SIZE limit) { pcre2_set_offset_limit(context_, limit); }

private:
    pcre2_match_context* context_;
};

bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

bool CompiledRegex::may_search_in_windows() const {
    // A window starts a new search at its first position. That is the same as going on with
    // one search only where the pattern never looks at where the search started (\G), never
    // gives up the whole search from one starting point (backtracking verbs such as (*COMMIT)),
    // and is not anchored there; and only with the compiled code, whose step limit holds per
    // starting point.
    std::uint32_t all_options = 0;
    std::size_t jit_size = 0;
    pcre2_pattern_info(code_, PCRE2_INFO_ALLOPTIONS, &all_options);
    pcre2_pattern_info(code_, PCRE2_INFO_JITSIZE, &jit_size);
    return jit_size > 0 && (all_options & PCRE2_ANCHORED) == 0 && pattern_.find("\\G") == std::string::npos &&
           pattern_.find("(*") == std::string::npos;
}

int CompiledRegex::watched_match(std::string_view text, std::size_t start, std::uint32_t options,
                                 RegexMatchData& match_data) const {
    const std::stop_token& stop_token = match_data.stop_token();
    OffsetLimitScope offset_limit(match_data.context());
    std::size_t window_start = start;
    for (;;) {
        if (stop_token.stop_requested()) throw RegexSearchStopped();
        const bool is_last = !is_windowed_ || text.size() - window_start <= SEARCH_WINDOW;
        offset_limit.set(is_last ? PCRE2_UNSET : window_start + SEARCH_WINDOW);
        const int result = watched_match_in_window(text, window_start, options, match_data);
        if (result != PCRE2_ERROR_NOMATCH || is_last) return result;
        window_start += SEARCH_WINDOW + 1;
        while (window_start < text.size() && is_continuation_byte(text[window_start])) ++window_start;
        // Only the search's own first position may refuse an empty match.
        options &= ~PCRE2_NOTEMPTY_ATSTART;
    }
}

int CompiledRegex::watched_match_in_window(std::string_view text, std::size_t start, std::uint32_t options,
                                           RegexMatchData& match_data) const {
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    pcre2_match_context* context = match_data.context();
    // Most searches end within the first steps at full speed; only a long one pays for the
    // callouts, and it runs again from the start with the whole limit, so its outcome is that of
    // one plain search.
    pcre2_set_match_limit(context, RegexMatchData::WATCHED_FIRST_MATCH_LIMIT);
    int result = pcre2_match(code_, subject, text.size(), start, options, match_data.get(), context);
    pcre2_set_match_limit(context, RegexMatchData::MATCH_LIMIT);
    // A callout of the pattern's own also answers a stop.
    const auto stopped = [&match_data](int outcome) {
        return (outcome == PCRE2_ERROR_MATCHLIMIT || outcome == PCRE2_ERROR_CALLOUT) &&
               match_data.stop_token().stop_requested();
    };
    if (stopped(result)) throw RegexSearchStopped();
    if (result != PCRE2_ERROR_MATCHLIMIT) return result;
    result = pcre2_match(watched_code(), subject, text.size(), start, options, match_data.get(), context);
    if (stopped(result)) throw RegexSearchStopped();
    return result;
}

std::string CompiledRegex::too_complex_message(std::string_view pattern) {
    return "Regular expression is too complex to search " + in_quotes(pattern);
}

int CompiledRegex::match(std::string_view text, std::size_t start, std::uint32_t options,
                         RegexMatchData& match_data) const {
    const int result = match_data.stop_token().stop_possible()
                           ? watched_match(text, start, options, match_data)
                           : pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                                         options, match_data.get(), match_data.context());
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
