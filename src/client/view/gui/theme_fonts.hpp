#pragma once

#include <string_view>

namespace torvix {

// A font of the theme: family, size in points and variant.
struct FontSpec {
    std::string_view family;
    int size = 0;
    bool bold = false;
    bool italic = false;

    constexpr bool operator==(const FontSpec&) const = default;
};

// The named fonts of the theme.
struct Font {
    static constexpr std::string_view SANS = "Liberation Sans";
    static constexpr std::string_view MONO_FAMILY = "Liberation Mono";
    // Tried before the system's own choice for what the theme's families lack, so emoji show in
    // colour rather than from a black-and-white symbol font.
    static constexpr std::string_view EMOJI_FAMILY = "Noto Color Emoji";

    static constexpr FontSpec NORMAL{SANS, 11};
    static constexpr FontSpec TITLE_APP_NAME{SANS, 18};
    static constexpr FontSpec TITLE_VERSION{SANS, 14};
    static constexpr FontSpec BOLD{SANS, 11, true};
    static constexpr FontSpec ITALIC{SANS, 11, false, true};
    static constexpr FontSpec EDIT{SANS, 11};
    static constexpr FontSpec BANNER{SANS, 14, false, true};
    static constexpr FontSpec MONO{MONO_FAMILY, 11};
};

}  // namespace torvix
