/*
 * Holds the theme's colours as compile-time constants: a shared base set first, then one nested
 * table for each area of the interface. Every entry is a separate "#RGB" literal. The nested
 * tables repeat base values instead of referring to them, so changing one constant changes nothing
 * else here. The structs have only static members and act as name scopes, so no object of them is
 * needed. As in Qt's short form, each digit stands for a doubled one, so "#533" means red 0x55,
 * green 0x33 and blue 0x33.
 */
#pragma once

#include "client/view/gui/hex_colour.hpp"

namespace torvix {

// The base colours every style and panel table is made of.
struct BaseColour {
    // The same grey is written out again as NORMAL_BACK, as MAIN_WINDOW_BACK and in several panel
    // tables, so a new grey has to be entered in each place that should follow it.
    static constexpr HexColour WINDOW_BACK{"#888"};
    static constexpr HexColour PANEL_BACK{"#444"};
    static constexpr HexColour PANEL_FORE{"#CCC"};
    static constexpr HexColour HEADING_BACK{"#533"};
    static constexpr HexColour HEADING_FORE{"#FFF"};
    static constexpr HexColour VALUE_BACK{"#333"};
    static constexpr HexColour VALUE_FORE{"#DDD"};
    static constexpr HexColour BANNER_FORE{"#DDD"};
    static constexpr HexColour NORMAL_BACK{"#888"};
    // This yellow has the same red and green as the "#DDD" used for values, so text on it needs
    // the dark SELECTED_FORE to stay readable.
    static constexpr HexColour SELECTED_BACK{"#DD0"};
    static constexpr HexColour SELECTED_FORE{"#000"};
    static constexpr HexColour HIGHLIGHT_BACK{"#464"};
    static constexpr HexColour HIGHLIGHT_FORE{"#AFA"};
};

// Colour tables by panel.
struct Colour {
    // The main window repeats the base window grey, while both dialog entries repeat PANEL_BACK,
    // so a dialog blends with the panels inside it.
    struct TopLevel {
        static constexpr HexColour MAIN_WINDOW_BACK{"#888"};
        static constexpr HexColour DIALOG_BACK{"#444"};
        static constexpr HexColour LOG_DIALOG_BACK{"#444"};
    };

    // Each back belongs with the fore of the same level. Fatal doubles the red of the error back
    // from 0x44 to 0x88 and uses full white text, which sets it apart from an ordinary error.
    struct LogText {
        static constexpr HexColour WARNING_BACK{"#440"};
        static constexpr HexColour WARNING_FORE{"#FFD"};
        static constexpr HexColour ERROR_BACK{"#400"};
        static constexpr HexColour ERROR_FORE{"#FDD"};
        static constexpr HexColour FATAL_BACK{"#800"};
        static constexpr HexColour FATAL_FORE{"#FFF"};
    };

    // Argument text is coloured by kind, and related kinds share a colour: integer, float and date
    // use "#AF6", text and regex use "#FDF". Telling such kinds apart on screen takes a change to
    // just one of the equal entries.
    struct QueryPanel {
        static constexpr HexColour ARG_FIELD_FORE{"#FFF"};
        static constexpr HexColour ARG_VERB_FORE{"#FF8"};
        static constexpr HexColour ARG_TEXT_FORE{"#FDF"};
        static constexpr HexColour ARG_REGEX_FORE{"#FDF"};
        static constexpr HexColour ARG_ENUM_FORE{"#FC8"};
        static constexpr HexColour ARG_INT_FORE{"#AF6"};
        static constexpr HexColour ARG_FLOAT_FORE{"#AF6"};
        static constexpr HexColour ARG_DATE_FORE{"#AF6"};
        static constexpr HexColour ARG_VARIABLE_FORE{"#CCC"};
        static constexpr HexColour ARG_OPERATOR_FORE{"#BFF"};
        static constexpr HexColour ERROR_BACK{"#844"};
        static constexpr HexColour ERROR_FORE{"#FCC"};
        // Lighter than ERROR_BACK (red 0xBB against 0x88) and paired with black text, so a
        // selection inside an error stays distinct from the error around it.
        static constexpr HexColour ERROR_SELECTED_BACK{"#B77"};
        static constexpr HexColour ERROR_SELECTED_FORE{"#000"};
        static constexpr HexColour ERROR_UNDERLINE{"#FCC"};
    };

    struct CardPanel {
        static constexpr HexColour BANNER_FORE{"#DDD"};
        static constexpr HexColour NORMAL_BACK{"#888"};
        static constexpr HexColour SELECTED_BACK{"#DD0"};
        static constexpr HexColour VALUE_BACK{"#333"};
        static constexpr HexColour THUMBNAIL_BACK{"#333"};
        // Of the single card fields, only the index and the title have a back of their own; the
        // others have just a fore to set against a shared back.
        static constexpr HexColour VALUE_INDEX_BACK{"#444"};
        static constexpr HexColour VALUE_INDEX_FORE{"#DDD"};
        static constexpr HexColour VALUE_HITS_FORE{"#DDD"};
        static constexpr HexColour VALUE_RATING_FORE{"#DDD"};
        static constexpr HexColour VALUE_DATE_FORE{"#DDD"};
        static constexpr HexColour VALUE_TITLE_BACK{"#533"};
        static constexpr HexColour VALUE_TITLE_FORE{"#FFF"};
        static constexpr HexColour VALUE_AUTHOR_FORE{"#FE8"};
        static constexpr HexColour VALUE_AUTHOR_UNKNOWN_FORE{"#AAA"};
        static constexpr HexColour VALUE_TAGS_FORE{"#CCF"};
        static constexpr HexColour THUMBNAIL_TEXT_PLACEHOLDER_FORE{"#AAA"};
        static constexpr HexColour HIGHLIGHT_BACK{"#464"};
        static constexpr HexColour HIGHLIGHT_FORE{"#AFA"};
    };

