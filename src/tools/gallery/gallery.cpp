#include "tools/gallery/gallery.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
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

#include "client/view/gui/application_icon.hpp"
#include "client/view/gui/graphics/render_images.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_constants.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"

namespace torvix {
namespace {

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

const char* const SAMPLE_TEXT =
    "The quick brown fox jumps over the lazy dog.\nSecond line of text, with more words in it.\nThird line.";

template <typename W>
std::unique_ptr<QWidget> themed(std::unique_ptr<W> widget, std::string_view style) {
    set_widget_style(*widget, style);
    return widget;
}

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

std::unique_ptr<QWidget> option_menu(bool enabled) {
    auto widget = std::make_unique<QComboBox>();
    widget->addItems({"Relevance", "Rating", "Date"});
    widget->setEnabled(enabled);
    apply_optionmenu_style(*widget, Style::InTable::OPTION_MENU);
    return widget;
}

std::unique_ptr<QWidget> notebook() {
    auto widget = std::make_unique<QTabWidget>();
    for (const char* name : {"General", "Variables", "Launch"}) {
        auto page = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(page.get());
        layout->addWidget(new QLabel(QString("Page: ") + name));
        layout->addStretch();
        widget->addTab(page.release(), name);
    }
    widget->setTabEnabled(2, false);
    widget->resize(300, 100);
    return widget;
}

std::unique_ptr<QWidget> progress_bar() {
    auto widget = std::make_unique<QProgressBar>();
    widget->setValue(40);
    widget->resize(300, 22);
    return themed(std::move(widget), Style::Generic::PROGRESS_BAR);
}

std::unique_ptr<QWidget> scrollbar(Qt::Orientation orientation) {
    auto widget = std::make_unique<QScrollBar>(orientation);
    widget->setRange(0, 100);
    widget->setPageStep(30);
    widget->setValue(20);
    if (orientation == Qt::Vertical) {
        widget->resize(widget->sizeHint().width(), 200);
    } else {
        widget->resize(200, widget->sizeHint().height());
    }
    return widget;
}

std::unique_ptr<QWidget> paned_window() {
    auto splitter = std::make_unique<QSplitter>(Qt::Horizontal);
    for (const std::string_view style : {Style::Generic::PANEL_FRAME, Style::Generic::VALUE_FRAME}) {
        auto frame = std::make_unique<QFrame>();
        apply_frame_style(*frame, style);
        splitter->addWidget(frame.release());
    }
    splitter->resize(200, 60);
    return themed(std::move(splitter), Style::Generic::PANED_WINDOW);
}

std::unique_ptr<QWidget> text(std::string_view style) {
    auto widget = std::make_unique<QPlainTextEdit>(SAMPLE_TEXT);
    apply_text_style(*widget, style);
    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    widget->setTextCursor(cursor);
    widget->resize(360, 80);
    return widget;
}

std::unique_ptr<QWidget> frame(std::string_view style) {
    auto widget = std::make_unique<QFrame>();
    apply_frame_style(*widget, style);
    auto* layout = new QVBoxLayout(widget.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(to_qstring(style)));
    widget->resize(200, 40);
    return widget;
}

// A bordered panel as the windows lay them out: a grooved frame holding a header and values.
std::unique_ptr<QWidget> panel() {
    auto widget = std::make_unique<QFrame>();
    apply_frame_style(*widget, Style::Generic::TOP_LEVEL_FRAME);
    auto* outer = new QVBoxLayout(widget.get());
    outer->setContentsMargins(PANEL_MARGIN_X, PANEL_MARGIN_Y, PANEL_MARGIN_X, PANEL_MARGIN_Y);
    auto* inner = new QFrame;
    apply_frame_style(*inner, Style::Generic::PANEL_FRAME);
    inner->setFrameStyle(QFrame::Box | QFrame::Sunken);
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
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK");
    set_widget_style(*ok, Style::Generic::WIDE_BUTTON);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(new QPushButton("Cancel"));
    rows->addLayout(buttons);
    widget->resize(260, widget->sizeHint().height());
    return widget;
}

// Every picture in a row at every gallery height, on the panel background, to compare at a glance.
QImage contact_sheet() {
    constexpr int GAP = 8;
    int width = 0;
    int height = GAP;
    std::vector<std::vector<QImage>> rows;
    for (const auto& picture : gallery_pictures()) {
        std::vector<QImage> row;
        int row_width = GAP;
        for (const int h : GALLERY_HEIGHTS) {
            row.push_back(picture.render(h, 1));
            row_width += row.back().width() + GAP;
        }
        width = std::max(width, row_width);
        height += GALLERY_HEIGHTS.back() + GAP;
        rows.push_back(std::move(row));
    }
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(to_qcolor(BaseColour::PANEL_BACK));
    QPainter painter(&sheet);
    int y = GAP;
    for (const auto& row : rows) {
        int x = GAP;
        for (const QImage& image : row) {
            painter.drawImage(QPoint(x, y + GALLERY_HEIGHTS.back() - image.height()), image);
            x += image.width() + GAP;
        }
        y += GALLERY_HEIGHTS.back() + GAP;
    }
    return sheet;
}

// The screenshots one below the other on the window background.
QImage stacked(const std::vector<QImage>& shots) {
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

void save(const QImage& image, const std::filesystem::path& file, std::vector<std::string>& written) {
    if (!image.save(QString::fromStdString(file.string()), "PNG")) {
        throw GalleryError("Cannot write '" + file.string() + "'");
    }
    written.push_back(file.filename().string());
}

}  // namespace

std::span<const GalleryPicture> gallery_pictures() {
    return PICTURES;
}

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
    };
}

std::vector<std::string> write_gallery(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw GalleryError("Cannot create '" + folder.string() + "': " + error.message());

    std::vector<std::string> written;
    for (const auto& picture : gallery_pictures()) {
        for (const int height : GALLERY_HEIGHTS) {
            save(picture.render(height, 1),
                 folder / (std::string(picture.name) + "-" + std::to_string(height) + ".png"), written);
        }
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
        const QPixmap pixmap = application_icon().pixmap(size, size);
        save(pixmap.toImage(), folder / ("app-icon-" + std::to_string(size) + ".png"), written);
    }
    std::vector<QImage> shots;
    for (const auto& entry : gallery_widgets()) {
        const std::unique_ptr<QWidget> widget = entry.make();
        widget->ensurePolished();
        // Samples not given a size of their own are shown at the size they ask for.
        if (!widget->testAttribute(Qt::WA_Resized)) widget->resize(widget->sizeHint());
        // Shown once, so that what lays itself out on showing (tab bars, scroll ranges) has done so.
        widget->show();
        QApplication::processEvents();
        shots.push_back(widget->grab().toImage());
        widget->hide();
        save(shots.back(), folder / ("widget-" + std::string(entry.name) + ".png"), written);
    }
    save(stacked(shots), folder / "widgets.png", written);
    return written;
}

}  // namespace torvix
