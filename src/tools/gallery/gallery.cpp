/*
 * Renders the application's pictures, icons and widget styles to PNG files, so that their look can
 * be inspected outside the application. write_gallery drives it all: it saves the pictures at
 * their various sizes, then the contact sheets and icons, and finally makes, shows, grabs and
 * discards one sample widget after another. The samples come from small factory functions listed
 * in gallery_widgets. Everything passes through save, which collects the file names and throws on
 * failure. A QApplication must exist before widgets are made.
 */
#include "tools/gallery/gallery.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <optional>

#include "client/view/gui/application_icon.hpp"
#include "client/view/gui/graphics/render_images.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_constants.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/text_filling.hpp"
#include "client/view/gui/widgets/canvas_image.hpp"
#include "client/view/gui/widgets/canvas_plain_text.hpp"
#include "client/view/gui/widgets/canvas_rectangle.hpp"
#include "client/view/gui/widgets/canvas_sequence_text.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "client/view/gui/widgets/scrollable_frame.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/styled_option_menu.hpp"
#include "client/view/gui/widgets/styled_text.hpp"
#include "client/view/gui/widgets/text_ex.hpp"
#include "client/view/gui/widgets/wrapped_text.hpp"
#include "client/view/gui/widgets/wrapping_label.hpp"

