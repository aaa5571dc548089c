/*
 * Turns token and fault spans counted in code points into the UTF-16 format ranges that a Qt text
 * layout takes. Both public functions first build a table of the UTF-16 position of each code
 * point and then look up the ends of a span in it, so the text passed in must be the one the spans
 * were measured on. query_mark_formats adds the token colours first and the fault last, and the
 * ranges keep that order in the returned list.
 */
#include "client/view/gui/panels/query_marks.hpp"

#include <algorithm>
#include <array>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

using Colours = Colour::QueryPanel;

// A role without a colour gives nothing, and query_mark_formats then adds no range for it, so the
// text keeps its ordinary colour.
std::optional<HexColour> arg_type_colour(ArgType arg_type) {
    switch (arg_type) {
        case ArgType::ARG_FIELD:
            return Colours::ARG_FIELD_FORE;
        case ArgType::ARG_VERB:
            return Colours::ARG_VERB_FORE;
        case ArgType::ARG_TEXT:
            return Colours::ARG_TEXT_FORE;
        case ArgType::ARG_REGEX:
            return Colours::ARG_REGEX_FORE;
        case ArgType::ARG_ENUM:
            return Colours::ARG_ENUM_FORE;
        case ArgType::ARG_INT:
            return Colours::ARG_INT_FORE;
        case ArgType::ARG_FLOAT:
            return Colours::ARG_FLOAT_FORE;
        case ArgType::ARG_DATE:
            return Colours::ARG_DATE_FORE;
        case ArgType::ARG_VARIABLE:
            return Colours::ARG_VARIABLE_FORE;
        case ArgType::ARG_OPERATOR:
            return Colours::ARG_OPERATOR_FORE;
        default:
            return std::nullopt;
    }
}

// The UTF-16 position of every code-point offset of the text, and of its end.
std::vector<int> utf16_positions(std::string_view text) {
    std::vector<int> positions;
    // The byte count is an upper bound for the code points; the extra place is for the end
    // position.
    positions.reserve(text.size() + 1);
    int u16 = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (is_utf8_continuation_byte(byte)) continue;
        positions.push_back(u16);
        // A lead byte from 0xF0 up starts a four-byte sequence, which UTF-16 stores as a surrogate
        // pair. For "a", an emoji and "b" the table becomes 0, 1, 3, 4.
        u16 += byte >= 0xF0 ? 2 : 1;
    }
    // The end entry lets an exclusive span end be looked up like a start; empty text gives just 0.
    positions.push_back(u16);
    return positions;
}

// Turns code-point spans of one text into format ranges of its document.
class RangeMaker {
public:
    explicit RangeMaker(std::string_view text) : positions_(utf16_positions(text)) {}

    // Clamps the span to the text and drops it when nothing is left. With five code points, 3 to 9
    // becomes 3 to 5, while 5 to 6 becomes empty and adds no range.
    void add(StartEnd span, const QTextCharFormat& format) {
        const int last = static_cast<int>(positions_.size()) - 1;
        const int start = std::clamp(span.start, 0, last);
        const int end = std::clamp(span.end, 0, last);
        if (end <= start) return;
        const int position = positions_[static_cast<std::size_t>(start)];
        // A format range holds a start and a length, not an end.
        ranges_.append({position, positions_[static_cast<std::size_t>(end)] - position, format});
    }

    [[nodiscard]] QList<QTextLayout::FormatRange> take() { return std::move(ranges_); }

private:
    std::vector<int> positions_;
    QList<QTextLayout::FormatRange> ranges_;
};

}  // namespace

QList<QTextLayout::FormatRange> query_mark_formats(std::string_view text, const QueryMarks& marks) {
    RangeMaker maker(text);
    // One format per colour, shared by all its ranges.
    std::array<std::optional<QTextCharFormat>, EnumDescription<ArgType>::MEMBERS.size()> type_formats;
    for (const ArgTypeSpan& type_span : marks.type_spans) {
        const auto colour = arg_type_colour(type_span.arg_type);
        if (!colour) continue;
        // The enum value is the index, so the values must stay below the member count.
        std::optional<QTextCharFormat>& format = type_formats[static_cast<std::size_t>(type_span.arg_type)];
        if (!format) {
            format.emplace();
            format->setForeground(to_qcolor(*colour));
        }
        maker.add(type_span.span, *format);
    }
    if (marks.error_span) {
        QTextCharFormat format;
        format.setForeground(to_qcolor(Colours::ERROR_FORE));
        format.setBackground(to_qcolor(Colours::ERROR_BACK));
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        format.setUnderlineColor(to_qcolor(Colours::ERROR_UNDERLINE));
        maker.add(*marks.error_span, format);
    }
    return maker.take();
}

// Clamps as RangeMaker::add does, but returns the start and the end position instead of a length.
std::optional<std::pair<int, int>> utf16_span(std::string_view text, StartEnd span) {
    const std::vector<int> positions = utf16_positions(text);
    const int last = static_cast<int>(positions.size()) - 1;
    const int start = std::clamp(span.start, 0, last);
    const int end = std::clamp(span.end, 0, last);
    if (end <= start) return std::nullopt;
    return std::pair{positions[static_cast<std::size_t>(start)], positions[static_cast<std::size_t>(end)]};
}

}  // namespace torvix
