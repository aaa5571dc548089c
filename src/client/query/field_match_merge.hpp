#pragma once

#include "client/query/field_match.hpp"

namespace torvix {

// Combines the field matches of two true operands: item matches joined per property, list
// matches folded per property and block, page matches folded per page, each in order of first
// appearance. Spans are neither sorted nor deduplicated, so a condition met twice counts twice.
// Folding appends to the first record of each run, so the records must be fresh ones. A property
// with a single item record keeps that record, since item records are never changed.
[[nodiscard]] ListOfFieldMatches merge_field_matches(const ListOfFieldMatches& left, const ListOfFieldMatches& right);

}  // namespace torvix
