#pragma once

#include "client/config/colour_config.hpp"

namespace torvix {

// Forum colours as "#" and six hexadecimal digits.
class BBCodeConfig : public ColourConfig {
public:
    explicit BBCodeConfig(const IConfig& config) : ColourConfig(config, CONFIG_SCHEMA.format.bbcode.colour) {}
};

}  // namespace torvix