namespace torvix {
namespace {

// Pairs each file name stem with the function that draws the picture. The array size must follow
// the number of entries: one too many fails to compile, but one too few leaves a trailing element
// without a name or function, which write_gallery would still try to use.
constexpr std::array<GalleryPicture, 17> PICTURES{{
    {"rating-filled", render_rating_filled_image},
    {"rating-hollow", render_rating_hollow_image},
    {"unknown-author", render_unknown_author_image},
    {"deleted-tease", render_deleted_tease_image},
    {"gone-author", render_gone_author_image},
    {"status", render_status_image},
    {"totm-nominee", render_totm_nominee_image},
    {"totm-winner", render_totm_winner_image},
    {"totm-header", render_totm_header_image},
    {"eos", render_eos_image},
    {"flash", render_flash_image},
    {"audio", render_audio_image},
    {"regular", render_regular_image},
    {"input-valid", render_input_valid_image},
    {"input-invalid", render_input_invalid_image},
    {"error", render_error_image},
    {"warning", render_warning_image},
}};

// Three lines, enough to show line spacing. The selection made in text() depends on the character
// positions of the first line.
const char* const SAMPLE_TEXT =
    "The quick brown fox jumps over the lazy dog.\nSecond line of text, with more words in it.\nThird line.";

// Applies a style and passes ownership on as a plain QWidget, so that factories for different
// widget classes share one return type. Deleting through that type works because QWidget has a
// virtual destructor.
template <typename W>
std::unique_ptr<QWidget> themed(std::unique_ptr<W> widget, std::string_view style) {
    set_widget_style(*widget, style);
    return widget;
}

// Sets no size, which leaves write_gallery to use the size hint after the style has been applied.
// The same goes for the buttons, checkboxes and option menus below.
std::unique_ptr<QWidget> label(std::string_view style, const char* text = "Label text Wg") {
    return themed(std::make_unique<QLabel>(text), style);
}

std::unique_ptr<QWidget> button(std::string_view style, bool enabled) {
    auto widget = std::make_unique<QPushButton>("Search");
    widget->setEnabled(enabled);
    return themed(std::move(widget), style);
}

std::unique_ptr<QWidget> checkbox(std::string_view style, bool checked, bool enabled) {
    auto widget = std::make_unique<QCheckBox>("Show the page text");
    widget->setChecked(checked);
    widget->setEnabled(enabled);
    return themed(std::move(widget), style);
}

// Styled by its own function instead of through themed. The first item added to an empty combo box
// becomes the current one, so the sample shows "Relevance".
std::unique_ptr<QWidget> option_menu(bool enabled) {
    auto widget = std::make_unique<QComboBox>();
    widget->addItems({"Relevance", "Rating", "Date"});
    widget->setEnabled(enabled);
    apply_optionmenu_style(*widget, Style::InTable::OPTION_MENU);
    return widget;
}

// Three tabs, to show a selected, an unselected and a disabled one together. The first tab added
// is the current one.
std::unique_ptr<QWidget> notebook() {
    auto widget = std::make_unique<QTabWidget>();
    for (const char* name : {"General", "Variables", "Launch"}) {
        auto page = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(page.get());
        // The layout is already installed on the page, so adding the label makes the page its
        // owner.
        layout->addWidget(new QLabel(QString("Page: ") + name));
        layout->addStretch();
        // The tab widget takes ownership of the page, hence release; keeping the unique_ptr would
        // delete the page twice.
        widget->addTab(page.release(), name);
    }
    // Index 2 is "Launch", the last of the three.
    widget->setTabEnabled(2, false);
    widget->resize(300, 100);
    return widget;
}

std::unique_ptr<QWidget> progress_bar() {
    auto widget = std::make_unique<QProgressBar>();
    // The default range is 0 to 100, so this fills 40 percent of the bar.
    widget->setValue(40);
    widget->resize(300, 22);
    return themed(std::move(widget), Style::Generic::PROGRESS_BAR);
}

// Makes a scroll bar whose slider stands clear of both ends. The slider takes up about page step /
// (range + page step) of the groove, here 30 / 130 or roughly a quarter, and its position is 20
// percent of the way along.
std::unique_ptr<QWidget> scrollbar(Qt::Orientation orientation) {
    auto widget = std::make_unique<QScrollBar>(orientation);
    widget->setRange(0, 100);
    widget->setPageStep(30);
    widget->setValue(20);
    // Only the length is fixed, at 200; the thickness comes from the size hint so that the shot
    // shows what the style asks for.
    if (orientation == Qt::Vertical) {
        widget->resize(widget->sizeHint().width(), 200);
    } else {
        widget->resize(200, widget->sizeHint().height());
    }
    return widget;
}

// Two frames of different styles side by side, so that the splitter handle between them can be
// told from both.
std::unique_ptr<QWidget> paned_window() {
    auto splitter = std::make_unique<QSplitter>(Qt::Horizontal);
    for (const std::string_view style : {Style::Generic::PANEL_FRAME, Style::Generic::VALUE_FRAME}) {
        auto frame = std::make_unique<QFrame>();
        apply_frame_style(*frame, style);
        // The splitter becomes the owner of the frame.
        splitter->addWidget(frame.release());
    }
    splitter->resize(200, 60);
    return themed(std::move(splitter), Style::Generic::PANED_WINDOW);
}

std::unique_ptr<QWidget> text(std::string_view style) {
    auto widget = std::make_unique<QPlainTextEdit>(SAMPLE_TEXT);
    apply_text_style(*widget, style);
    QTextCursor cursor = widget->textCursor();
    // The anchor goes to 4 and the cursor to 15, which selects "quick brown" and so shows the
    // selection colours as well.
    cursor.setPosition(4);
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    // textCursor returned a copy, so the selection has no effect on the widget until it is set
    // here.
    widget->setTextCursor(cursor);
    widget->resize(360, 80);
    return widget;
}

// The frame carries the name of its own style as a label, so it can be recognised on the combined
// sheet.
std::unique_ptr<QWidget> frame(std::string_view style) {
    auto widget = std::make_unique<QFrame>();
    apply_frame_style(*widget, style);
    auto* layout = new QVBoxLayout(widget.get());
    // Without margins the label fills the frame, so the shot has no gap between them.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(to_qstring(style)));
    widget->resize(200, 40);
    return widget;
}

// A bordered panel as the windows lay them out: a grooved frame holding a header and values.
std::unique_ptr<QWidget> panel() {
    // Owns everything made below: each widget created with a bare new is added to a layout that
    // is, or ends up, installed on this frame or on one inside it.
    auto widget = std::make_unique<QFrame>();
    apply_frame_style(*widget, Style::Generic::TOP_LEVEL_FRAME);
    auto* outer = new QVBoxLayout(widget.get());
    outer->setContentsMargins(PANEL_MARGIN_X, PANEL_MARGIN_Y, PANEL_MARGIN_X, PANEL_MARGIN_Y);
    auto* inner = new QFrame;
    apply_frame_style(*inner, Style::Generic::PANEL_FRAME);
    inner->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // A sunken box draws two lines of this width, a dark and a light one, so half the border width
    // gives the full border. The division drops a remainder: a width of 3 would give 1 and a
    // border of 2.
    inner->setLineWidth(PANEL_BORDER_WIDTH / 2);
    outer->addWidget(inner);
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(PANEL_PADDING_X, PANEL_PADDING_Y, PANEL_PADDING_X, PANEL_PADDING_Y);
    rows->setSpacing(1);
    auto* header = new QLabel("Setting");
    set_widget_style(*header, Style::InTable::HEADER_LABEL);
    rows->addWidget(header);
    auto* value = new QLabel("A value");
    set_widget_style(*value, Style::InTable::VALUE_LABEL);
    rows->addWidget(value);
    auto* fresh = new QLabel("A new value");
    set_widget_style(*fresh, Style::InTable::NEW_VALUE_LABEL);
    rows->addWidget(fresh);
    // Has no parent until it is added to `rows` below, which also hands its buttons to the inner
    // frame.
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK");
    set_widget_style(*ok, Style::Generic::WIDE_BUTTON);
    // The stretch comes first and takes the spare width, which pushes both buttons to the right.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(new QPushButton("Cancel"));
    rows->addLayout(buttons);
    // The width is fixed and the height is taken from the hint, which is only complete once all
    // rows have been added.
    widget->resize(260, widget->sizeHint().height());
    return widget;
}

// Every picture in a row at every gallery height, on the panel background, to compare at a glance.
QImage contact_sheet() {
    // Works in two passes, because the sheet must have its size before anything can be painted:
    // the first renders and measures, the second draws the kept images.
    constexpr int GAP = 8;
    int width = 0;
    int height = GAP;
    std::vector<std::vector<QImage>> rows;
    for (const auto& picture : gallery_pictures()) {
        std::vector<QImage> row;
        int row_width = GAP;
        for (const int h : GALLERY_HEIGHTS) {
            row.push_back(picture.render(h, 1));
            // Adds up to a gap before the first image and one after each: images 16 and 32 wide
            // need 8 + 16 + 8 + 32 + 8 = 72.
            row_width += row.back().width() + GAP;
        }
        width = std::max(width, row_width);
        // Every row is as high as the last entry of GALLERY_HEIGHTS, which must therefore be the
        // largest, or taller images would run into the row above.
        height += GALLERY_HEIGHTS.back() + GAP;
        rows.push_back(std::move(row));
    }
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it has to be filled before the pictures, which may be
    // transparent, are drawn on it.
    sheet.fill(to_qcolor(BaseColour::PANEL_BACK));
    QPainter painter(&sheet);
    int y = GAP;
    for (const auto& row : rows) {
        int x = GAP;
        for (const QImage& image : row) {
            // Aligns the images of a row along their bottom edges: an image 20 high in a row 50
            // high starts 30 below the top of the row.
            painter.drawImage(QPoint(x, y + GALLERY_HEIGHTS.back() - image.height()), image);
            x += image.width() + GAP;
        }
        y += GALLERY_HEIGHTS.back() + GAP;
    }
    return sheet;
}

// The screenshots one below the other on the window background.
QImage stacked(const std::vector<QImage>& shots) {
    // Measures first and paints afterwards, as contact_sheet does. Shots 30 and 50 high need 6 +
    // 36 + 56 = 98 in height, and the widest shot sets the width with a gap on either side.
    constexpr int GAP = 6;
    int width = 0;
    int height = GAP;
    for (const QImage& shot : shots) {
        width = std::max(width, shot.width() + 2 * GAP);
        height += shot.height() + GAP;
    }
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(to_qcolor(BaseColour::WINDOW_BACK));
    QPainter painter(&sheet);
    int y = GAP;
    for (const QImage& shot : shots) {
        painter.drawImage(QPoint(GAP, y), shot);
        y += shot.height() + GAP;
    }
    return sheet;
}

// Saves one image and records its bare file name, without the folder. The name is added only after
// the file was written, so the list holds successful files in the order they were made. The format
// is given explicitly and does not depend on the extension.
void save(const QImage& image, const std::filesystem::path& file, std::vector<std::string>& written) {
    if (!image.save(QString::fromStdString(file.string()), "PNG")) {
        throw GalleryError("Cannot write '" + file.string() + "'");
    }
    written.push_back(file.filename().string());
}

}  // namespace

// The view refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const GalleryPicture> gallery_pictures() {
    return PICTURES;
}

