#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/query/field_verbs.hpp"
#include "common/util/insertion_ordered_map.hpp"

namespace torvix {

// A field's verbs, in the order they are offered as completions.
using ListOfFieldVerbs = std::vector<std::pair<std::string, std::shared_ptr<const IFieldVerb>>>;

// Field name to its verbs, in the order they are offered. Names and verbs match exactly, with
// case ("teaseId", "authorStatus").
extern const InsertionOrderedMap<std::string, ListOfFieldVerbs> MAP_OF_TEASE_FIELDNAME_TO_VERBS;

}  // namespace torvix
