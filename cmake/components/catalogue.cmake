# Tease records, the tease and thumbnail data-file loaders, and the sample catalogue tools.
torvix_component(catalogue
  SOURCES
    client/database/tease.cpp
    client/database/tease_property.cpp
  LINKS torvix_foundation)

torvix_tests(catalogue
  SOURCES
    client/database/tease_property_test.cpp
  LINKS torvix_catalogue)
