#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <memory>

class QTextDocument;

namespace torvix {

// The read-only, word-wrapped text of one page, painted from its own document. Far lighter than
// an editor per page, which teases with hundreds of pages cannot afford. Mouse and wheel go
// through to the canvas beneath, so that clicks and scrolling act on the list.
class PageTextView : public QWidget {
    Q_OBJECT

public:
    PageTextView(const QFont& font, const QColor& foreground, const QColor& background, QWidget* parent = nullptr);
    ~PageTextView() override;

    // A new, empty document in place of the old one, ready to be filled. Being new, it has no
    // layout yet, so the many edits of a fill are laid out once, when the height is asked for.
    QTextDocument& new_document();
    [[nodiscard]] const QTextDocument& document() const { return *document_; }

    // Wraps the text at the width; changes nothing when it already has it.
    void set_text_width(int width);
    // The height the whole wrapped text needs at the current width.
    [[nodiscard]] int fitted_height() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QTextDocument> make_document() const;

    QFont font_;
    std::unique_ptr<QTextDocument> document_;
    QColor foreground_;
    QColor background_;
};

}  // namespace torvix
