# Update documents: the schema framework, version numbers, digests and the three manifest formats.
torvix_component(manifest
  SOURCES
    common/internet/uri_reference.cpp
    client/updater/manifest/schema_path.cpp
    client/updater/manifest/schema_key.cpp
    client/updater/manifest/schema_item.cpp
    client/updater/manifest/value_codecs.cpp
    client/updater/manifest/path_item.cpp
    client/updater/manifest/static_group.cpp
    client/updater/manifest/format_field.cpp
    client/updater/manifest/schema_document.cpp
    client/updater/manifest/version_number.cpp
    client/updater/manifest/hex_digest.cpp
    client/updater/manifest/version_schema_items.cpp
    client/updater/manifest/config_file_item.cpp
    client/updater/manifest/launch_file_item.cpp
    client/updater/manifest/local_manifest_schema.cpp
    client/updater/manifest/update_directory_schema.cpp
    client/updater/manifest/version_manifest_schema.cpp
  LINKS torvix_foundation nlohmann_json::nlohmann_json OpenSSL::Crypto)

torvix_tests(manifest
  SOURCES
    common/internet/uri_reference_test.cpp
    client/updater/manifest/schema_path_test.cpp
    client/updater/manifest/schema_framework_test.cpp
    client/updater/manifest/format_field_test.cpp
    client/updater/manifest/version_number_test.cpp
    client/updater/manifest/hex_digest_test.cpp
    client/updater/manifest/version_schema_items_test.cpp
    client/updater/manifest/local_manifest_test.cpp
    client/updater/manifest/update_directory_test.cpp
    client/updater/manifest/version_manifest_test.cpp
  LINKS torvix_manifest OpenSSL::Crypto)
