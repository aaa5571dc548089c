/*
 * Builds the theme's table of widget styles and answers colour queries against it. Four configure
 * steps, one per area of use, each write attribute sets into the registry they are handed, and
 * make_theme_style_registry runs them on a fresh one. theme_style_registry keeps a single shared
 * copy of the result, and theme_style_colour reads that copy and converts the stored text to a
 * QColor. Colours therefore travel as strings from the constants to the final lookup, while sizes,
 * flags, fonts and reliefs are stored as their own values.
 */
#include "client/view/gui/theme_styles.hpp"

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"

namespace torvix {
namespace {

using A = StyleAttribute;

// Gives the text form in which the registry holds colours. theme_style_colour accepts the string
// alternative of a value and no other, so a colour stored in another form would come back as
// invalid.
std::string colour(const HexColour& hex) {
    return hex.text();
}

// These shades are shared by several widget kinds, so changing one reaches further than its name
// suggests. BUTTON_BACK, for instance, also colours selected tabs, scroll bar handles, editable
// table cells and the option menu with its drop-down list.
const HexColour BUTTON_BACK{"#345"};
const HexColour BUTTON_BORDER{"#9AB"};
const HexColour NOTEBOOK_BACK{"#123"};
const HexColour WHITE{"#FFF"};
const HexColour DISABLED_FORE{"#333"};

// Sets the styles that are not tied to a dialog, table or card. The three colours used most often
// are turned into text once at the top; shades that need lightening start from a HexColour
// instead, because the text form has no such operation.
void configure_generic(StyleRegistry& styles) {
    const std::string panel_back = colour(BaseColour::PANEL_BACK);
    const std::string value_back = colour(BaseColour::VALUE_BACK);
    const std::string value_fore = colour(BaseColour::VALUE_FORE);

    styles.configure(Style::Generic::FRAME,
                     {{A::BACKGROUND, panel_back}, {A::RELIEF, Relief::FLAT}, {A::BORDER_WIDTH, 0}});
    styles.configure(Style::Generic::PANEL_FRAME, {{A::BACKGROUND, panel_back}});
    styles.configure(Style::Generic::TOP_LEVEL_FRAME, {{A::BACKGROUND, colour(BaseColour::WINDOW_BACK)}});
    // Padding is the only thing given here; this entry names no background of its own.
    styles.configure(Style::Generic::LOG_FRAME,
                     {{A::INNER_PADDING_X, PANEL_PADDING_X}, {A::INNER_PADDING_Y, PANEL_PADDING_Y}});
    styles.configure(Style::Generic::HEADER_FRAME, {{A::BACKGROUND, colour(BaseColour::HEADING_BACK)}});
    styles.configure(Style::Generic::VALUE_FRAME, {{A::BACKGROUND, value_back}});
    styles.configure(Style::Generic::TABLE_FRAME, {{A::BACKGROUND, colour(BaseColour::WINDOW_BACK)}});

    styles.configure(
        Style::Generic::CANVAS,
        {{A::BACKGROUND, panel_back}, {A::RELIEF, Relief::FLAT}, {A::BORDER_WIDTH, 0}, {A::FOCUS_THICKNESS, 0}});
    styles.configure(Style::Generic::HEADER_CANVAS, {{A::BACKGROUND, panel_back}});
    styles.configure(Style::Generic::TABLE_CANVAS, {{A::BACKGROUND, panel_back}});
    // The explicit std::string puts the literal in the string alternative of the value. A bare
    // literal is a const char*, and under the older variant rules that can convert to bool in
    // preference to a string.
    styles.configure(Style::Generic::SORTABLE_HEADER_CANVAS, {{A::CURSOR, std::string("sb_down_arrow")}});

    styles.configure(Style::Generic::LABEL, {{A::FONT, Font::NORMAL},
                                             {A::FOREGROUND, colour(BaseColour::PANEL_FORE)},
                                             {A::BACKGROUND, panel_back},
                                             {A::PADDING_X, LABEL_PADDING_X},
                                             {A::PADDING_Y, LABEL_PADDING_Y},
                                             {A::BORDER_WIDTH, 0}});
    styles.configure(Style::Generic::TITLE_LABEL,
                     {{A::FONT, Font::TITLE_APP_NAME}, {A::PADDING_X, 0}, {A::PADDING_Y, 0}});
    styles.configure(Style::Generic::SUBTITLE_LABEL,
                     {{A::FONT, Font::TITLE_VERSION}, {A::PADDING_X, 0}, {A::PADDING_Y, 0}});
    styles.configure(Style::Generic::VALUE_LABEL, {{A::FOREGROUND, value_fore}, {A::BACKGROUND, value_back}});
    styles.configure(Style::Generic::PROGRESS_BAR,
                     {{A::BAR_COLOUR, colour(BaseColour::HEADING_BACK)}, {A::FOREGROUND, colour(WHITE)}});

    // The border width is 0, so the one-unit focus line is what outlines a text field: white while
    // it has the focus and #888 while it does not. The selection likewise dims from #CCC to #AAA
    // when inactive. The caret stays on for 600 and off for 300, so it is visible two thirds of
    // the time.
    styles.configure(Style::Generic::TEXT, {{A::FONT, Font::EDIT},
                                            {A::FOREGROUND, colour(WHITE)},
                                            {A::BACKGROUND, value_back},
                                            {A::SELECT_FOREGROUND, std::string("#000")},
                                            {A::SELECT_BACKGROUND, std::string("#CCC")},
                                            {A::INACTIVE_SELECT_BACKGROUND, std::string("#AAA")},
                                            {A::SELECT_BORDER_WIDTH, 0},
                                            {A::CARET_COLOUR, std::string("#CCC")},
                                            {A::CARET_WIDTH, 2},
                                            {A::CARET_BORDER_WIDTH, 0},
                                            {A::CARET_ON_TIME, 600},
                                            {A::CARET_OFF_TIME, 300},
                                            {A::CARET_UNFOCUSED, std::string("none")},
                                            {A::BLOCK_CARET, false},
                                            {A::BORDER_WIDTH, 0},
                                            {A::RELIEF, Relief::SOLID},
                                            {A::FOCUS_THICKNESS, 1},
                                            {A::FOCUS_COLOUR, colour(WHITE)},
                                            {A::FOCUS_COLOUR_UNFOCUSED, std::string("#888")},
                                            {A::INNER_PADDING_X, 4},
                                            {A::INNER_PADDING_Y, 0},
                                            {A::CURSOR, std::string("xterm")}});

    // Shared by buttons and notebook tabs, so that both look the same when disabled. Check boxes
    // don't use it: they set the same foreground and embossing themselves but give no disabled
    // background.
    const StyleAttributes disabled_look{{A::DISABLED_FOREGROUND, colour(DISABLED_FORE)},
                                        {A::DISABLED_BACKGROUND, panel_back},
                                        {A::EMBOSS_DISABLED, true}};
    // Hover and press are derived from the resting colour: one lighten step for active, two for
    // pressed. BUTTON_BACK is const, so each call yields a new colour and the steps don't build up
    // from one style to the next. The map itself is not const because the disabled look is still
    // to be merged in.
    StyleAttributes button{{A::FONT, Font::NORMAL},
                           {A::FOREGROUND, colour(WHITE)},
                           {A::BACKGROUND, colour(BUTTON_BACK)},
                           {A::PADDING_X, BUTTON_PADDING_X},
                           {A::PADDING_Y, BUTTON_PADDING_Y},
                           {A::RELIEF, BUTTON_BORDER_RELIEF},
                           {A::BORDER_WIDTH, 1},
                           {A::BORDER_COLOUR, colour(BUTTON_BORDER)},
                           {A::ACTIVE_BACKGROUND, colour(BUTTON_BACK.lighten())},
                           {A::PRESSED_BACKGROUND, colour(BUTTON_BACK.lighten().lighten())}};
    // A range insert keeps entries that already exist, so an attribute listed above would win over
    // the shared one. No key appears in both at present, and all three disabled entries are added.
    button.insert(disabled_look.begin(), disabled_look.end());
    styles.configure(Style::Generic::BUTTON, button);
    styles.configure(Style::Generic::WIDE_BUTTON,
                     {{A::PADDING_X, BUTTON_WIDE_PADDING_X}, {A::PADDING_Y, BUTTON_WIDE_PADDING_Y}});

    styles.configure(
        Style::Generic::NOTEBOOK,
        {{A::BACKGROUND, colour(NOTEBOOK_BACK)}, {A::BORDER_COLOUR, colour(WHITE)}, {A::RELIEF, Relief::FLAT}});
    // An unselected tab has the notebook's own background and blends into it, while the selected
    // tab takes the button colour. Hover and press use the same one and two lighten steps as a
    // button, so a tab under the pointer is lighter than the selected one at rest.
    StyleAttributes tab{{A::FONT, Font::NORMAL},
                        {A::BORDER_COLOUR, colour(BUTTON_BORDER)},
                        {A::RELIEF, Relief::FLAT},
                        {A::FOREGROUND, value_fore},
                        {A::BACKGROUND, colour(NOTEBOOK_BACK)},
                        {A::SELECTED_FOREGROUND, colour(WHITE)},
                        {A::SELECTED_BACKGROUND, colour(BUTTON_BACK)},
                        {A::ACTIVE_FOREGROUND, colour(WHITE)},
                        {A::ACTIVE_BACKGROUND, colour(BUTTON_BACK.lighten())},
                        {A::PRESSED_FOREGROUND, colour(WHITE)},
                        {A::PRESSED_BACKGROUND, colour(BUTTON_BACK.lighten().lighten())}};
    tab.insert(disabled_look.begin(), disabled_look.end());
    styles.configure(Style::Generic::NOTEBOOK_TAB, tab);

    // The handle follows the button shades, including hover and press, and the trough uses the
    // notebook background. The arrow size is taken from SCROLLBAR_WIDTH, so changing that constant
    // resizes the arrows too.
    styles.configure(Style::Generic::SCROLLBAR, {{A::BAR_COLOUR, colour(BUTTON_BACK)},
                                                 {A::TROUGH_COLOUR, colour(NOTEBOOK_BACK)},
                                                 {A::BORDER_COLOUR, colour(BUTTON_BORDER)},
                                                 {A::ARROW_COLOUR, colour(WHITE)},
                                                 {A::ARROW_SIZE, SCROLLBAR_WIDTH},
                                                 {A::GRIP, false},
                                                 {A::ACTIVE_BACKGROUND, colour(BUTTON_BACK.lighten())},
                                                 {A::PRESSED_BACKGROUND, colour(BUTTON_BACK.lighten().lighten())}});
    styles.configure(Style::Generic::PANED_WINDOW, {{A::BACKGROUND, std::string("#DDD")}, {A::FOREGROUND, panel_back}});

    // Kept as a HexColour because panel_back is already text and cannot be lightened. Hover is one
    // step lighter, but pressing goes back to the plain panel colour, unlike buttons and the check
    // boxes in tables, which go two steps lighter.
    const HexColour checkbox_back = BaseColour::PANEL_BACK;
    styles.configure(Style::Generic::CHECKBOX, {{A::FONT, Font::NORMAL},
                                                {A::FOREGROUND, value_fore},
                                                {A::BACKGROUND, panel_back},
                                                {A::BORDER_WIDTH, 0},
                                                {A::FOCUS_THICKNESS, 0},
                                                {A::ACTIVE_BACKGROUND, colour(checkbox_back.lighten())},
                                                {A::PRESSED_BACKGROUND, colour(checkbox_back)},
                                                {A::DISABLED_FOREGROUND, colour(DISABLED_FORE)},
                                                {A::EMBOSS_DISABLED, true}});
}

// Sets the log text, the labels and the status labels used on dialogs. The first three go through
// with_flat; the status labels don't, so their entries hold a font and two colours and nothing
// about relief or focus.
void configure_on_dialog(StyleRegistry& styles) {
    const std::string panel_back = colour(BaseColour::PANEL_BACK);
    const StyleAttributes flat{{A::FOCUS_THICKNESS, 0}, {A::RELIEF, Relief::FLAT}};
    // Takes the attributes by value, adds the flat look and returns the result. Since insert never
    // replaces a key, a caller can override the relief or focus thickness by listing it. The
    // heading label, for example, passes three attributes and gets five back. The lambda holds a
    // reference to flat, so it must not outlive this function.
    auto with_flat = [&flat](StyleAttributes attributes) {
        attributes.insert(flat.begin(), flat.end());
        return attributes;
    };
    styles.configure(Style::OnDialog::LOG_TEXT, with_flat({{A::FONT, Font::MONO},
                                                           {A::FOREGROUND, colour(BaseColour::VALUE_FORE)},
                                                           {A::BACKGROUND, colour(BaseColour::VALUE_BACK)}}));
    styles.configure(Style::OnDialog::HEADING_LABEL,
                     with_flat({{A::FONT, Font::BOLD}, {A::FOREGROUND, colour(WHITE)}, {A::BACKGROUND, panel_back}}));
    styles.configure(Style::OnDialog::DETAIL_LABEL, with_flat({{A::FONT, Font::NORMAL},
                                                               {A::FOREGROUND, colour(BaseColour::VALUE_FORE)},
                                                               {A::BACKGROUND, panel_back}}));
    // The three status labels differ only in background, so that is the one parameter. It is
    // copied into a std::string, because the registry entry must own its text and not merely view
    // the caller's.
    const auto status = [](std::string_view back) {
        return StyleAttributes{
            {A::FONT, Font::NORMAL}, {A::FOREGROUND, std::string("#FFF")}, {A::BACKGROUND, std::string(back)}};
    };
    styles.configure(Style::OnDialog::StatusLabel::OKAY, status("#060"));
    styles.configure(Style::OnDialog::StatusLabel::READY, status("#606"));
    styles.configure(Style::OnDialog::StatusLabel::ERROR, status("#600"));
}

// Sets the table cell styles, and also the check box for value frames, which shares most of its
// attributes with the table one.
void configure_in_table(StyleRegistry& styles) {
    const std::string value_back = colour(BaseColour::VALUE_BACK);
    const std::string value_fore = colour(BaseColour::VALUE_FORE);
    // Text cells and label cells that show a new value both use this pair, so the two kinds look
    // alike side by side in a table.
    const std::string new_back = "#141";
    const std::string new_fore = "#CFC";
    const StyleAttributes flat{{A::FOCUS_THICKNESS, 0}, {A::RELIEF, Relief::FLAT}};

    styles.configure(Style::InTable::CELL_FRAME, {{A::BACKGROUND, value_back}});
    // The unfocused focus line has the same colour as the cell background, so it can't be seen
    // until the cell gains the focus and the line turns white. If the background changes,
    // FOCUS_COLOUR_UNFOCUSED must change with it, or an outline will show around every editable
    // cell.
    styles.configure(Style::InTable::EDITABLE_TEXT, {{A::INNER_PADDING_X, TABLE_CELL_PADDING_X},
                                                     {A::INNER_PADDING_Y, TABLE_CELL_PADDING_Y},
                                                     {A::FOREGROUND, value_fore},
                                                     {A::BACKGROUND, colour(BUTTON_BACK)},
                                                     {A::FOCUS_COLOUR, colour(WHITE)},
                                                     {A::FOCUS_COLOUR_UNFOCUSED, colour(BUTTON_BACK)}});
    // Read-only cells take the plain value background instead of the button colour that marks
    // editable ones. Merging in flat sets the focus thickness to 0, so no focus line suggests that
    // the cell can be edited.
    StyleAttributes readonly{{A::FOREGROUND, value_fore}, {A::BACKGROUND, value_back}};
    readonly.insert(flat.begin(), flat.end());
    styles.configure(Style::InTable::READONLY_TEXT, readonly);
    StyleAttributes new_value{{A::FOREGROUND, new_fore}, {A::BACKGROUND, new_back}};
    new_value.insert(flat.begin(), flat.end());
    styles.configure(Style::InTable::NEW_VALUE_TEXT, new_value);

    styles.configure(Style::InTable::BASE_LABEL,
                     {{A::PADDING_X, TABLE_CELL_PADDING_X}, {A::PADDING_Y, TABLE_CELL_PADDING_Y}});
    styles.configure(Style::InTable::HEADER_LABEL,
                     {{A::FOREGROUND, colour(WHITE)}, {A::BACKGROUND, colour(BaseColour::HEADING_BACK)}});
    styles.configure(Style::InTable::VALUE_LABEL, {{A::FOREGROUND, value_fore}, {A::BACKGROUND, value_back}});
    styles.configure(Style::InTable::NEW_VALUE_LABEL, {{A::FOREGROUND, new_fore}, {A::BACKGROUND, new_back}});
    styles.configure(Style::InTable::SUB_HEADER_LABEL,
                     {{A::FOREGROUND, colour(WHITE)}, {A::BACKGROUND, std::string("#323")}});

    // This name has no dotted prefix, so it is the class style for option menus in general, not
    // just those in tables. For that reason it spells out everything: the button, its disabled
    // state and the drop-down list. The list's highlighted row uses the same single lighten step
    // as hovering over the button.
    styles.configure(Style::InTable::OPTION_MENU, {{A::FONT, Font::NORMAL},
                                                   {A::FOREGROUND, colour(WHITE)},
                                                   {A::ARROW_COLOUR, colour(WHITE)},
                                                   {A::BACKGROUND, colour(BUTTON_BACK)},
                                                   {A::RELIEF, Relief::SOLID},
                                                   {A::BORDER_WIDTH, 1},
                                                   {A::BORDER_COLOUR, colour(BUTTON_BORDER)},
                                                   {A::PADDING_X, 4},
                                                   {A::PADDING_Y, 0},
                                                   {A::ACTIVE_BACKGROUND, colour(BUTTON_BACK.lighten())},
                                                   {A::PRESSED_BACKGROUND, colour(BUTTON_BACK.lighten().lighten())},
                                                   {A::DISABLED_FOREGROUND, colour(DISABLED_FORE)},
                                                   {A::DISABLED_BACKGROUND, colour(BaseColour::PANEL_BACK)},
                                                   {A::MENU_FOREGROUND, colour(WHITE)},
                                                   {A::MENU_BACKGROUND, colour(BUTTON_BACK)},
                                                   {A::MENU_ACTIVE_FOREGROUND, colour(WHITE)},
                                                   {A::MENU_ACTIVE_BACKGROUND, colour(BUTTON_BACK.lighten())},
                                                   {A::MENU_CHECK_COLOUR, colour(WHITE)}});

    // Derived from the value background rather than the panel background, since these boxes sit on
    // value cells and frames. Active is one lighten step and pressed is two.
    const HexColour table_checkbox_back = BaseColour::VALUE_BACK;
    const StyleAttributes value_checkbox{{A::FOREGROUND, value_fore},
                                         {A::BACKGROUND, value_back},
                                         {A::ACTIVE_BACKGROUND, colour(table_checkbox_back.lighten())},
                                         {A::PRESSED_BACKGROUND, colour(table_checkbox_back.lighten().lighten())},
                                         {A::DISABLED_FOREGROUND, colour(DISABLED_FORE)},
                                         {A::EMBOSS_DISABLED, true}};
    // Works on a copy, so that the cell padding reaches the table check box only and
    // value_checkbox is still unpadded when it is registered for value frames. insert_or_assign
    // makes the table padding win even if the common set later gains a padding of its own.
    StyleAttributes table_checkbox = value_checkbox;
    table_checkbox.insert_or_assign(A::PADDING_X, TABLE_CELL_PADDING_X);
    table_checkbox.insert_or_assign(A::PADDING_Y, TABLE_CELL_PADDING_Y);
    styles.configure(Style::InTable::CHECKBOX, table_checkbox);
    styles.configure(Style::OnValueFrame::CHECKBOX, value_checkbox);
}

// Sets the text shown on cards so that it reads as plain text and not as an input field: no focus
// line, no inner padding, and an arrow cursor in place of the xterm one that the general text
// style sets.
void configure_on_card(StyleRegistry& styles) {
    styles.configure(Style::OnCard::SUMMARY_TEXT, {{A::FONT, Font::NORMAL},
                                                   {A::FOREGROUND, colour(BaseColour::VALUE_FORE)},
                                                   {A::BACKGROUND, colour(BaseColour::VALUE_BACK)},
                                                   {A::FOCUS_THICKNESS, 0},
                                                   {A::RELIEF, Relief::FLAT},
                                                   {A::CURSOR, std::string("arrow")},
                                                   {A::INNER_PADDING_X, 0},
                                                   {A::INNER_PADDING_Y, 0}});
}

}  // namespace

// The four steps configure different names, so none overwrites an entry made by another. A
// constant added to Style needs a configure call in one of them to get attributes of its own.
StyleRegistry make_theme_style_registry() {
    StyleRegistry styles;
    configure_generic(styles);
    configure_on_dialog(styles);
    configure_in_table(styles);
    configure_on_card(styles);
    return styles;
}

// The function-local static is built by the first call, and the language guarantees that
// concurrent first calls build it only once. The returned reference stays valid until static
// objects are destroyed at exit.
const StyleRegistry& theme_style_registry() {
    static const StyleRegistry styles = make_theme_style_registry();
    return styles;
}

// Asking for the okay status label's background finds "#060" and converts it. An attribute without
// a value, or one holding something other than text, such as a border width of 0, gives a default
// QColor, for which isValid() is false. Text that isn't a colour, such as a cursor name, is not
// filtered out here, so pass colour attributes only.
QColor theme_style_colour(std::string_view style, StyleAttribute attribute) {
    const std::optional<StyleValue> value = theme_style_registry().lookup(style, attribute);
    // Points into value, which must therefore stay a named local until the conversion is done.
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text != nullptr ? to_qcolor(*text) : QColor();
}

}  // namespace torvix
