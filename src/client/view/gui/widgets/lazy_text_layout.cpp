/*
 * Cuts a UTF-8 text into pieces and gives each a height, first estimated and later exact. Setting
 * a text makes the pieces and start_layout estimates them; lay_out then replaces the estimates in
 * a band with real layouts, which may shift everything below. Positions come from tops_, rebuilt
 * on demand once a height change has cleared tops_valid_. Drawing uses the cached layouts and
 * changes neither heights nor cache, so lay_out has to run first where exact positions matter.
 */
#include "client/view/gui/widgets/lazy_text_layout.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "client/view/gui/widgets/text_metrics.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

// Laid-out pieces kept for drawing: a view shows only a few.
constexpr std::size_t CACHED_PIECES = 16;
// A height a canvas and its scroll bar can still take.
constexpr std::int64_t MAX_HEIGHT = std::numeric_limits<int>::max() / 4;

// The text engine breaks lines inside one layout at this character, not at a line feed.
constexpr char16_t LINE_SEPARATOR = 0x2028;
constexpr char32_t PARAGRAPH_SEPARATOR = 0x2029;

bool is_space(char byte) {
    return byte == ' ' || byte == '\t';
}

}  // namespace

LazyTextLayout::LazyTextLayout(const QFont& font, std::vector<QTextCharFormat> formats)
    : font_(font),
      formats_(std::move(formats)),
      line_height_(std::max(text_line_height(font), 1)),
      average_char_width_(std::max(QFontMetricsF(font).averageCharWidth(), 1.0)) {
    start_layout();
}

LazyTextLayout::~LazyTextLayout() = default;

void LazyTextLayout::set_text(std::string_view text, std::vector<FormatSpan> spans) {
    owned_text_.clear();
    set_text_view(text, std::move(spans));
}

void LazyTextLayout::set_owned_text(std::string text, std::vector<FormatSpan> spans) {
    owned_text_ = std::move(text);
    // The view is taken after the move, since it must point into the layout's own string.
    set_text_view(owned_text_, std::move(spans));
}

void LazyTextLayout::set_text_view(std::string_view text, std::vector<FormatSpan> spans) {
    text_ = text;
    spans_ = std::move(spans);
    make_pieces();
    start_layout();
}

void LazyTextLayout::set_width(int width) {
    // At least one, because estimated_height divides by the width. An unchanged width returns
    // early and so keeps the exact heights.
    width = std::max(width, 1);
    if (width == width_) return;
    width_ = width;
    start_layout();
}

// An empty text still gives one empty piece, one line high. Pieces follow each other in text
// order, and a line feed that separates two of them belongs to neither.
void LazyTextLayout::make_pieces() {
    pieces_.clear();
    std::size_t position = 0;
    for (;;) {
        const bool last = text_.size() - position <= PIECE_BYTES;
        const std::size_t limit = last ? text_.size() : position + PIECE_BYTES;
        // The line feeds up to the limit, and the last of them.
        std::size_t breaks = 0;
        const char* last_feed = nullptr;
        const char* const end_of_search = text_.data() + limit;
        for (const char* at = text_.data() + position;
             (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end_of_search - at)))) !=
             nullptr;
             ++at) {
            last_feed = at;
            ++breaks;
        }
        if (last) {
            add_piece(position, text_.size(), breaks);
            return;
        }
        if (last_feed != nullptr) {
            // Whole lines; the next piece starts a line of its own, as the line feed would.
            const auto line_feed = static_cast<std::size_t>(last_feed - text_.data());
            // With the last feed at byte 16000, the piece ends there and the next begins at 16001;
            // a carriage return at 15999 is left out as well. That feed is the boundary, so it is
            // not counted among the piece's own breaks.
            std::size_t end = line_feed;
            if (end > position && text_[end - 1] == '\r') --end;
            add_piece(position, end, breaks - 1);
            position = line_feed + 1;
            continue;
        }
        // A paragraph longer than a piece: broken after a space in its second half, else between
        // two code points.
        std::size_t cut = limit;
        while (cut > position + PIECE_BYTES / 2 && !is_space(text_[cut - 1])) --cut;
        // No space was found, so the cut goes back to the limit and then down to the start of a
        // code point. If a three-byte character starts one byte before the limit, it moves whole
        // into the next piece. Staying beyond position + 1 ensures that the loop advances.
        if (!is_space(text_[cut - 1])) {
            cut = limit;
            while (cut > position + 1 && is_utf8_continuation_byte(static_cast<unsigned char>(text_[cut]))) --cut;
        }
        add_piece(position, cut, 0);
        position = cut;
    }
}