namespace {

// Without a background the format leaves that property unset, so text keeps whatever lies behind
// it.
QTextCharFormat coloured(const HexColour& foreground, std::optional<HexColour> background = std::nullopt) {
    QTextCharFormat format;
    format.setForeground(to_qcolor(foreground));
    if (background) format.setBackground(to_qcolor(*background));
    return format;
}

std::unique_ptr<QWidget> query_editor() {
    auto widget = std::make_unique<TextEx>();
    widget->setPlainText("title contains \"cat\" and rating >= 4");
    // Only the width is chosen here. Calling resize also marks the widget as sized, so
    // write_gallery will not replace this with the size hint.
    widget->resize(360, widget->height());
    return widget;
}

std::unique_ptr<QWidget> highlighted_text() {
    auto widget = std::make_unique<StyledText>(StyledTextOptions{.style = "Summary.Card.XText", .wrap = TextWrap::WORD});
    widget->resize(360, widget->height());
    const QTextCharFormat highlight = coloured(BaseColour::HIGHLIGHT_FORE, BaseColour::HIGHLIGHT_BACK);
    // Spans are half-open: {4, 7} and {36, 39} are the two occurrences of "cat". Changing the
    // sentence means counting them again.
    add_highlighted_text(*widget, "The cat sat on the mat with another cat.\n", {{4, 7}, {36, 39}}, highlight);
    // Again the span marks "cat", at 33 to 35 of the full text, counted before any abbreviation.
    add_abbreviated_and_highlighted_text(*widget, "A very long page text before the cat and a long text after it.",
                                         {{33, 36}}, highlight, 10, coloured(BaseColour::WINDOW_BACK));
    return widget;
}

std::unique_ptr<QWidget> wrapped_text() {
    auto widget = std::make_unique<WrappedText>(WrappedTextOptions{.max_line_count = 3, .read_only = true});
    // The width is set before the text goes in, so that the text is laid out at its final width
    // from the start.
    widget->resize(300, widget->height());
    widget->replace_text("A read-only wrapped text as high as its lines, up to three of them; the rest scrolls. "
                         "This sample has more than that, so its scroll bar shows.");
    return widget;
}

std::unique_ptr<QWidget> wrapping_label() {
    auto widget = std::make_unique<WrappingLabel>("A wrapping label whose text wraps at the width its layout gives it.");
    // The height of wrapped text depends on its width, so both numbers must stay the same; a
    // different one in heightForWidth would cut off lines or leave space below them.
    widget->resize(200, widget->heightForWidth(200));
    return widget;
}

// Writes one line through each of the four printers, so that one shot covers them all. The height
// is settled before the first line is written.
std::unique_ptr<QWidget> log_text() {
    auto widget = std::make_unique<LogText>(4);
    widget->resize(400, widget->sizeHint().height());
    widget->normal_printer().writeln("Loading the catalogue");
    widget->warning_printer().writeln("3 teases have no title");
    widget->error_printer().writeln("a thumbnail file is damaged");
    widget->fatal_printer().writeln("cannot continue");
    return widget;
}

std::unique_ptr<QWidget> styled_frame() {
    auto widget = std::make_unique<StyledFrame>("Value.XFrame");
    auto* layout = new QVBoxLayout(widget.get());
    layout->addWidget(new QLabel("A styled frame"));
    widget->resize(200, 40);
    return widget;
}

std::unique_ptr<QWidget> styled_option_menu() {
    // The first argument is also one of the choices, so the menu opens on an entry it really has.
    auto widget = std::make_unique<StyledOptionMenu>("Cards", std::vector<std::string>{"Cards", "Table"});
    widget->resize(160, widget->sizeHint().height());
    return widget;
}

// Four cards of drawn items: rectangles, plain and highlighted texts, an image.
void draw_sample_cards(StyledCanvas& canvas) {
    // Shared by styled_canvas and scrollable_canvas, whose sizes are matched to the coordinates
    // used here. The item objects are temporaries, gone at the end of each statement; what they
    // put on the canvas is expected to stay.
    const QFont font = to_qfont(Font::NORMAL);
    QPixmap badge(24, 24);
    badge.fill(to_qcolor(BaseColour::SELECTED_BACK));
    for (int index = 0; index < 4; ++index) {
        // The cards start at 4, 68, 132 and 196. Each is 60 high, which leaves 4 between them, and
        // the last ends at 256.
        const int top = 4 + index * 64;
        CanvasRectangle(canvas, 4, top, {.size = 300}, {.size = 60}, 2,
                        CanvasRectangleOptions{.fill = to_qcolor(BaseColour::VALUE_BACK),
                                               .outline = to_qcolor(BaseColour::WINDOW_BACK)});
        CanvasPlainText(canvas, 12, top + 6, QString("Card %1").arg(index),
                        CanvasTextOptions{.font = font, .fill = to_qcolor(BaseColour::HEADING_FORE)});
        // The span {11, 14} is the word "cat" in this text.
        CanvasSequenceText(canvas, Point{150, double(top + 32)}, "a matching cat in the text", TextAlign::CENTER,
                           SequenceTextStyle{font, to_qcolor(BaseColour::VALUE_FORE),
                                             to_qcolor(BaseColour::HIGHLIGHT_FORE),
                                             to_qcolor(BaseColour::HIGHLIGHT_BACK), Padding{1, 1, 1, 1}},
                           {{11, 14}});
        CanvasImage(canvas, badge, 296, top + 30, CanvasImageOptions{.anchor = Anchor::E});
    }
}

std::unique_ptr<QWidget> styled_canvas() {
    auto widget = std::make_unique<StyledCanvas>();
    // At this height the first two cards are seen whole, the third starts at 132 with only its top
    // edge in view, and the fourth lies outside.
    widget->resize(312, 136);
    draw_sample_cards(*widget);
    return widget;
}

std::unique_ptr<QWidget> scrollable_canvas() {
    auto widget = std::make_unique<ScrollableCanvas>();
    widget->resize(330, 200);
    draw_sample_cards(widget->canvas());
    // The last card ends at 256, so 260 leaves the same margin of 4 below it as above the first.
    // That is more than the 200 of the widget, so there is something to scroll.
    widget->set_content_height(260);
    // Comes after the content height, which determines how far the canvas can move. One step shows
    // the scroll bar away from its start.
    widget->scroll_units(1);
    return widget;
}

// Twenty rows need far more than the 180 pixels given, so the shot shows the frame with content
// left to scroll to.
std::unique_ptr<QWidget> scrollable_frame() {
    auto widget = std::make_unique<ScrollableFrame>();
    auto* grid = new QGridLayout(&widget->content_frame());
    for (int row = 0; row < 20; ++row) {
        grid->addWidget(new QLabel(QString("Setting %1").arg(row)), row, 0);
        grid->addWidget(new QCheckBox("on"), row, 1);
    }
    widget->resize(250, 180);
    return widget;
}

}  // namespace

