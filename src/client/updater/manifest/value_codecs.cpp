#include "client/updater/manifest/value_codecs.hpp"

#include <limits>

#include "common/util/iso_date.hpp"
#include "client/updater/manifest/schema_path.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

[[noreturn]] void fail(const IItem& item, std::string_view problem) {
    throw SchemaLoadError("Key " + in_quotes(item.full_path()) + " value " + std::string(problem));
}

}  // namespace

const std::string& require_text(const OrderedJson& value, const IItem& item) {
    if (!value.is_string()) fail(item, "is not text");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty()) fail(item, "is blank");
    return text;
}

std::string TextCodec::load(const OrderedJson& value, const IItem& item) const {
    return require_text(value, item);
}

std::int64_t IntegerCodec::load(const OrderedJson& value, const IItem& item) const {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    // An unsigned JSON integer is one too large for a signed one unless it fits.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(number);
        }
    }
    fail(item, "is not an integer");
}

std::chrono::year_month_day DateCodec::initial() const {
    return std::chrono::year_month_day{std::chrono::year{1}, std::chrono::month{1}, std::chrono::day{1}};
}

std::chrono::year_month_day DateCodec::load(const OrderedJson& value, const IItem& item) const {
    const std::string& text = require_text(value, item);
    const auto date = try_parse_iso_date(text);
    if (!date) fail(item, in_quotes(text) + " is not an ISO date");
    return *date;
}

OrderedJson DateCodec::save(const std::chrono::year_month_day& value) const {
    return format_iso_date(value);
}

bool BooleanCodec::load(const OrderedJson& value, const IItem& item) const {
    if (!value.is_boolean()) fail(item, "is not a boolean");
    return value.get<bool>();
}

std::filesystem::path PathCodec::load(const OrderedJson& value, const IItem& item) const {
    const std::string& text = require_text(value, item);
    if (rule == PathRule::INSIDE_APPLICATION_DIRECTORY) check_relative_path_inside(text, item.full_path());
    return path_from_document_text(text);
}

OrderedJson PathCodec::save(const std::filesystem::path& value) const {
    return path_text(value);
}

void check_relative_path_inside(std::string_view text, std::string_view item_path) {
    if (!is_relative_path_inside(text)) {
        throw SchemaLoadError("Key " + in_quotes(item_path) + " value " + in_quotes(text) +
                              " is not a relative path inside the application directory");
    }
}

}  // namespace torvix
