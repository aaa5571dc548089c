/*
 * Lays out a button that runs the caller's function beside three check boxes tied to the caller's
 * option values. The bindings carry the state between box and value, so the panel keeps no copy of
 * the options. It holds references to those values, which must outlive it.
 */
#include "client/view/gui/panels/browse_panel.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"

namespace torvix {

BrowsePanel::BrowsePanel(BrowseOptions options, std::function<void()> generate_summary, QWidget* parent)
    : QFrame(parent) {
    setObjectName("browse_panel");
    apply_frame_style(*this, Style::Generic::PANEL_FRAME);
    auto* summary_button = new QPushButton("Generate\nsummary", this);
    summary_button->setObjectName("generate_summary_button");
    // Otherwise Enter could press this button when the panel sits in a dialog.
    summary_button->setAutoDefault(false);
    // The wide button's padding keeps the two-line caption off the border.
    set_widget_style(*summary_button, Style::Generic::WIDE_BUTTON);
    // An empty function is allowed and makes the click do nothing.
    connect(summary_button, &QPushButton::clicked, this, [generate = std::move(generate_summary)] {
        if (generate) generate();
    });

    auto* only_matching = new QCheckBox("Only matching pages", this);
    auto* abbreviate = new QCheckBox("Abbreviate", this);
    auto* page_refs = new QCheckBox("Page refs", this);
    only_matching->setObjectName("only_matching_pages_check_box");
    abbreviate->setObjectName("abbreviate_check_box");
    page_refs->setObjectName("page_refs_check_box");
    // As members, the bindings are destroyed before the base class deletes the child check boxes,
    // so they still refer to live boxes when they go.
    bindings_.push_back(std::make_unique<DatumBoolVariableBinding>(options.only_matching_pages, *only_matching));
    bindings_.push_back(std::make_unique<DatumBoolVariableBinding>(options.abbreviate_text, *abbreviate));
    bindings_.push_back(std::make_unique<DatumBoolVariableBinding>(options.page_refs, *page_refs));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(0);
    // The button spans both rows; the longest caption spans the two columns that the shorter ones
    // share below it.
    layout->addWidget(summary_button, 0, 0, 2, 1);
    layout->addWidget(only_matching, 0, 1, 1, 2);
    layout->addWidget(abbreviate, 1, 1);
    layout->addWidget(page_refs, 1, 2);
}

}  // namespace torvix