// Lists the samples by name. Nothing is built until an entry's make function is called, and each
// call makes a new widget that the caller owns. The name becomes part of the file name, so it must
// be unique or a later shot overwrites an earlier one; the order is also that of the shots on the
// combined sheet.
std::vector<GalleryWidget> gallery_widgets() {
    using G = Style::Generic;
    using D = Style::OnDialog;
    using T = Style::InTable;
    return {
        {"label", [] { return label(G::LABEL); }},
        {"label-title", [] { return label(G::TITLE_LABEL, "Torvix"); }},
        {"label-subtitle", [] { return label(G::SUBTITLE_LABEL, "Version 0.1.0"); }},
        {"label-value", [] { return label(G::VALUE_LABEL); }},
        {"label-heading", [] { return label(D::HEADING_LABEL, "Heading"); }},
        {"label-detail", [] { return label(D::DETAIL_LABEL, "Detail text"); }},
        {"label-status-okay", [] { return label(D::StatusLabel::OKAY, "Up to date"); }},
        {"label-status-ready", [] { return label(D::StatusLabel::READY, "Ready to update"); }},
        {"label-status-error", [] { return label(D::StatusLabel::ERROR, "Failed"); }},
        {"label-table-header", [] { return label(T::HEADER_LABEL, "Header"); }},
        {"label-table-value", [] { return label(T::VALUE_LABEL, "Value"); }},
        {"label-table-new-value", [] { return label(T::NEW_VALUE_LABEL, "New value"); }},
        {"label-table-subheader", [] { return label(T::SUB_HEADER_LABEL, "Sub-header"); }},
        {"button", [] { return button(G::BUTTON, true); }},
        {"button-wide", [] { return button(G::WIDE_BUTTON, true); }},
        {"button-disabled", [] { return button(G::BUTTON, false); }},
        {"checkbox", [] { return checkbox(G::CHECKBOX, true, true); }},
        {"checkbox-disabled", [] { return checkbox(G::CHECKBOX, false, false); }},
        {"checkbox-table", [] { return checkbox(T::CHECKBOX, true, true); }},
        {"checkbox-value", [] { return checkbox(Style::OnValueFrame::CHECKBOX, false, true); }},
        {"option-menu", [] { return option_menu(true); }},
        {"option-menu-disabled", [] { return option_menu(false); }},
        {"notebook", [] { return notebook(); }},
        {"progress-bar", [] { return progress_bar(); }},
        {"scrollbar-vertical", [] { return scrollbar(Qt::Vertical); }},
        {"scrollbar-horizontal", [] { return scrollbar(Qt::Horizontal); }},
        {"paned-window", [] { return paned_window(); }},
        {"text", [] { return text(G::TEXT); }},
        {"text-table", [] { return text(T::EDITABLE_TEXT); }},
        {"text-table-readonly", [] { return text(T::READONLY_TEXT); }},
        {"text-table-new-value", [] { return text(T::NEW_VALUE_TEXT); }},
        {"text-log", [] { return text(D::LOG_TEXT); }},
        {"text-summary", [] { return text(Style::OnCard::SUMMARY_TEXT); }},
        {"frame-header", [] { return frame(G::HEADER_FRAME); }},
        {"frame-value", [] { return frame(G::VALUE_FRAME); }},
        {"frame-log", [] { return frame(G::LOG_FRAME); }},
        {"panel", [] { return panel(); }},
        {"query-editor", [] { return query_editor(); }},
        {"styled-text-highlighted", [] { return highlighted_text(); }},
        {"wrapped-text", [] { return wrapped_text(); }},
        {"wrapping-label", [] { return wrapping_label(); }},
        {"log-text", [] { return log_text(); }},
        {"styled-frame", [] { return styled_frame(); }},
        {"styled-option-menu", [] { return styled_option_menu(); }},
        {"styled-canvas", [] { return styled_canvas(); }},
        {"scrollable-canvas", [] { return scrollable_canvas(); }},
        {"scrollable-frame", [] { return scrollable_frame(); }},
    };
}

