/*
 * Evaluates the conditions on a tease's tags and page texts by walking the elements in order and
 * pushing one result per call onto the caller's stack. In query mode a field match with its spans
 * is collected for each matching element, and push_list_result turns the list into true or false.
 * In test mode only a bool is pushed, and the scan can stop at the first hit. The lower-case
 * buffer and the regex match data come from the stack's resources and are reused from element to
 * element.
 */
#include "client/query/field_list_compare.hpp"

#include <algorithm>
#include <stdexcept>

#include "client/query/regex_search.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

// Lower-cased counterpart of list_of. It returns a reference into the fields that the resources
// hold for this tease, so callers read it at once and do not store it.
const std::vector<std::string>& lower_cased_list_of(QueryResources& resources, TeaseProperty tease_property,
                                                    const Tease& tease) {
    // The property is picked by code, not typed by a user, so a wrong one raises logic_error
    // instead of counting as a condition that does not hold.
    if (tease_property != TeaseProperty::LIST_OF_TAGS) throw std::logic_error("not a list-of-texts property");
    return resources.lower_cased_fields(tease).list_of_tags;
}

const std::vector<std::string>& list_of(TeaseProperty tease_property, const Tease& tease) {
    if (tease_property != TeaseProperty::LIST_OF_TAGS) throw std::logic_error("not a list-of-texts property");
    return tease.list_of_tags();
}

// Here an empty list means false. A condition that is true without any records, such as an empty
// "contains" argument, therefore cannot go through this function and has to push its
// TrueMatchResult itself.
void push_list_result(MatchResultStack& stack, ListOfFieldMatches matches) {
    if (matches.empty()) {
        stack.push(std::make_unique<FalseMatchResult>());
    } else {
        stack.push(std::make_unique<TrueMatchResult>(std::move(matches)));
    }
}

}  // namespace

void FieldStrListIs::perform_query(MatchResultStack& stack, const Tease& tease) const {
    const auto& elements = lower_cased_list_of(stack.resources(), tease_property_, tease);
    ListOfFieldMatches matches;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The whole element must be equal: the argument "Foo" is stored as "foo" and matches the
        // tag "FOO", but not "foobar".
        if (elements[i] != lower_cased_argument_) continue;
        // The span covers the whole element and is counted in code points, not bytes: a tag of
        // five letters, one of them two bytes long in UTF-8, has size 6 but gives {0, 5}.
        matches.push_back(std::make_shared<FieldListMatch>(
            tease_property_, static_cast<int>(i),
            std::vector<Indices>{{0, static_cast<int>(code_point_count(elements[i]))}}));
    }
    push_list_result(stack, std::move(matches));
}

void FieldStrListIs::perform_test(TruthStack& stack, const Tease& tease) const {
    const auto& elements = lower_cased_list_of(stack.resources(), tease_property_, tease);
    stack.push(std::find(elements.begin(), elements.end(), lower_cased_argument_) != elements.end());
}

void FieldStrListContains::perform_query(MatchResultStack& stack, const Tease& tease) const {
    const auto& elements = list_of(tease_property_, tease);
    // The empty needle is settled before any search, because a search could only report spans and
    // there are none to mark here.
    if (searcher_.needle().empty()) {
        if (elements.empty()) {
            stack.push(std::make_unique<FalseMatchResult>());
        } else {
            stack.push(std::make_unique<TrueMatchResult>());
        }
        return;
    }
    ListOfFieldMatches matches;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Declared inside the loop so that each element starts with no spans; the vector is moved
        // into the match when something is found.
        std::vector<Indices> spans;
        if (searcher_.find_all_ignoring_case(elements[i], spans, stack.resources().lower_case_buffer())) {
            matches.push_back(std::make_shared<FieldListMatch>(tease_property_, static_cast<int>(i), std::move(spans)));
        }
    }
    push_list_result(stack, std::move(matches));
}

void FieldStrListContains::perform_test(TruthStack& stack, const Tease& tease) const {
    const auto& elements = list_of(tease_property_, tease);
    if (searcher_.needle().empty()) {
        // Has to give the same answer as the empty-needle branch of perform_query: true exactly
        // when there is at least one tag.
        stack.push(!elements.empty());
        return;
    }
    std::string& buffer = stack.resources().lower_case_buffer();
    stack.push(std::any_of(elements.begin(), elements.end(),
                           [&](const std::string& element) { return searcher_.occurs_ignoring_case(element, buffer); }));
}

// Elements are passed in their original case, without the lower-casing that the other two tag
// conditions rely on.
void FieldStrListMatches::perform_query(MatchResultStack& stack, const Tease& tease) const {
    const auto& elements = list_of(tease_property_, tease);
    ListOfFieldMatches matches;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        std::vector<Indices> spans;
        if (find_all_regex_matches(*regex_, elements[i], stack.resources().match_data(), spans)) {
            matches.push_back(std::make_shared<FieldListMatch>(tease_property_, static_cast<int>(i), std::move(spans)));
        }
    }
    push_list_result(stack, std::move(matches));
}

// Asks only whether a match exists, so no spans are gathered. An empty tag list gives false, as it
// does in perform_query.
void FieldStrListMatches::perform_test(TruthStack& stack, const Tease& tease) const {
    const auto& elements = list_of(tease_property_, tease);
    RegexMatchData& match_data = stack.resources().match_data();
    stack.push(std::any_of(elements.begin(), elements.end(), [&](const std::string& element) {
        return has_regex_match(*regex_, element, match_data);
    }));
}

void FieldPageListContains::perform_query(MatchResultStack& stack, const Tease& tease) const {
    const auto& pages = tease.list_of_pages();
    if (searcher_.needle().empty()) {
        if (pages.empty()) {
            stack.push(std::make_unique<FalseMatchResult>());
        } else {
            stack.push(std::make_unique<TrueMatchResult>());
        }
        return;
    }
    std::string& buffer = stack.resources().lower_case_buffer();
    ListOfFieldMatches matches;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::vector<Indices> spans;
        if (searcher_.find_all_ignoring_case(pages[i].text(), spans, buffer)) {
            // The match keeps the address of pages[i], not a copy of the page, so the page has to
            // outlive the match.
            matches.push_back(std::make_shared<FieldPageListMatch>(pages[i], static_cast<int>(i), std::move(spans)));
        }
    }
    push_list_result(stack, std::move(matches));
}

void FieldPageListMatches::perform_query(MatchResultStack& stack, const Tease& tease) const {
    const auto& pages = tease.list_of_pages();
    std::string& buffer = stack.resources().lower_case_buffer();
    ListOfFieldMatches matches;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A page that the prefilter rules out never reaches the regex, so may_match must not
        // return false for a page the regex would match. A true answer settles nothing; the regex
        // search below still decides. Skipping a page leaves i as the true page index of later
        // matches.
        if (!prefilter_.may_match(pages[i].text(), buffer)) continue;
        std::vector<Indices> spans;
        if (find_all_regex_matches(*regex_, pages[i].text(), stack.resources().match_data(), spans)) {
            matches.push_back(std::make_shared<FieldPageListMatch>(pages[i], static_cast<int>(i), std::move(spans)));
        }
    }
    push_list_result(stack, std::move(matches));
}

}  // namespace torvix