    struct TextMatchesPanel {
        static constexpr HexColour BANNER_FORE{"#DDD"};
        static constexpr HexColour NORMAL_BACK{"#888"};
        static constexpr HexColour SELECTED_BACK{"#DD0"};
        static constexpr HexColour VALUE_PAGE_BACK{"#533"};
        static constexpr HexColour VALUE_PAGE_FORE{"#FFF"};
        static constexpr HexColour VALUE_TEXT_BACK{"#333"};
        static constexpr HexColour HIGHLIGHT_BACK{"#464"};
        static constexpr HexColour HIGHLIGHT_FORE{"#AFA"};
        // The ellipsis pair is magenta, unlike the green highlight pair, so the two kinds of
        // marking can't be confused.
        static constexpr HexColour ELLIPSIS_BACK{"#929"};
        static constexpr HexColour ELLIPSIS_FORE{"#F8F"};
    };

    struct ListPanel {
        static constexpr HexColour BANNER_FORE{"#DDD"};
        static constexpr HexColour LINE{"#888"};
        static constexpr HexColour ROW_BACK{"#333"};
        static constexpr HexColour HEADER_BACK{"#533"};
        // Both sort directions share one back, darker than HEADER_BACK (red 0x33 against 0x55).
        // The colour shows that a column is sorted, but not which way.
        static constexpr HexColour HEADER_BACK_SORT_ASCENDING{"#311"};
        static constexpr HexColour HEADER_BACK_SORT_DESCENDING{"#311"};
        static constexpr HexColour SELECTED_ROW_BACK{"#DD0"};
        static constexpr HexColour SELECTED_ROW_FORE{"#000"};
        static constexpr HexColour HIGHLIGHT_BACK{"#464"};
        static constexpr HexColour HIGHLIGHT_FORE{"#AFA"};

        // One fore for each column header, all white at present, so a single column can be
        // recoloured alone.
        static constexpr HexColour HEADER_INDEX_FORE{"#FFF"};
        static constexpr HexColour HEADER_HITS_FORE{"#FFF"};
        static constexpr HexColour HEADER_TEASEID_FORE{"#FFF"};
        static constexpr HexColour HEADER_TYPE_FORE{"#FFF"};
        static constexpr HexColour HEADER_RATING_FORE{"#FFF"};
        static constexpr HexColour HEADER_DATE_FORE{"#FFF"};
        static constexpr HexColour HEADER_TOTM_FORE{"#FFF"};
        static constexpr HexColour HEADER_TEASE_STATUS_FORE{"#FFF"};
        static constexpr HexColour HEADER_AUTHOR_STATUS_FORE{"#FFF"};
        static constexpr HexColour HEADER_TITLE_FORE{"#FFF"};
        static constexpr HexColour HEADER_AUTHOR_FORE{"#FFF"};
        static constexpr HexColour HEADER_AUTHORID_FORE{"#FFF"};
        static constexpr HexColour HEADER_IMAGE_COUNT_FORE{"#FFF"};
        static constexpr HexColour HEADER_UNIQUE_IMAGE_COUNT_FORE{"#FFF"};
        static constexpr HexColour HEADER_AUDIO_COUNT_FORE{"#FFF"};
        static constexpr HexColour HEADER_UNIQUE_AUDIO_COUNT_FORE{"#FFF"};

        // These don't pair one to one with the headers: WORD_COUNT appears only here, while TYPE,
        // TOTM and the two status columns appear only above. Code that derives one name from the
        // other must allow for that.
        static constexpr HexColour VALUE_INDEX_FORE{"#DDD"};
        static constexpr HexColour VALUE_HITS_FORE{"#DDD"};
        static constexpr HexColour VALUE_RATING_FORE{"#DDD"};
        static constexpr HexColour VALUE_DATE_FORE{"#DDD"};
        static constexpr HexColour VALUE_TITLE_FORE{"#DDD"};
        static constexpr HexColour VALUE_TEASEID_FORE{"#DDD"};
        static constexpr HexColour VALUE_AUTHORID_FORE{"#DDD"};
        static constexpr HexColour VALUE_WORD_COUNT_FORE{"#DDD"};
        static constexpr HexColour VALUE_IMAGE_COUNT_FORE{"#DDD"};
        static constexpr HexColour VALUE_UNIQUE_IMAGE_COUNT_FORE{"#DDD"};
        static constexpr HexColour VALUE_AUDIO_COUNT_FORE{"#DDD"};
        static constexpr HexColour VALUE_UNIQUE_AUDIO_COUNT_FORE{"#DDD"};
        static constexpr HexColour VALUE_AUTHOR_FORE{"#FE8"};
        static constexpr HexColour VALUE_AUTHOR_UNKNOWN_FORE{"#AAA"};
    };
};

}  // namespace torvix