// Writes the whole gallery and returns the file names in the order written. Existing files of the
// same name are replaced. If a file cannot be written, GalleryError ends the run, and the files
// saved until then remain in the folder.
std::vector<std::string> write_gallery(const std::filesystem::path& folder) {
    std::error_code error;
    // An existing folder is not an error here, so the gallery can be written again to the same
    // place.
    std::filesystem::create_directories(folder, error);
    if (error) throw GalleryError("Cannot create '" + folder.string() + "': " + error.message());

    std::vector<std::string> written;
    for (const auto& picture : gallery_pictures()) {
        for (const int height : GALLERY_HEIGHTS) {
            save(picture.render(height, 1),
                 folder / (std::string(picture.name) + "-" + std::to_string(height) + ".png"), written);
        }
        // One extra rendering of the largest height at scale 2. It is drawn anew at that scale,
        // not enlarged from the image above, and "@2x" keeps its name apart from the normal one.
        const int largest = GALLERY_HEIGHTS.back();
        save(picture.render(largest, 2),
             folder / (std::string(picture.name) + "-" + std::to_string(largest) + "@2x.png"), written);
    }
    const QImage sheet = contact_sheet();
    save(sheet, folder / "pictures.png", written);
    // Four times larger without smoothing, to judge the small sizes pixel by pixel.
    save(sheet.scaled(sheet.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation), folder / "pictures-x4.png",
         written);
    for (const int size : APPLICATION_ICON_SIZES) {
        // An icon may return a pixmap smaller than asked for, so the number in the file name is
        // the size requested.
        const QPixmap pixmap = application_icon().pixmap(size, size);
        save(pixmap.toImage(), folder / ("app-icon-" + std::to_string(size) + ".png"), written);
    }
    std::vector<QImage> shots;
    for (const auto& entry : gallery_widgets()) {
        // Each widget lives for one round of the loop only; the image taken from it is a copy, so
        // the shots outlast it.
        const std::unique_ptr<QWidget> widget = entry.make();
        // Applies the style now instead of at the first showing, so that the size hint read next
        // already takes the styled font and margins into account.
        widget->ensurePolished();
        // Samples not given a size of their own are shown at the size they ask for.
        if (!widget->testAttribute(Qt::WA_Resized)) widget->resize(widget->sizeHint());
        // Shown once, so that what lays itself out on showing (tab bars, scroll ranges) has done so.
        widget->show();
        // Showing and laying out leave events in the queue. They are handled here, before the
        // grab, as no event loop is running in between.
        QApplication::processEvents();
        shots.push_back(widget->grab().toImage());
        widget->hide();
        save(shots.back(), folder / ("widget-" + std::string(entry.name) + ".png"), written);
    }
    // Kept until the end, because the combined sheet needs the sizes of all the shots before it
    // can be created.
    save(stacked(shots), folder / "widgets.png", written);
    return written;
}

}  // namespace torvix
