/*
 * Draws a QTextDocument straight through its layout, without an editor widget. The owner sets a
 * width, fills the document that new_document() returns and reads fitted_height() to size the
 * widget. The width carries over to each new document, so it need not be set again.
 */
#include "client/view/gui/panels/page_text_view.hpp"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>
#include <cmath>

namespace torvix {

// make_document() reads font_, so font_ must stay declared before document_.
PageTextView::PageTextView(const QFont& font, const QColor& foreground, const QColor& background, QWidget* parent)
    : QWidget(parent), font_(font), document_(make_document()), foreground_(foreground), background_(background) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Promises Qt that painting covers every pixel; the fillRect() in paintEvent() keeps that
    // promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

PageTextView::~PageTextView() = default;

std::unique_ptr<QTextDocument> PageTextView::make_document() const {
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    document->setDefaultFont(font_);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    return document;
}

// Destroys the previous document, so references from earlier calls become invalid. The width is
// read first because it would be lost with it.
QTextDocument& PageTextView::new_document() {
    const qreal width = document_->textWidth();
    document_ = make_document();
    document_->setTextWidth(width);
    update();
    return *document_;
}

void PageTextView::set_text_width(int width) {
    if (document_->textWidth() == width) return;
    document_->setTextWidth(width);
    update();
}

int PageTextView::fitted_height() const {
    // Rounded up, so that a height of 40.2 gives 41 and the last line is not cut.
    return static_cast<int>(std::ceil(document_->size().height()));
}

void PageTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), background_);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, foreground_);
    context.clip = event->rect();
    painter.setClipRect(event->rect());
    document_->documentLayout()->draw(&painter, context);
}

}  // namespace torvix
