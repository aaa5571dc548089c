#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/database/padded_buffer.hpp"
#include "client/database/tease_assembly.hpp"

namespace torvix {

// Builds the teases of a tease database while its text is still being unpacked, one tease at a
// time, for the layout the data files are written in: {"fmt": 7, "ats": {...}, "tss": {"<id>":
// {...}, ...}} with white space anywhere between. Every author and tease object is checked as
// fully as a parse of the whole document checks it. It gives up at anything else (another
// layout, escaped ids, any error): the caller then loads the document as a whole, which gives
// the same result or names the problem. So it yields teases only when that load would yield the
// very same ones.
class StreamingTeaseAssembler {
public:
    enum class State { WORKING, COMPLETE, GAVE_UP };

    // Reads the buffer as it fills; the text behind the teases built is given back to the system.
    explicit StreamingTeaseAssembler(PaddedBuffer& buffer);

    // Goes as far as the first `available` bytes allow. `is_final`: there will be no more, and
    // the buffer's padding follows them.
    State advance(std::size_t available, bool is_final);

    [[nodiscard]] State state() const { return state_; }
    // The teases, once complete.
    [[nodiscard]] std::vector<Tease> take_teases() { return teases_.take(); }

private:
    enum class Step { HEAD, AUTHORS, AFTER_AUTHORS, FIRST_TEASE_OR_END, AFTER_TEASE, TEASE_KEY, TEASE, TAIL };
    enum class Outcome { DONE, WAIT, FAIL };

    Outcome take_step();
    Outcome skip_white_space(std::size_t& position) const;
    Outcome match_tokens(std::size_t& position, std::initializer_list<std::string_view> tokens) const;
    Outcome begin_object(std::size_t position);
    Outcome scan_object();
    Outcome read_tease_key();
    // Parses the scanned object and checks it as a whole. Throws on any problem.
    simdjson::ondemand::value parse_object();
    // The same, read into a node.
    JsonNode read_object();

    PaddedBuffer& buffer_;
    std::size_t available_ = 0;
    bool is_final_ = false;
    State state_ = State::WORKING;
    Step step_ = Step::HEAD;
    std::size_t position_ = 0;

    // The object being scanned for its end.
    struct ObjectScan {
        std::size_t start = 0;
        std::size_t position = 0;
        int depth = 0;
        bool in_string = false;
    } scan_;

    std::int64_t tease_id_ = 0;
    simdjson::ondemand::parser parser_;
    simdjson::ondemand::document document_;
    std::string scratch_;
    AuthorMap authors_;
    TeaseListBuilder teases_;
};

}  // namespace torvix