void LazyTextLayout::add_piece(std::size_t begin, std::size_t end, std::size_t line_breaks) {
    pieces_.push_back(Piece{.begin = begin, .end = end, .line_breaks = line_breaks});
}

void LazyTextLayout::start_layout() {
    // Cached layouts are wrapped at the old width or hold old text. One left here would also make
    // lay_out_piece return early, with its piece still marked as estimated.
    cache_.clear();
    for (Piece& piece : pieces_) {
        piece.exact = false;
        piece.height = estimated_height(piece);
    }
    tops_valid_ = false;
    if (text_.size() > EXACT_BYTES) return;
    for (std::size_t index = 0; index < pieces_.size(); ++index) lay_out_piece(index);
}

// The larger of two line counts wins: 16000 bytes at an average of 8 pixels and a width of 640
// wrap to 200 lines, which outweighs 49 line breaks, or 50 lines. Bytes are counted, not
// characters, so multi-byte text tends to be estimated too high. The cap comes before the cast,
// which could otherwise overflow.
int LazyTextLayout::estimated_height(const Piece& piece) const {
    const double wrapped = std::ceil(static_cast<double>(piece.end - piece.begin) * average_char_width_ / width_);
    const double lines = std::max(static_cast<double>(piece.line_breaks + 1), wrapped);
    return static_cast<int>(std::min(lines * line_height_, static_cast<double>(MAX_HEIGHT)));
}

std::size_t LazyTextLayout::exact_piece_count() const {
    return static_cast<std::size_t>(
        std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.exact; }));
}

// Heights of 100, 40 and 60 give the tops 0, 100, 140 and the final 200. The sum is capped at each
// step, so pieces beyond MAX_HEIGHT all share that top.
void LazyTextLayout::update_tops() const {
    if (tops_valid_) return;
    tops_.resize(pieces_.size() + 1);
    std::int64_t top = 0;
    for (std::size_t index = 0; index < pieces_.size(); ++index) {
        tops_[index] = top;
        top = std::min(top + pieces_[index].height, MAX_HEIGHT);
    }
    tops_.back() = top;
    tops_valid_ = true;
}

int LazyTextLayout::height() const {
    update_tops();
    return static_cast<int>(tops_.back());
}

std::size_t LazyTextLayout::piece_at(int y) const {
    update_tops();
    if (pieces_.empty()) return 0;
    // The final entry is left out of the search, so a y below the text finds the last piece. With
    // tops 0, 100 and 140, y 100 finds piece 1, and a negative y finds piece 0.
    const auto after = std::upper_bound(tops_.begin(), tops_.end() - 1, std::int64_t{y});
    return after == tops_.begin() ? 0 : static_cast<std::size_t>(after - tops_.begin()) - 1;
}

bool LazyTextLayout::lay_out(int top, int bottom) {
    if (pieces_.empty() || bottom <= top) return false;
    const int before = height();
    for (std::size_t index = piece_at(top); index < pieces_.size(); ++index) {
        // Needed on each turn: laying out a piece moves those after it, so a piece shorter than
        // estimated can bring another into the band.
        update_tops();
        if (tops_[index] >= bottom) break;
        if (!pieces_[index].exact) lay_out_piece(index);
    }
    return height() != before;
}

void LazyTextLayout::lay_out_piece(std::size_t index) {
    const auto found =
        std::find_if(cache_.begin(), cache_.end(), [&](const CachedLayout& cached) { return cached.piece == index; });
    if (found != cache_.end()) {
        cache_.splice(cache_.begin(), cache_, found);
        return;
    }
    std::unique_ptr<QTextLayout> layout = make_layout(pieces_[index]);
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    const int height = last.isValid() ? static_cast<int>(std::ceil(last.y() + last.height())) : 0;
    Piece& piece = pieces_[index];
    if (!piece.exact || piece.height != height) tops_valid_ = false;
    piece.height = std::max(height, line_height_);
    piece.exact = true;
    cache_.push_front(CachedLayout{index, std::move(layout)});
    // Dropping a layout leaves its piece exact, with its height kept; draw builds the layout again
    // when it needs it.
    if (cache_.size() > CACHED_PIECES) cache_.pop_back();
}

