#pragma once

#include <QFont>
#include <QTextCharFormat>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QRect;
class QTextLayout;

namespace torvix {

// A span of a text shown in one of a layout's formats, in byte offsets into the text.
struct FormatSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    int format = 0;

    friend bool operator==(const FormatSpan&, const FormatSpan&) = default;
};

// A read-only text of any length, wrapped at word boundaries (or anywhere in a word too long for
// a line) and laid out only where it is looked at. The text is held as pieces of whole lines, a
// few thousand characters each, a longer paragraph being broken after a space; a piece is laid
// out when a part of it is to be shown, and until then its height is estimated from its length.
// A text short enough is laid out whole at once, so that its height is exact from the start.
// Line feeds, carriage returns and paragraph separators start new lines.
class LazyTextLayout {
public:
    // Pieces hold at most this many bytes.
    static constexpr std::size_t PIECE_BYTES = 16 * 1024;
    // Texts no longer are laid out whole.
    static constexpr std::size_t EXACT_BYTES = 64 * 1024;

    LazyTextLayout(const QFont& font, std::vector<QTextCharFormat> formats);
    ~LazyTextLayout();
    LazyTextLayout(const LazyTextLayout&) = delete;
    LazyTextLayout& operator=(const LazyTextLayout&) = delete;

    // The text is borrowed and must outlive the layout or the next text. Spans are sorted and
    // do not overlap; their formats are positions in the layout's formats.
    void set_text(std::string_view text, std::vector<FormatSpan> spans);
    // The same with a text that the layout keeps.
    void set_owned_text(std::string text, std::vector<FormatSpan> spans);
    [[nodiscard]] std::string_view text() const { return text_; }
    [[nodiscard]] const std::vector<FormatSpan>& spans() const { return spans_; }
    [[nodiscard]] const QTextCharFormat& format(int index) const {
        return formats_.at(static_cast<std::size_t>(index));
    }

    // Wraps at the new width: the pieces are estimated again, a short text is laid out again.
    void set_width(int width);
    [[nodiscard]] int width() const { return width_; }
    // The height of the whole text: exact for the pieces laid out, estimated for the others.
    [[nodiscard]] int height() const;
    [[nodiscard]] std::size_t piece_count() const { return pieces_.size(); }
    [[nodiscard]] std::size_t exact_piece_count() const;

    // Lays out the pieces that meet the band from top to bottom (the text's own y, bottom
    // excluded). Whether that changed the height.
    bool lay_out(int top, int bottom);

    // Draws the part of the text in the area (the text's own coordinates, the painter's origin at
    // the text's top-left corner) in the painter's pen and the spans' formats. A piece not laid
    // out yet is laid out for this drawing only, in its estimated place.
    void draw(QPainter& painter, const QRect& area) const;

private:
    struct Piece {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t line_breaks = 0;
        int height = 0;
        bool exact = false;
    };
    struct CachedLayout {
        std::size_t piece = 0;
        std::unique_ptr<QTextLayout> layout;
    };

    void set_text_view(std::string_view text, std::vector<FormatSpan> spans);
    void make_pieces();
    void add_piece(std::size_t begin, std::size_t end, std::size_t line_breaks);
    // Every piece estimated anew; all of a short text laid out.
    void start_layout();
    [[nodiscard]] int estimated_height(const Piece& piece) const;
    // Lays the piece out and keeps its layout as one of the last few used; its height is exact.
    void lay_out_piece(std::size_t index);
    [[nodiscard]] std::unique_ptr<QTextLayout> make_layout(const Piece& piece) const;
    [[nodiscard]] const QTextLayout* cached_layout(std::size_t index) const;
    void update_tops() const;
    // The piece that holds the y, or the last one.
    [[nodiscard]] std::size_t piece_at(int y) const;

    QFont font_;
    std::vector<QTextCharFormat> formats_;
    std::string owned_text_;
    std::string_view text_;
    std::vector<FormatSpan> spans_;
    int width_ = 1;
    int line_height_ = 1;
    double average_char_width_ = 1;
    std::vector<Piece> pieces_;
    // The top of each piece and, last, the height of the text.
    mutable std::vector<std::int64_t> tops_;
    mutable bool tops_valid_ = false;
    // The most recently used first.
    std::list<CachedLayout> cache_;
};

}  // namespace torvix
