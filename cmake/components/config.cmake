# Settings schema framework, settings file with migration, typed settings views and the launcher.
torvix_component(config
  SOURCES
    common/config/config_leaf.cpp
    common/config/config_text_leaf.cpp
    common/config/config_group.cpp
    common/config/json_config_file.cpp
    client/config/config_schema.cpp
    client/config/platform_launch_config.cpp
    client/config/config_migration_step.cpp
    client/config/config_migration.cpp
    client/util/shell_words.cpp
    client/util/launcher.cpp
  LINKS torvix_foundation nlohmann_json::nlohmann_json)

torvix_tests(config
  SOURCES
    common/config/config_framework_test.cpp
    client/config/config_schema_test.cpp
    client/config/config_views_test.cpp
    client/config/config_migration_test.cpp
    client/util/shell_words_test.cpp
    client/util/launcher_test.cpp
  POSIX_SOURCES
    common/config/json_config_file_test.cpp
  LINKS torvix_config)
