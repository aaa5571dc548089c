/*
 * Exercises the schema item framework through a sample document that declares the available item
 * kinds, and through a few groups built without a parent. JSON is loaded into a tree of items,
 * values are read from the items or through cooked views, and the tree is saved back to JSON.
 * Failure cases alter one member of a valid sample and check the message with its key path. Later
 * tests cover integer and path keys, which are looked up by value and not by their spelling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/updater/manifest/cooked_views.hpp"
#include "client/updater/manifest/dynamic_group.hpp"
#include "client/updater/manifest/list_group.hpp"
#include "client/updater/manifest/manifest_test_support.hpp"
#include "client/updater/manifest/path_item.hpp"
#include "client/updater/manifest/schema_document.hpp"
#include "client/updater/manifest/static_group.hpp"
#include "client/updater/manifest/value_item.hpp"
#include "common/system/platform.hpp"

namespace torvix {
namespace {

using manifest_test::load_error;
using manifest_test::parse_json;
using manifest_test::with_member;

// A minimal named group, used to check that loading, saving and error paths work one level below
// the root.
class NestedGroup final : public StaticGroup {
public:
    // Passing this to the item is the one link made here between the group and its member, so an
    // added item needs it too. The base class is constructed first, so the group part already
    // exists when the item receives it.
    NestedGroup(IGroup* parent, std::string key_name) : StaticGroup(parent, std::move(key_name)), leaf(this, "leaf") {}
    TextItem leaf;
};

// One of every kind of item, as a document would declare them.
class SampleDocument final : public SchemaDocument {
public:
    // C++ initializes members in the order they are declared below, whatever the order of this
    // list. The two are kept the same so that the list shows the real order.
    SampleDocument()
        : SchemaDocument("sample document", 1),
          text(this, "text"),
          integer(this, "integer"),
          date(this, "date"),
          flag(this, "flag"),
          path(this, "path"),
          note(this, "note"),
          other_path(this, "otherPath"),
          maybe(this, "maybe"),
          files(this, "coreFiles",
                [](ListGroup<PathRef>& list, std::shared_ptr<const IKey> key) -> ListGroup<PathRef>::Child {
                    // The factory runs for a new element and must give it the list as parent and
                    // the key it was handed, since full paths such as "coreFiles/coreFiles" are
                    // built from them.
                    return std::make_unique<PathItem>(&list, std::move(key));
                }),
          numbers(this, "numbers", std::make_unique<IntegerKey::Creator>(),
                  [](IGroup& group, std::shared_ptr<const ITypedKey<std::int64_t>> key) {
                      return std::make_unique<IntegerItem>(&group, std::move(key));
                  }),
          nested(this, "nested") {}

    // Declaration order matters: members are saved in it, and with several mandatory members
    // absent the error names text, the first one.
    TextItem text;
    IntegerItem integer;
    DateItem date;
    BooleanItem flag;
    PathItem path;
    OptionalTextItem note;
    OptionalPathItem other_path;
    OptionalBooleanItem maybe;
    ListGroup<PathRef> files;
    DynamicGroup<std::int64_t, IntegerItem> numbers;
    NestedGroup nested;
};

// The optional members note, otherPath and maybe are left out on purpose, so loading this shows
// that they may be absent. The keys 1 and -2 are not in ascending order, which lets tests tell
// document order from sorted order.
constexpr const char* VALID_SAMPLE = R"({"format": 1, "text": "t", "integer": 5, "date": "2024-03-05", "flag": true,
    "path": "a/b", "coreFiles": ["x", "y/z"], "numbers": {"1": 3, "-2": 4}, "nested": {"leaf": "v"}})";

TEST(SchemaFrameworkTest, LoadsEveryKindOfItem) {
    SampleDocument document;
    ASSERT_EQ(load_error(document, VALID_SAMPLE), "");
    EXPECT_EQ(document.format(), 1);
    EXPECT_EQ(document.text.value(), "t");
    EXPECT_EQ(document.integer.value(), 5);
    EXPECT_EQ(document.date.value(), std::chrono::year{2024} / 3 / 5);
    EXPECT_TRUE(document.flag.value());
    EXPECT_EQ(document.path.path(), std::filesystem::path("a/b"));
    // An absent optional member loads as an empty optional and not as an error.
    EXPECT_FALSE(document.note.value().has_value());
    EXPECT_FALSE(document.maybe.value().has_value());
    EXPECT_EQ(CookedDatumList<std::filesystem::path>(document.files).to_vector(),
              (std::vector<std::filesystem::path>{"x", "y/z"}));
    const CookedDictionary<std::int64_t, IntegerItem> numbers(document.numbers);
    // Keys come back in document order; sorted keys would give -2 before 1.
    EXPECT_EQ(numbers.keys(), (std::vector<std::int64_t>{1, -2}));
    EXPECT_EQ(numbers.get(-2).value(), 4);
    EXPECT_EQ(document.nested.leaf.value(), "v");
}

struct LoadFailureCase {
    std::string description;
    std::string member;
    std::string value;  // JSON text; empty removes the member
    std::string expected_message;
};

class SchemaLoadFailureTest : public ::testing::TestWithParam<LoadFailureCase> {};

TEST_P(SchemaLoadFailureTest, FailsWithTheMessage) {
    SampleDocument document;
    // The altered text is parsed again by load_error, so the value column must itself be valid
    // JSON or empty.
    EXPECT_EQ(load_error(document, with_member(VALID_SAMPLE, GetParam().member, GetParam().value)),
              GetParam().expected_message);
}

// The table fixes how strict loading is. Null is a wrong type even for optional items, so leaving
// the member out is the way to unset one. Integers must be written as integers: 3.0 and 1e2 fail,
// and 9223372036854775808 fails as one more than the largest 64-bit signed value. A blank key is
// reported before the missing leaf in the nested case, and at the root it shows as '/'.
INSTANTIATE_TEST_SUITE_P(
    Members, SchemaLoadFailureTest,
    ::testing::Values(
        LoadFailureCase{"missing", "text", "", "Key 'text' is missing"},
        LoadFailureCase{"missing nested", "nested", "{}", "Key 'nested/leaf' is missing"},
        LoadFailureCase{"unknown", "extra", "1", "Key 'extra' is unknown"},
        LoadFailureCase{"unknown nested", "nested", R"({"leaf": "v", "more": 1})", "Key 'nested/more' is unknown"},
        LoadFailureCase{"blank key at root", "", "1", "Key '/' is blank"},
        LoadFailureCase{"blank key nested", "nested", R"({"": "v"})", "Key 'nested/' is blank"},
        LoadFailureCase{"group not object", "nested", "[]", "Key 'nested' value is not a group"},
        LoadFailureCase{"text number", "text", "3", "Key 'text' value is not text"},
        LoadFailureCase{"text null", "text", "null", "Key 'text' value is not text"},
        LoadFailureCase{"text blank", "text", R"("")", "Key 'text' value is blank"},
        LoadFailureCase{"integer real", "integer", "3.0", "Key 'integer' value is not an integer"},
        LoadFailureCase{"integer exponent", "integer", "1e2", "Key 'integer' value is not an integer"},
        LoadFailureCase{"integer text", "integer", R"("3")", "Key 'integer' value is not an integer"},
        LoadFailureCase{"integer boolean", "integer", "true", "Key 'integer' value is not an integer"},
        LoadFailureCase{"integer too large", "integer", "9223372036854775808", "Key 'integer' value is not an integer"},
        LoadFailureCase{"date impossible", "date", R"("2024-02-30")",
                        "Key 'date' value '2024-02-30' is not an ISO date"},
        LoadFailureCase{"date ordinal", "date", R"("2024-065")", "Key 'date' value '2024-065' is not an ISO date"},
        LoadFailureCase{"date number", "date", "20240305", "Key 'date' value is not text"},
        LoadFailureCase{"date blank", "date", R"("")", "Key 'date' value is blank"},
        LoadFailureCase{"boolean number", "flag", "1", "Key 'flag' value is not a boolean"},
        LoadFailureCase{"boolean text", "flag", R"("true")", "Key 'flag' value is not a boolean"},
        LoadFailureCase{"path list", "path", R"(["a"])", "Key 'path' value is not text"},
        LoadFailureCase{"path blank", "path", R"("")", "Key 'path' value is blank"},
        LoadFailureCase{"optional text null", "note", "null", "Key 'note' value is not text"},
        LoadFailureCase{"optional text blank", "note", R"("")", "Key 'note' value is blank"},
        LoadFailureCase{"optional path null", "otherPath", "null", "Key 'otherPath' value is not text"},
        LoadFailureCase{"optional boolean null", "maybe", "null", "Key 'maybe' value is not a boolean"},
        LoadFailureCase{"optional boolean text", "maybe", R"("yes")", "Key 'maybe' value is not a boolean"},
        LoadFailureCase{"list not array", "coreFiles", R"({"a": 1})", "Key 'coreFiles' value is not a list"},
        LoadFailureCase{"list element number", "coreFiles", R"(["a", 7])",
                        "Key 'coreFiles/coreFiles' value is not text"},
        LoadFailureCase{"list element blank", "coreFiles", R"([""])", "Key 'coreFiles/coreFiles' value is blank"},
        LoadFailureCase{"dynamic not object", "numbers", "[1]", "Key 'numbers' value is not a group"},
        LoadFailureCase{"dynamic key not integer", "numbers", R"({"x": 1})", "Key 'numbers/x': 'x' is not an integer"},
        LoadFailureCase{"dynamic key blank", "numbers", R"({"": 1})", "Key 'numbers/' is blank"},
        LoadFailureCase{"dynamic child value", "numbers", R"({"1": 1, "2": "a"})",
                        "Key 'numbers/2' value is not an integer"}),
    [](const ::testing::TestParamInfo<LoadFailureCase>& info) {
        // Test names may hold only letters, digits and underscores, so "text blank" becomes
        // "text_blank". Descriptions must stay distinct after this change, because names within a
        // suite have to be unique.
        std::string name = info.param.description;
        for (char& c : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can have.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(SchemaFrameworkTest, EmptyObjectReportsAMissingMandatoryKey) {
    SampleDocument document;
    // Several mandatory members are absent here, but loading stops with a message about one of
    // them.
    EXPECT_EQ(load_error(document, R"({"format": 1})"), "Key 'text' is missing");
}

TEST(SchemaFrameworkTest, OptionalItemsLoadWhenPresent) {
    SampleDocument document;
    std::string json = with_member(VALID_SAMPLE, "note", R"("hello")");
    // The helper returns the whole document as text, so calls can be chained to add several
    // members.
    json = with_member(json, "otherPath", R"("c/d")");
    json = with_member(json, "maybe", "false");
    ASSERT_EQ(load_error(document, json), "");
    EXPECT_EQ(document.note.value(), "hello");
    EXPECT_EQ(document.other_path.value(), std::filesystem::path("c/d"));
    // A stored false is different from an unset item: the optional holds a value here.
    EXPECT_EQ(document.maybe.value(), false);
}

TEST(SchemaFrameworkTest, FullPathsJoinKeyNamesBelowTheRoot) {
    SampleDocument document;
    ASSERT_EQ(load_error(document, VALID_SAMPLE), "");
    // The root contributes neither a name nor a separator, so its child is "text" and not "/text".
    EXPECT_EQ(document.full_path(), "");
    EXPECT_EQ(document.parent(), nullptr);
    EXPECT_EQ(document.text.full_path(), "text");
    EXPECT_EQ(document.nested.leaf.full_path(), "nested/leaf");
    // A list element carries the key of its list, so the name appears twice and holds no index.
    EXPECT_EQ(document.files.get().front()->full_path(), "coreFiles/coreFiles");
    EXPECT_EQ(document.numbers.get().begin()->second->full_path(), "numbers/1");
    EXPECT_EQ(document.nested.leaf.parent(), &document.nested);
}

TEST(SchemaFrameworkTest, EqualIntegerKeysMakeTwoChildrenAndLookupsFindTheFirst) {
    SampleDocument document;
    // The two member names differ as text, so both survive JSON parsing, but " +01 " also parses
    // to 1. Both children are kept, and a lookup of 1 yields the earlier one with 10, not 20.
    ASSERT_EQ(load_error(document, with_member(VALID_SAMPLE, "numbers", R"({"1": 10, " +01 ": 20})")), "");
    const CookedDictionary<std::int64_t, IntegerItem> numbers(document.numbers);
    EXPECT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers.get(1).value(), 10);
    EXPECT_EQ(document.numbers.get_key(1)->value(), 10);
}

TEST(SchemaFrameworkTest, SavingLeavesOutUnsetOptionalsAndKeepsInitialMandatoryValues) {
    SampleDocument document;
    document.text.set("hello");
    // Adding to a path list hands back the cell of the new element, and the path is set through
    // that pointer.
    document.files.add_item()->set("p/q");
    document.numbers.add_key(7).set(70);
    const OrderedJson saved = *document.save();
    // Mandatory items that were not set are written with their initial values: 0, 0001-01-01,
    // false and blank text. Such a document does not load back as it stands, because loading
    // rejects blank path and leaf values.
    EXPECT_EQ(saved, parse_json(R"({"format": 1, "text": "hello", "integer": 0, "date": "0001-01-01",
        "flag": false, "path": "", "coreFiles": ["p/q"], "numbers": {"7": 70}, "nested": {"leaf": ""}})"));
    // Members keep declaration order.
    EXPECT_EQ(saved.begin().key(), "format");
}

TEST(SchemaFrameworkTest, SavingWritesSetOptionalsAndLoadedValuesBack) {
    SampleDocument document;
    ASSERT_EQ(load_error(document, with_member(VALID_SAMPLE, "maybe", "true")), "");
    document.note.set("n");
    document.other_path.set("o/p");
    document.date.set(std::chrono::year{2020} / 12 / 31);
    const OrderedJson saved = *document.save();
    EXPECT_EQ(saved["note"], "n");
    EXPECT_EQ(saved["otherPath"], "o/p");
    EXPECT_EQ(saved["maybe"], true);
    EXPECT_EQ(saved["date"], "2020-12-31");
    // Loaded entries that were not touched are written back with their keys and values unchanged.
    EXPECT_EQ(saved["numbers"], parse_json(R"({"1": 3, "-2": 4})"));
    // Removing the value returns the item to the unset state, so the next save omits the member
    // altogether.
    document.note.remove();
    EXPECT_FALSE(document.save()->contains("note"));
}

TEST(SchemaFrameworkTest, SavedIntegerKeysUseTheirDecimalForm) {
    SampleDocument document;
    // The key is stored as the number 5, so the original spelling "+05" is not kept and saving
    // writes "5".
    ASSERT_EQ(load_error(document, with_member(VALID_SAMPLE, "numbers", R"({"+05": 1})")), "");
    EXPECT_EQ((*document.save())["numbers"], parse_json(R"({"5": 1})"));
}

TEST(SchemaFrameworkTest, DynamicGroupAddsFindsAndPopsKeys) {
    SampleDocument document;
    IntegerItem& first = document.numbers.add_key(3);
    first.set(30);
    // Adding a key that is already there returns the existing child, with its value, instead of
    // making a second one.
    EXPECT_EQ(&document.numbers.add_key(3), &first);
    document.numbers.add_key(4).set(40);
    EXPECT_EQ(document.numbers.get().size(), 2u);
    EXPECT_EQ(document.numbers.get_key(9), nullptr);
    // Popping passes ownership of the child to the caller, and the group no longer lists it.
    const std::unique_ptr<IntegerItem> popped = document.numbers.pop_key(3);
    EXPECT_EQ(popped->value(), 30);
    EXPECT_EQ((CookedDictionary<std::int64_t, IntegerItem>(document.numbers).keys()), std::vector<std::int64_t>{4});
    // A missing key makes pop_key throw, while get_key just returns null.
    EXPECT_THROW(document.numbers.pop_key(3), SchemaKeyNotFoundError);
}

TEST(SchemaFrameworkTest, PathKeysAreFoundHoweverTheyAreWrittenAndTheFirstOfEqualOnesWins) {
    // This group has no parent and is loaded directly, so no document or format field is involved.
    DynamicGroup<std::filesystem::path, IntegerItem> files(
        nullptr, "files", std::make_unique<PathKey::Creator>(),
        [](IGroup& group, std::shared_ptr<const ITypedKey<std::filesystem::path>> key) {
            return std::make_unique<IntegerItem>(&group, std::move(key));
        });
    // Entries 1, 2 and 4 name the same path for lookups. The standard path comparison would not
    // treat them so: it ignores the doubled slash but counts the leading "." and the trailing
    // slash as differences. Equality of these keys is therefore wider than operator== on paths.
    files.load(parse_json(R"({"bin/app": 1, "./bin//app": 2, "lib/x": 3, "bin/app/": 4})"));
    const CookedDictionary<std::filesystem::path, IntegerItem> view(files);
    struct Lookup {
        const char* key;
        std::optional<std::int64_t> expected;
    };
    const auto check = [&](const std::vector<Lookup>& lookups) {
        for (const Lookup& lookup : lookups) {
            // The lambda's checks sit on the same lines for every lookup, so the trace is what
            // tells which key failed.
            SCOPED_TRACE(lookup.key);
            const IntegerItem* found = view.try_get(lookup.key);
            EXPECT_EQ(found ? std::optional<std::int64_t>(found->value()) : std::nullopt, lookup.expected);
            // The view and the group are separate ways to look up a key and must agree on the very
            // same child, or on null.
            EXPECT_EQ(files.get_key(lookup.key), found);
        }
    };
    // Matching is on whole paths: neither the parent directory "lib" nor the longer name
    // "bin/app2" finds an entry.
    check({{"bin/app", 1}, {"bin///./app", 1}, {"lib/./x", 3}, {"lib", std::nullopt}, {"bin/app2", std::nullopt}});
    // Equal paths are not merged on loading, so all four entries count.
    EXPECT_EQ(view.size(), 4u);

    // Popping the first of the equal keys leaves the next one to be found, in document order.
    EXPECT_EQ(files.pop_key("bin/app")->value(), 1);
    check({{"bin/app", 2}, {"lib/x", 3}});
    // The popped key may be spelled differently from the stored one: "./bin/app" removes the entry
    // written as "./bin//app".
    EXPECT_EQ(files.pop_key("./bin/app")->value(), 2);
    check({{"bin/app", 4}, {"lib/x", 3}});
    // One equal entry, the one with value 4, is still present, so add_key must return it and
    // create nothing.
    EXPECT_EQ(&files.add_key("bin//app"), files.get_key("bin/app"));
    files.add_key("new/file").set(5);
    check({{"new//file", 5}, {"bin/app", 4}});
    // The keys keep the spelling they were loaded with: the trailing slash in "bin/app/" is still
    // there, and this comparison would fail without it. The popped entries are gone and the new
    // key stands last.
    EXPECT_EQ(view.keys(), (std::vector<std::filesystem::path>{"lib/x", "bin/app/", "new/file"}));
}

TEST(CookedViewsTest, DictionaryLooksUpIteratesAndPrints) {
    SampleDocument document;
    ASSERT_EQ(load_error(document, VALID_SAMPLE), "");
    const CookedDictionary<std::int64_t, IntegerItem> numbers(document.numbers);
    EXPECT_FALSE(numbers.empty());
    EXPECT_TRUE(numbers.contains(1));
    EXPECT_FALSE(numbers.contains(2));
    EXPECT_EQ(numbers.try_get(2), nullptr);
    EXPECT_THROW((void)numbers.get(2), SchemaKeyNotFoundError);
    std::vector<std::int64_t> seen_keys;
    std::vector<std::int64_t> seen_values;
    // Iteration yields the key and a reference to the child item, not its bare value, hence the
    // call to value().
    for (const auto& [key, child] : numbers) {
        seen_keys.push_back(key);
        seen_values.push_back(child.value());
    }
    EXPECT_EQ(seen_keys, (std::vector<std::int64_t>{1, -2}));
    EXPECT_EQ(seen_values, (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(numbers.to_text(), "{1: 3, -2: 4}");
}

TEST(CookedViewsTest, ViewsReadTheLiveTree) {
    SampleDocument document;
    ASSERT_EQ(load_error(document, VALID_SAMPLE), "");
    // The views are built before the changes below and must show them without being rebuilt, so
    // they cannot hold copies of the values.
    const CookedDatumList<std::filesystem::path> files(document.files);
    // The cell is shared with the element in the tree, so setting it here changes what the
    // document and the view return.
    const PathRef first_cell = document.files.get().front()->get_item_value();
    first_cell->set("changed");
    EXPECT_EQ(files[0], std::filesystem::path("changed"));
    document.files.add_item()->set("added");
    EXPECT_EQ(files.size(), 3u);
    // The end of a slice is exclusive: positions 1 and 2 are returned out of three elements.
    EXPECT_EQ(files.slice(1, 3), (std::vector<std::filesystem::path>{"y/z", "added"}));
    const CookedDictionary<std::int64_t, IntegerItem> numbers(document.numbers);
    document.numbers.add_key(8);
    // The new entry counts at once, although no value was set on it.
    EXPECT_EQ(numbers.size(), 3u);
}

TEST(CookedViewsTest, ListGivesElementValuesAndSlices) {
    ListGroup<std::string> names(
        nullptr, "names",
        [](ListGroup<std::string>& list, std::shared_ptr<const IKey> key) -> ListGroup<std::string>::Child {
            return std::make_unique<TextItem>(&list, std::move(key));
        });
    names.load(parse_json(R"(["a", "b", "c"])"));
    // Elements here are plain strings, so the view returns them as they are; for path lists the
    // datum view reads through the cells.
    const CookedList<std::string> view(names);
    EXPECT_EQ(view.size(), 3u);
    EXPECT_EQ(view[1], "b");
    // An end past the last element is cut back to the size, so asking for 1 to 10 gives the two
    // elements left.
    EXPECT_EQ(view.slice(1, 10), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(names.get()[0]->full_path(), "names/names");
    // The child comes back as a base reference. The cast to a reference throws if the factory ever
    // builds another item type, which would fail the test.
    auto& added = dynamic_cast<TextItem&>(names.add_child_item());
    added.set("d");
    EXPECT_EQ(view[3], "d");
    // Unlike add_child_item, add_item returns the value of the new element, which is blank text
    // for a fresh text item. That element remains in the list and is saved as "" below.
    EXPECT_EQ(names.add_item(), "");
    EXPECT_EQ(*names.save(), parse_json(R"(["a", "b", "c", "d", ""])"));
}

TEST(SchemaFrameworkTest, PathItemHandsOutItsCell) {
    PathItem item(nullptr, "file");
    // The cell is taken before the path is set, so the check below shows that set changes the
    // existing cell and does not swap in a new one.
    const PathRef cell = item.get_item_value();
    item.set("a/b");
    EXPECT_EQ(cell->get(), std::filesystem::path("a/b"));
    EXPECT_TRUE(static_cast<bool>(*cell));
}

// An empty optional marks a text that must be rejected.
struct IntegerKeyCase {
    std::string text;
    std::optional<std::int64_t> expected;
};

class IntegerKeyParseTest : public ::testing::TestWithParam<IntegerKeyCase> {};

TEST_P(IntegerKeyParseTest, ParsesDecimalIntegers) {
    const IntegerKey::Creator creator;
    if (GetParam().expected) {
        const auto key = creator.parse(GetParam().text);
        EXPECT_EQ(key->get_key_value(), *GetParam().expected);
        // The name is the canonical decimal form and not the input, so "007" and " 12\t" give "7"
        // and "12".
        EXPECT_EQ(key->name(), std::to_string(*GetParam().expected));
    } else {
        try {
            (void)creator.parse(GetParam().text);
            ADD_FAILURE() << "parsed " << GetParam().text;
        } catch (const KeyParseError& error) {
            EXPECT_EQ(error.what(), "'" + GetParam().text + "' is not an integer");
        }
    }
}

// Whitespace around the number, one leading sign and leading zeros are accepted. Whitespace
// inside, a second sign, a lone sign, a fraction and a hexadecimal prefix are not. Both ends of
// the 64-bit range parse, and one more than the maximum is refused instead of wrapping around.
INSTANTIATE_TEST_SUITE_P(Texts, IntegerKeyParseTest,
                         ::testing::Values(IntegerKeyCase{"0", 0}, IntegerKeyCase{"42", 42}, IntegerKeyCase{"-7", -7},
                                           IntegerKeyCase{"+7", 7}, IntegerKeyCase{" 12\t", 12},
                                           IntegerKeyCase{"007", 7}, IntegerKeyCase{"9223372036854775807", INT64_MAX},
                                           IntegerKeyCase{"-9223372036854775808", INT64_MIN},
                                           IntegerKeyCase{"9223372036854775808", std::nullopt},
                                           IntegerKeyCase{"x", std::nullopt}, IntegerKeyCase{"", std::nullopt},
                                           IntegerKeyCase{"1.0", std::nullopt}, IntegerKeyCase{"1 2", std::nullopt},
                                           IntegerKeyCase{"+-1", std::nullopt}, IntegerKeyCase{"--1", std::nullopt},
                                           IntegerKeyCase{"-", std::nullopt},
                                           IntegerKeyCase{"0x10", std::nullopt}));

TEST(SchemaKeyTest, TextAndPathKeysAndTheRootKey) {
    // The empty root name fits the root's empty full path.
    EXPECT_EQ(root_key()->name(), "");
    EXPECT_EQ(TextKey::Creator().parse("any text")->get_key_value(), "any text");
    // A path key shows the platform's text form.
    EXPECT_EQ(PathKey::Creator().parse("bin/app")->name(), PLATFORM == Platform::WINDOWS ? "bin\\app" : "bin/app");
    EXPECT_EQ(IntegerKey::Creator().from_base_type(12)->name(), "12");
    // Key objects are never equal entries: equal values give separate keys.
    const IntegerKey::Creator creator;
    // What is compared is the two returned pointers, not the numbers, so entries with the same
    // value can exist side by side and be told apart by their key objects.
    EXPECT_NE(creator.from_base_type(1), creator.from_base_type(1));
}

}  // namespace
}  // namespace torvix