const QTextLayout* LazyTextLayout::cached_layout(std::size_t index) const {
    for (const CachedLayout& cached : cache_) {
        if (cached.piece == index) return cached.layout.get();
    }
    return nullptr;
}

// Converts the piece to UTF-16 and its spans to ranges in the same pass, since formats count
// UTF-16 units while spans count bytes. After a two-byte character that becomes one unit, a
// four-byte character at bytes 2 to 6 becomes the range with start 1 and length 2.
std::unique_ptr<QTextLayout> LazyTextLayout::make_layout(const Piece& piece) const {
    QString string;
    string.reserve(static_cast<qsizetype>(piece.end - piece.begin));
    std::size_t position = piece.begin;
    // Appends the text up to the byte offset, line breaks as line separators.
    const auto append_to = [&](std::size_t end) {
        while (position < end) {
            const char32_t code_point = decode_utf8(text_, position);
            if (code_point == '\r') {
                // Of a carriage return and line feed, the line feed alone breaks the line.
                if (position < piece.end && text_[position] == '\n') continue;
                string.append(QChar(LINE_SEPARATOR));
            } else if (code_point == '\n' || code_point == PARAGRAPH_SEPARATOR) {
                string.append(QChar(LINE_SEPARATOR));
            } else if (code_point >= 0x10000) {
                string.append(QChar(QChar::highSurrogate(code_point)));
                string.append(QChar(QChar::lowSurrogate(code_point)));
            } else {
                string.append(QChar(static_cast<char16_t>(code_point)));
            }
        }
    };
    QList<QTextLayout::FormatRange> ranges;
    // Spans are sorted and apart, so their ends are sorted too.
    auto span = std::upper_bound(spans_.begin(), spans_.end(), piece.begin,
                                 [](std::size_t offset, const FormatSpan& s) { return offset < s.end; });
    // The search starts at the first span ending after the piece's begin, so a span from an
    // earlier piece is included and clamped. For a piece beginning at 16384, a span from 16000 to
    // 17000 formats only the part from 16384.
    for (; span != spans_.end() && span->begin < piece.end; ++span) {
        // A span with an unknown format is skipped; its text is still appended later, unformatted.
        if (span->format < 0 || static_cast<std::size_t>(span->format) >= formats_.size()) continue;
        append_to(std::clamp(span->begin, position, piece.end));
        const auto start = static_cast<int>(string.size());
        append_to(std::clamp(span->end, position, piece.end));
        const int length = static_cast<int>(string.size()) - start;
        if (length > 0)
            ranges.append(QTextLayout::FormatRange{start, length, formats_[static_cast<std::size_t>(span->format)]});
    }
    append_to(piece.end);

    auto layout = std::make_unique<QTextLayout>(string, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setFormats(ranges);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // Set before the height is read, so that the leading counts in the position of the next
        // line and in the piece's height.
        line.setLeadingIncluded(true);
        line.setLineWidth(width_);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

void LazyTextLayout::draw(QPainter& painter, const QRect& area) const {
    if (pieces_.empty() || area.isEmpty()) return;
    update_tops();
    for (std::size_t index = piece_at(area.top()); index < pieces_.size(); ++index) {
        const std::int64_t top = tops_[index];
        // A QRect's bottom is its last row, so a piece starting exactly there is still drawn;
        // lay_out excludes its bottom instead.
        if (top > area.bottom()) break;
        const QTextLayout* layout = cached_layout(index);
        std::unique_ptr<QTextLayout> for_now;
        if (layout == nullptr) {
            for_now = make_layout(pieces_[index]);
            layout = for_now.get();
        }
        // Each piece is drawn from its own top, so that no coordinate the text engine sees grows
        // with the length of the text.
        painter.save();
        painter.translate(0, static_cast<qreal>(top));
        // For a piece with its top at 4800, an area from y 5000 becomes 200 in the piece's own
        // coordinates.
        const QRect local = area.translated(0, static_cast<int>(-top));
        // A piece laid out for this drawing only keeps to its estimated place.
        painter.setClipRect(local.intersected(QRect(local.left(), 0, local.width(), pieces_[index].height)),
                            Qt::IntersectClip);
        // The rectangle lets the engine skip lines outside the area.
        layout->draw(&painter, QPointF(0, 0), {}, QRectF(local));
        painter.restore();
    }
}

}  // namespace torvix
