/*
 * Decodes author and tease objects into their records through a MetadataGetter that raises the
 * error type of the record being read. A tease is tied to its author through the map, and its
 * pages are decoded into one text block reserved beforehand from their escaped sizes.
 */
#include "client/database/tease_decoder.hpp"

#include <array>
#include <utility>

#include "client/database/metadata_getter.hpp"

namespace torvix {

namespace {

// The file's type codes, which are not in the order of the enumeration.
constexpr std::array<std::pair<std::int64_t, TeaseType>, 4> TEASE_TYPE_CODES{{
    {0, TeaseType::REGULAR},
    {1, TeaseType::NYX},
    {2, TeaseType::EOS},
    {3, TeaseType::AUDIO},
}};

// Has the shape get_dict_value calls to read the code it looks up in TEASE_TYPE_CODES.
std::int64_t read_type_code(const MetadataGetter& getter, std::string_view key) { return getter.get_int(key); }

// Shared by the image, audio and word counts, so that all of them are read under the same rule.
std::int64_t read_count(const MetadataGetter& getter, std::string_view key) { return getter.get_int(key, 0, std::nullopt, 0); }

// The bytes of the pages' references and texts as escaped in the file: no less than they take
// decoded, so one reservation holds them all.
std::size_t escaped_page_text_size(const std::vector<const JsonNode*>& page_objects) {
    std::size_t size = 0;
    for (const JsonNode* page_object : page_objects) {
        for (const std::string_view key : {"ref", "txt"}) {
            const JsonNode* value = page_object->find(key);
            // A missing or non-string part adds nothing here; this pass only measures and reports
            // no problem.
            if (value != nullptr && value->type() == JsonNode::Type::STRING) size += value->escaped_string().size();
        }
    }
    return size;
}

}  // namespace

// For "a::bc" the pieces start at 0, 2 and 3; the one at 2 is empty and dropped, leaving "a" and
// "bc".
std::vector<std::string> split_tags(std::string_view text) {
    std::vector<std::string> tags;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further colon, find returns npos; capping it at the text's end takes the last
        // piece like the others and lets the next start pass the end. Uncapped, npos + 1 would
        // wrap to 0 and the loop would start over.
        const std::size_t colon = std::min(text.find(':', start), text.size());
        if (colon > start) tags.emplace_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    return tags;
}

Author load_author(std::int64_t author_id, const JsonNode& object) {
    const auto getter = MetadataGetter::raising<AuthorLoadError>(object);
    // A blank name is accepted, and makes the author's status UNKNOWN.
    std::string name = getter.get_str_or_blank("anm");
    const bool has_gone = getter.get_bool_or_default("agn", false);
    return Author{author_id, std::move(name), has_gone};
}

Tease load_tease(std::int64_t tease_id, const JsonNode& object, const AuthorMap& authors) {
    const auto getter = MetadataGetter::raising<TeaseLoadError>(object);
    TeaseFields fields;
    fields.tease_id = tease_id;
    const std::int64_t author_id = getter.get_int("aid", 0, std::nullopt, 0);
    const auto author = authors.find(author_id);
    // An unknown author has to stop the tease here, since Tease requires one and dereferences it
    // without a check.
    if (author == authors.end()) throw TeaseLoadError("Unknown authorId @" + std::to_string(author_id));
    // Shares the map's record, so it lives on after the map is gone.
    fields.author = author->second;
    fields.list_of_tags = split_tags(getter.get_str_or_blank("tgs"));
    fields.tease_type = getter.get_dict_value("typ", read_type_code, TEASE_TYPE_CODES);
    fields.title = getter.get_str_or_blank("ttl");
    fields.summary = getter.get_str_or_blank("sum");
    fields.thumbnail = getter.get_str_or_blank("thm");
    fields.date = getter.get_date("dat");
    fields.rating = getter.get_float("rvl", 0.0, 5.0, 0.0);
    const std::vector<const JsonNode*> page_objects = getter.get_dict_list_or_empty("pgs");
    TeasePageListBuilder pages;
    // An upper bound, so the block does not grow while pages are added; build() gives back a large
    // excess.
    pages.reserve(page_objects.size(), escaped_page_text_size(page_objects));
    for (const JsonNode* page_object : page_objects) {
        const MetadataGetter page_getter = getter.sub_metadata(*page_object);
        const std::string page_ref = page_getter.get_str("ref");
        // The text is decoded straight into the block, without a string of its own, and the
        // builder takes its size from the block's growth. The getter can be captured by reference
        // because add() calls this before returning.
        pages.add(page_ref, [&page_getter](std::string& out) {
            page_getter.append_str("txt", out, TeasePageList::MAX_PART_SIZE);
        });
    }
    fields.list_of_pages = pages.build();
    fields.count_of_images = read_count(getter, "imr");
    fields.count_of_unique_images = read_count(getter, "imu");
    fields.count_of_audio = read_count(getter, "aur");
    fields.count_of_unique_audio = read_count(getter, "auu");
    fields.word_count = read_count(getter, "wds");
    fields.is_deleted = getter.get_bool_or_default("del", false);
    // The constructor derives the tease-of-the-month status from the tags set above.
    return Tease{std::move(fields)};
}

}  // namespace torvix
