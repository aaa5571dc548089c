#pragma once

#include <simdjson.h>

#include <string_view>

#include "client/database/json_node.hpp"
#include "client/database/json_node_reader.hpp"

namespace torvix::testing {

// A JSON text read into a node; keeps the text alive because the node's strings view it.
class CatalogueParsedJson {
public:
    explicit CatalogueParsedJson(std::string_view json) : text_(json) {
        simdjson::ondemand::document document = take_json(parser_.iterate(text_));
        node_ = read_json_node(take_json(document.get_value()));
    }

    [[nodiscard]] const JsonNode& node() const { return node_; }

private:
    simdjson::padded_string text_;
    simdjson::ondemand::parser parser_;
    JsonNode node_;
};

}  // namespace torvix::testing
