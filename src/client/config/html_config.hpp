#pragma once

#include <filesystem>

#include "client/config/config_schema.hpp"
#include "common/config/config.hpp"

namespace torvix {

class HtmlConfig {
public:
    explicit HtmlConfig(const IConfig& config) : config_(config) {}

    // The style sheet that the HTML summary embeds.
    [[nodiscard]] std::filesystem::path css_file_path() const {
        return CONFIG_SCHEMA.format.html.css_file_path.fetch_value_or_default(config_);
    }

private:
    const IConfig& config_;
};

}  // namespace torvix
