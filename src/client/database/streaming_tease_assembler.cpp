/*
 * Walks a growing text buffer with a small state machine and adds each tease to a list once its
 * object's text is there. advance drives take_step until a step must wait for more bytes, fails or
 * completes the document. Token matching covers the fixed layout between objects, while
 * scan_object finds where an object ends, so that only this span goes to the JSON parser. A step
 * that waits leaves position_ alone and starts over from there on the next call; only scan_ keeps
 * progress within a step. The authors come first, because adding a tease needs them.
 */
#include "client/database/streaming_tease_assembler.hpp"

#include <cstring>

#include "client/database/json_node_reader.hpp"

namespace torvix {

namespace ondemand = simdjson::ondemand;

namespace {

bool is_json_white_space(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Each object is parsed on its own, two levels below the root of the whole document.
constexpr std::size_t OBJECT_MAX_DEPTH = simdjson::DEFAULT_MAX_DEPTH - 2;

}  // namespace

StreamingTeaseAssembler::StreamingTeaseAssembler(PaddedBuffer& buffer) : buffer_(buffer) {
    // When this allocation fails, the state is GAVE_UP from the start and advance returns it
    // without taking a step.
    if (parser_.allocate(std::size_t{1} << 20, OBJECT_MAX_DEPTH) != simdjson::SUCCESS) state_ = State::GAVE_UP;
}

StreamingTeaseAssembler::State StreamingTeaseAssembler::advance(std::size_t available, bool is_final) {
    available_ = available;
    is_final_ = is_final;
    while (state_ == State::WORKING) {
        Outcome outcome = Outcome::FAIL;
        try {
            outcome = take_step();
        } catch (const std::exception&) {
            // An exception from parsing or assembling counts as a failed step, so the caller sees
            // GAVE_UP rather than the error itself.
            outcome = Outcome::FAIL;
        }
        if (outcome == Outcome::FAIL) state_ = State::GAVE_UP;
        if (outcome == Outcome::WAIT) break;
    }
    return state_;
}

StreamingTeaseAssembler::Outcome StreamingTeaseAssembler::skip_white_space(std::size_t& position) const {
    const char* const data = buffer_.data();
    while (position < available_ && is_json_white_space(data[position])) ++position;
    if (position < available_) return Outcome::DONE;
    // Callers expect a token next, so running out of final text is a failure. The TAIL step skips
    // trailing white space itself, since there the end is welcome.
    return is_final_ ? Outcome::FAIL : Outcome::WAIT;
}

StreamingTeaseAssembler::Outcome StreamingTeaseAssembler::match_tokens(
    std::size_t& position, std::initializer_list<std::string_view> tokens) const {
    for (const std::string_view token : tokens) {
        if (const Outcome outcome = skip_white_space(position); outcome != Outcome::DONE) return outcome;
        // A token cut off by the end of the bytes is not compared yet: with only "at there, the
        // five bytes of "ats" are waited for.
        if (available_ - position < token.size()) return is_final_ ? Outcome::FAIL : Outcome::WAIT;
        if (std::memcmp(buffer_.data() + position, token.data(), token.size()) != 0) return Outcome::FAIL;
        position += token.size();
    }
    return Outcome::DONE;
}

StreamingTeaseAssembler::Outcome StreamingTeaseAssembler::begin_object(std::size_t position) {
    if (const Outcome outcome = match_tokens(position, {"{"}); outcome != Outcome::DONE) return outcome;
    // The scan begins just inside the brace at depth 1, while start points back at it: a brace at
    // offset 40 gives start 40 and position 41.
    scan_ = ObjectScan{position - 1, position, 1, false};
    return Outcome::DONE;
}

StreamingTeaseAssembler::Outcome StreamingTeaseAssembler::scan_object() {
    const char* const data = buffer_.data();
    std::size_t position = scan_.position;
    while (scan_.depth > 0 && position < available_) {
        if (scan_.in_string) {
            // Long texts: jump from quote to quote; a quote after an odd run of backslashes is
            // part of the text.
            const void* quote = std::memchr(data + position, '"', available_ - position);
            if (quote == nullptr) {
                position = available_;
                break;
            }
            const auto at = static_cast<std::size_t>(static_cast<const char*>(quote) - data);
            // Counting backwards through the buffer, not just from position, keeps a run whole
            // when it was split between two calls. The opening quote stops it at the latest. One
            // backslash before the quote leaves the text open; two are an escaped backslash, so
            // the quote closes it.
            std::size_t backslashes = 0;
            while (data[at - 1 - backslashes] == '\\') ++backslashes;
            position = at + 1;
            if (backslashes % 2 == 0) scan_.in_string = false;
            continue;
        }
        switch (data[position++]) {
            case '"':
                scan_.in_string = true;
                break;
            case '{':
            case '[':
                // Both kinds of bracket share one depth, so a mismatched pair such as {] passes
                // here and is left to the parse.
                ++scan_.depth;
                break;
            case '}':
            case ']':
                --scan_.depth;
                break;
            default:
                break;
        }
    }
    // Saved even when waiting, so no byte is scanned twice. Once the depth is 0, later calls only
    // repeat the padding check: an object ending at offset 1000 waits for 1064 available bytes,
    // unless the text is final.
    scan_.position = position;
    if (scan_.depth > 0) return is_final_ ? Outcome::FAIL : Outcome::WAIT;
    // The parser reads into the padding after the object's text: wait until it is there.
    if (!is_final_ && available_ - position < PaddedBuffer::PADDING) return Outcome::WAIT;
    return Outcome::DONE;
}

ondemand::value StreamingTeaseAssembler::parse_object() {
    const std::size_t length = scan_.position - scan_.start;
    // The bytes behind the object may already be the document's next text; they count as readable
    // padding, not as content.
    const simdjson::padded_string_view text(buffer_.data() + scan_.start, length, length + PaddedBuffer::PADDING);
    document_ = take_json(parser_.iterate(text));
    // The authors object, a member of the root.
    validate_json_value(take_json(document_.get_value()), scratch_, 1);
    const char* trailing = nullptr;
    // A location is still available only when something is left after the value, so success here
    // is the error case.
    if (document_.current_location().get(trailing) == simdjson::SUCCESS) throw JsonDecodeError("Extra data");
    // Validation has consumed the forward-only document, so it must go back to the start before
    // the authors are read from it.
    document_.rewind();
    return take_json(document_.get_value());
}

JsonNode StreamingTeaseAssembler::read_object() {
    const std::size_t length = scan_.position - scan_.start;
    const simdjson::padded_string_view text(buffer_.data() + scan_.start, length, length + PaddedBuffer::PADDING);
    document_ = take_json(parser_.iterate(text));
    JsonNode object = read_json_node(take_json(document_.get_value()));
    const char* trailing = nullptr;
    if (document_.current_location().get(trailing) == simdjson::SUCCESS) throw JsonDecodeError("Extra data");
    check_json_node_strings(object, scratch_);
    return object;
}

StreamingTeaseAssembler::Outcome StreamingTeaseAssembler::read_tease_key() {
    std::size_t position = position_;
    if (const Outcome outcome = match_tokens(position, {"\""}); outcome != Outcome::DONE) return outcome;
    const char* const data = buffer_.data();
    const void* quote = std::memchr(data + position, '"', available_ - position);
    if (quote == nullptr) return is_final_ ? Outcome::FAIL : Outcome::WAIT;
    const std::string_view raw_id(data + position,
                                  static_cast<std::size_t>(static_cast<const char*>(quote) - data) - position);
    // Escaped ids are left to the whole-document load.
    if (raw_id.find('\\') != std::string_view::npos) return Outcome::FAIL;
    position += raw_id.size() + 1;
    if (const Outcome outcome = match_tokens(position, {":"}); outcome != Outcome::DONE) return outcome;
    if (const Outcome outcome = begin_object(position); outcome != Outcome::DONE) return outcome;
    // Set only after the opening brace has matched, so a wait anywhere earlier repeats the key
    // from its opening quote.
    tease_id_ = read_member_id(raw_id, "teaseId", 1);
    step_ = Step::TEASE;
    return Outcome::DONE;
}

StreamingTeaseAssembler::Outcome StreamingTeaseAssembler::take_step() {
    std::size_t position = position_;
    Outcome outcome = Outcome::DONE;
    switch (step_) {
        case Step::HEAD:
            // Requiring the comma right after the number, white space aside, makes 70 or 7.5 fail.
            outcome = match_tokens(position, {"{", "\"fmt\"", ":", "7", ",", "\"ats\"", ":"});
            if (outcome == Outcome::DONE) outcome = begin_object(position);
            if (outcome == Outcome::DONE) step_ = Step::AUTHORS;
            return outcome;
        case Step::AUTHORS:
            outcome = scan_object();
            if (outcome != Outcome::DONE) return outcome;
            authors_ = assemble_authors(parse_object());
            position_ = scan_.position;
            step_ = Step::AFTER_AUTHORS;
            return outcome;
        case Step::AFTER_AUTHORS:
            outcome = match_tokens(position, {",", "\"tss\"", ":", "{"});
            if (outcome != Outcome::DONE) return outcome;
            position_ = position;
            step_ = Step::FIRST_TEASE_OR_END;
            return outcome;
        case Step::FIRST_TEASE_OR_END:
        case Step::AFTER_TEASE:
            outcome = skip_white_space(position);
            if (outcome != Outcome::DONE) return outcome;
            if (buffer_.data()[position] == '}') {
                position_ = position + 1;
                step_ = Step::TAIL;
            } else if (step_ == Step::FIRST_TEASE_OR_END) {
                step_ = Step::TEASE_KEY;
            } else {
                outcome = match_tokens(position, {","});
                if (outcome != Outcome::DONE) return outcome;
                position_ = position;
                // After a comma only a key will do, so a closing brace there fails in
                // read_tease_key.
                step_ = Step::TEASE_KEY;
            }
            return outcome;
        case Step::TEASE_KEY:
            return read_tease_key();
        case Step::TEASE:
            outcome = scan_object();
            if (outcome != Outcome::DONE) return outcome;
            teases_.add(tease_id_, read_object(), authors_);
            // Nothing before the next tease is read again.
            buffer_.discard_before(scan_.start);
            position_ = scan_.position;
            step_ = Step::AFTER_TEASE;
            return outcome;
        case Step::TAIL:
            outcome = match_tokens(position, {"}"});
            if (outcome != Outcome::DONE) return outcome;
            while (position < available_ && is_json_white_space(buffer_.data()[position])) ++position;
            // More text could still follow the closing brace, so completion waits for the final
            // call.
            if (!is_final_) return Outcome::WAIT;
            if (position != available_) return Outcome::FAIL;
            state_ = State::COMPLETE;
            return Outcome::DONE;
    }
    return Outcome::FAIL;
}

}  // namespace torvix
