#pragma once

#include <simdjson.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "client/database/database_load_error.hpp"
#include "client/database/padded_buffer.hpp"

namespace torvix {

// The JSON document of a data file, read with the On-Demand parser: it is walked once to check
// that all of it is valid JSON, and afterwards its root members are visited one at a time, so no
// tree of the whole document is ever built. The buffer must outlive the document and anything
// read from it.
class JsonDatabaseDocument {
public:
    explicit JsonDatabaseDocument(const PaddedBuffer& buffer);

    // Checks the whole document and that its root is an object. Throws DatabaseLoadError
    // ("JSON decode error: ..." or "Database root is not a dictionary").
    void parse();

    // Checks the format number under "fmt". Throws DatabaseLoadError.
    void check_format(std::int64_t expected);

    // Checks that `key` holds an object; `what` names it in the messages ("authors", "index").
    void check_object_member(std::string_view key, std::string_view what);

    // Calls `visit` with the value of the root member `key` (the last one of that name, as a
    // reader keeping the last would). The member must exist.
    void visit_member(std::string_view key, const std::function<void(simdjson::ondemand::value)>& visit);

private:
    struct RootMember {
        std::size_t position;
        simdjson::ondemand::json_type type;
        bool is_null;
    };

    [[nodiscard]] const RootMember* find_member(std::string_view key) const;

    simdjson::padded_string_view input_;
    simdjson::ondemand::parser parser_;
    simdjson::ondemand::document document_;
    std::map<std::string, RootMember, std::less<>> root_members_;
};

}  // namespace torvix
