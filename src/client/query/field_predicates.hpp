/*
 * Declares the builders that turn a comparator's argument into a condition, and function pointer
 * types for holding such a builder by kind of field. The signatures come in three shapes:
 * property, stream and comparison; property and stream; or the stream alone. Aliases of the same
 * shape are one and the same type, so the compiler accepts a text builder where a tag list builder
 * is meant.
 */
#pragma once

#include <memory>

#include "client/database/tease_property.hpp"
#include "client/query/comparison.hpp"
#include "client/query/query.hpp"
#include "common/parser/arg_token_stream.hpp"

namespace torvix {

// The ways a condition is built from the argument stream: each pops exactly one argument, under
// its own argument type, and throws ArgumentError when it is missing or malformed.
using IFieldIntPredicate = std::shared_ptr<const IQuery> (*)(TeaseProperty, ArgTokenStream&, Comparison);
using IFieldFloatPredicate = std::shared_ptr<const IQuery> (*)(TeaseProperty, ArgTokenStream&, Comparison);
using IFieldDatePredicate = std::shared_ptr<const IQuery> (*)(TeaseProperty, ArgTokenStream&, Comparison);
using IFieldStrPredicate = std::shared_ptr<const IQuery> (*)(TeaseProperty, ArgTokenStream&);
using IFieldStrListPredicate = std::shared_ptr<const IQuery> (*)(TeaseProperty, ArgTokenStream&);
using IFieldTypePredicate = std::shared_ptr<const IQuery> (*)(TeaseProperty, ArgTokenStream&);
using IFieldTotmPredicate = std::shared_ptr<const IQuery> (*)(ArgTokenStream&);
using IFieldStatusPredicate = std::shared_ptr<const IQuery> (*)(ArgTokenStream&);
using IFieldAuthorStatusPredicate = std::shared_ptr<const IQuery> (*)(ArgTokenStream&);
using IFieldPageListPredicate = std::shared_ptr<const IQuery> (*)(ArgTokenStream&);

// One builder per comparator.
std::shared_ptr<const IQuery> create_unsigned_int_compare(TeaseProperty, ArgTokenStream&, Comparison);
// Differs from the integer builder only in the argument it parses, so swapping the two compiles
// without complaint.
std::shared_ptr<const IQuery> create_unsigned_float_compare(TeaseProperty, ArgTokenStream&, Comparison);
std::shared_ptr<const IQuery> create_date_compare(TeaseProperty, ArgTokenStream&, Comparison);
std::shared_ptr<const IQuery> create_type_is(TeaseProperty, ArgTokenStream&);
std::shared_ptr<const IQuery> create_str_is(TeaseProperty, ArgTokenStream&);
std::shared_ptr<const IQuery> create_str_contains(TeaseProperty, ArgTokenStream&);
std::shared_ptr<const IQuery> create_str_matches(TeaseProperty, ArgTokenStream&);
// The three list builders need a property that holds a list of texts; the conditions they make
// throw logic_error on evaluation for any other.
std::shared_ptr<const IQuery> create_str_list_is(TeaseProperty, ArgTokenStream&);
std::shared_ptr<const IQuery> create_str_list_contains(TeaseProperty, ArgTokenStream&);
std::shared_ptr<const IQuery> create_str_list_matches(TeaseProperty, ArgTokenStream&);
// From here on no property is passed, because each condition fixes the field it reads and records.
std::shared_ptr<const IQuery> create_page_list_contains(ArgTokenStream&);
std::shared_ptr<const IQuery> create_page_list_matches(ArgTokenStream&);
std::shared_ptr<const IQuery> create_totm_is(ArgTokenStream&);
std::shared_ptr<const IQuery> create_status_is(ArgTokenStream&);
std::shared_ptr<const IQuery> create_author_status_is(ArgTokenStream&);

}  // namespace torvix
