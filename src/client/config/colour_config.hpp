/*
 * Turns each formatter colour into a lookup of one settings leaf within a group fixed at
 * construction, so the same accessors serve both the ANSI and the BBCode settings. AnsiConfig and
 * BBCodeConfig only pick the group. Each accessor hands its leaf to read, which asks that leaf for
 * the configured value or its default.
 */
#pragma once

#include <string>

#include "client/config/config_schema.hpp"
#include "common/config/config.hpp"

namespace torvix {

// The colours of one formatter, read from the document on every access.
class ColourConfig {
public:
    // Both arguments are kept as references, so the settings and the colour group must outlive
    // this object; a temporary passed for either would leave the accessors reading through a
    // dangling reference.
    ColourConfig(const IConfig& config, const ColourGroup& group) : config_(config), group_(group) {}

    [[nodiscard]] std::string index_heading_colour() const { return read(group_.index_heading); }
    [[nodiscard]] std::string hits_heading_colour() const { return read(group_.hits_heading); }
    [[nodiscard]] std::string tease_heading_colour() const { return read(group_.tease_heading); }
    [[nodiscard]] std::string author_heading_colour() const { return read(group_.author_heading); }
    [[nodiscard]] std::string type_heading_colour() const { return read(group_.type_heading); }
    [[nodiscard]] std::string date_heading_colour() const { return read(group_.date_heading); }
    [[nodiscard]] std::string rating_heading_colour() const { return read(group_.rating_heading); }
    [[nodiscard]] std::string tags_heading_colour() const { return read(group_.tags_heading); }
    [[nodiscard]] std::string summary_heading_colour() const { return read(group_.summary_heading); }
    [[nodiscard]] std::string deleted_heading_colour() const { return read(group_.deleted_heading); }
    [[nodiscard]] std::string author_gone_heading_colour() const { return read(group_.author_gone_heading); }
    [[nodiscard]] std::string page_heading_colour() const { return read(group_.page_heading); }
    [[nodiscard]] std::string page_name_colour() const { return read(group_.page_name); }
    [[nodiscard]] std::string matching_text_heading_colour() const { return read(group_.matching_text_heading); }
    [[nodiscard]] std::string matching_text_colour() const { return read(group_.matching_text); }
    [[nodiscard]] std::string ellipsis_colour() const { return read(group_.ellipsis); }

private:
    // The fallback comes from the leaf, so no accessor has to handle an absent setting itself.
    [[nodiscard]] std::string read(const ConfigTextLeaf& leaf) const { return leaf.fetch_value_or_default(config_); }

    const IConfig& config_;
    const ColourGroup& group_;
};

}  // namespace torvix
