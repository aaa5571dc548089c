# Query language: tokens, user variables and their expansion, typed arguments, partial dates
# and compiled regular expressions.
torvix_component(query_language
  SOURCES
    common/parser/candidate_text.cpp
    common/parser/token_stream.cpp
    common/parser/expanding_token_stream.cpp
    common/variables/variable_name.cpp
    common/variables/file_user_variables.cpp
    common/parser/arg_token_stream.cpp
    common/parser/number_arg_parsers.cpp
    common/parser/partial_date_arg_parser.cpp
    common/parser/regex_arg_parser.cpp
    common/types/partial_date.cpp
    common/types/compiled_regex.cpp
  LINKS torvix_foundation PkgConfig::PCRE2 PkgConfig::UTF8PROC nlohmann_json::nlohmann_json)

torvix_tests(query_language
  SOURCES
    common/parser/token_stream_test.cpp
    common/parser/expanding_token_stream_test.cpp
    common/variables/variable_name_test.cpp
    common/parser/arg_token_stream_test.cpp
    common/parser/arg_parsers_test.cpp
    common/types/partial_date_test.cpp
    common/types/compiled_regex_test.cpp
  POSIX_SOURCES
    common/variables/file_user_variables_test.cpp
  LINKS torvix_query_language)
