/*
 * Declares the names that tie widgets to their look, and the access to the registry that holds the
 * looks. A widget is given one of the names, and the same constant is the key under which the
 * theme configures its attributes, so both sides must use the constant and not a retyped string.
 * Names are dotted, with the qualifiers in front and the widget kind normally last. The constants
 * view string literals, so they can be copied and kept freely.
 */
#pragma once

#include <QColor>
#include <string_view>

#include "client/view/gui/style_registry.hpp"

namespace torvix {

// The style names widgets are created with, by where they are used.
struct Style {
    // Undotted names such as XFrame or TButton are the base styles of a widget kind, and the
    // dotted ones are variants of them.
    struct Generic {
        static constexpr std::string_view FRAME = "XFrame";
        static constexpr std::string_view PANEL_FRAME = "Panel.XFrame";
        static constexpr std::string_view TOP_LEVEL_FRAME = "Top.XFrame";
        static constexpr std::string_view LOG_FRAME = "Log.XFrame";
        static constexpr std::string_view HEADER_FRAME = "Header.XFrame";
        static constexpr std::string_view VALUE_FRAME = "Value.XFrame";
        static constexpr std::string_view TABLE_FRAME = "Table.XFrame";
        static constexpr std::string_view CANVAS = "XCanvas";
        static constexpr std::string_view HEADER_CANVAS = "Header.XCanvas";
        static constexpr std::string_view TABLE_CANVAS = "Table.XCanvas";
        // Qualifiers stack: this name is the header canvas name with one more part in front.
        static constexpr std::string_view SORTABLE_HEADER_CANVAS = "Sortable.Header.XCanvas";
        static constexpr std::string_view LABEL = "TLabel";
        static constexpr std::string_view TITLE_LABEL = "TitleAppName.TLabel";
        static constexpr std::string_view SUBTITLE_LABEL = "TitleVersion.TLabel";
        static constexpr std::string_view VALUE_LABEL = "Value.TLabel";
        static constexpr std::string_view PROGRESS_BAR = "Horizontal.TProgressbar";
        static constexpr std::string_view TEXT = "XText";
        static constexpr std::string_view BUTTON = "TButton";
        static constexpr std::string_view WIDE_BUTTON = "Wide.TButton";
        static constexpr std::string_view NOTEBOOK = "TNotebook";
        // The exception to the usual order: here the widget kind comes first and the part of it
        // being styled comes last.
        static constexpr std::string_view NOTEBOOK_TAB = "TNotebook.Tab";
        static constexpr std::string_view SCROLLBAR = "TScrollbar";
        static constexpr std::string_view PANED_WINDOW = "TPanedwindow";
        static constexpr std::string_view CHECKBOX = "TCheckbutton";
    };

    // LOG_TEXT is a variant of the general text style, and the other names here are all label
    // variants.
    struct OnDialog {
        static constexpr std::string_view LOG_TEXT = "Log.XText";
        static constexpr std::string_view HEADING_LABEL = "Heading.Dialog.TLabel";
        static constexpr std::string_view DETAIL_LABEL = "Detail.Dialog.TLabel";
        struct StatusLabel {
            static constexpr std::string_view OKAY = "Okay.Status.TLabel";
            static constexpr std::string_view READY = "Ready.Status.TLabel";
            static constexpr std::string_view ERROR = "Error.Status.TLabel";
        };
    };

    // Most of these names carry a Table qualifier, which keeps them apart from general styles of
    // the same kind: Value.Table.TLabel is a different entry from Value.TLabel.
    struct InTable {
        static constexpr std::string_view CELL_FRAME = "Cell.Table.XFrame";
        static constexpr std::string_view EDITABLE_TEXT = "Table.XText";
        static constexpr std::string_view READONLY_TEXT = "Borderless.Table.XText";
        static constexpr std::string_view NEW_VALUE_TEXT = "NewValue.Table.XText";
        static constexpr std::string_view BASE_LABEL = "Table.TLabel";
        static constexpr std::string_view HEADER_LABEL = "Header.Table.TLabel";
        static constexpr std::string_view VALUE_LABEL = "Value.Table.TLabel";
        static constexpr std::string_view NEW_VALUE_LABEL = "NewValue.Table.TLabel";
        static constexpr std::string_view SUB_HEADER_LABEL = "SubHeader.Table.TLabel";
        // Has no Table qualifier, so changing its attributes affects option menus outside tables
        // as well.
        static constexpr std::string_view OPTION_MENU = "TMenubutton";
        static constexpr std::string_view CHECKBOX = "Table.TCheckbutton";
    };

    struct OnCard {
        static constexpr std::string_view SUMMARY_TEXT = "Summary.Card.XText";
    };

    // Differs from the table check box in its qualifier, and in its attributes only by having no
    // cell padding.
    struct OnValueFrame {
        static constexpr std::string_view CHECKBOX = "Value.TCheckbutton";
    };
};

// A registry holding every style of the theme.
[[nodiscard]] StyleRegistry make_theme_style_registry();

// The theme's styles, built once on first use and never changed afterwards.
[[nodiscard]] const StyleRegistry& theme_style_registry();

// The colour a theme style gives an attribute; an invalid colour when it gives none.
[[nodiscard]] QColor theme_style_colour(std::string_view style, StyleAttribute attribute);

}  // namespace torvix
