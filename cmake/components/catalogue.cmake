# Tease records, the tease and thumbnail data-file loaders, and the sample catalogue tools.
torvix_component(catalogue
  SOURCES
    client/database/tease.cpp
    client/database/tease_property.cpp
    client/database/iso_date.cpp
    client/database/json_string.cpp
    client/database/json_node.cpp
    client/database/json_node_reader.cpp
    client/database/metadata_getter.cpp
    client/database/tease_decoder.cpp
    client/database/padded_buffer.cpp
    client/database/xz_decompressor.cpp
    client/database/json_database_document.cpp
    client/database/database_member_id.cpp
    client/database/tease_database_loader.cpp
    client/database/thumbnail_database.cpp
    common/util/tease_urls.cpp
  LINKS torvix_foundation PkgConfig::SIMDJSON PkgConfig::LZMA)

torvix_tests(catalogue
  SOURCES
    client/database/tease_property_test.cpp
    client/database/iso_date_test.cpp
    client/database/tease_decoder_test.cpp
    client/database/tease_database_loader_test.cpp
    client/database/thumbnail_database_test.cpp
    common/util/tease_urls_test.cpp
  LINKS torvix_catalogue PkgConfig::LZMA PkgConfig::SIMDJSON)
