#pragma once

namespace torvix {

// Deepest nesting of arrays and objects that the JSON readers and the writer accept. Real
// documents use a handful of levels; every walk of a value recurses once per level, so a bound
// keeps a hostile document from exhausting the stack.
inline constexpr int MAX_JSON_NESTING_DEPTH = 256;

}  // namespace torvix
