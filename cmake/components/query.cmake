# Query engine: fields, verbs and comparators, the infix parser, the postfix executor, tease
# matches and their highlight spans, and input suggestions.
torvix_component(query
  SOURCES
    client/query/field_match.cpp
    client/query/field_match_merge.cpp
    client/query/boolean_queries.cpp
    client/query/ascii_caseless_finder.cpp
    client/query/text_search.cpp
    client/query/regex_search.cpp
    client/query/regex_prefilter.cpp
    client/query/lower_cased_text_cache.cpp
    client/query/query_resources.cpp
    client/query/match_indices.cpp
    client/query/postfix_query_executor.cpp
    client/query/field_value_compare.cpp
    client/query/field_status_is.cpp
    client/query/field_text_compare.cpp
    client/query/field_list_compare.cpp
    client/query/field_predicates.cpp
    client/query/tease_fields.cpp
    client/query/infix_query_parser.cpp
    client/query/query_input_suggester.cpp
  LINKS torvix_foundation torvix_catalogue torvix_query_language PkgConfig::PCRE2 Threads::Threads)

torvix_tests(query
  SOURCES
    client/query/match_indices_test.cpp
    client/query/field_match_merge_test.cpp
    client/query/text_search_test.cpp
    client/query/regex_prefilter_test.cpp
    client/query/postfix_query_executor_test.cpp
    client/query/lower_cased_text_cache_test.cpp
    client/query/comparators_test.cpp
    client/query/infix_query_parser_test.cpp
    client/query/query_input_suggester_test.cpp
  LINKS torvix_query)
