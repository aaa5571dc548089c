#pragma once

#include <QFrame>
#include <functional>
#include <memory>
#include <vector>

#include "client/view/gui/util/datum_bool_variable_binding.hpp"
#include "client/view/gui/util/value_datum.hpp"

namespace torvix {

// The summary-page options the browse panel shows.
struct BrowseOptions {
    IValueDatum<bool>& only_matching_pages;
    IValueDatum<bool>& abbreviate_text;
    IValueDatum<bool>& page_refs;
};

// "Generate summary" and the three check boxes of the summary page's options.
class BrowsePanel : public QFrame {
    Q_OBJECT

public:
    BrowsePanel(BrowseOptions options, std::function<void()> generate_summary, QWidget* parent = nullptr);

private:
    // Go with the panel, so that no datum keeps a listener into a dead check box.
    std::vector<std::unique_ptr<DatumBoolVariableBinding>> bindings_;
};

}  // namespace torvix
