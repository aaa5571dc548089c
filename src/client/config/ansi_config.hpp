#pragma once

#include "client/config/colour_config.hpp"

namespace torvix {

// Parameter lists of the terminal's Select Graphic Rendition sequences.
class AnsiConfig : public ColourConfig {
public:
    explicit AnsiConfig(const IConfig& config) : ColourConfig(config, CONFIG_SCHEMA.format.ansi.colour) {}
};

}  // namespace torvix
