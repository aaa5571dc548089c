# The updater: update strategy, preparing an update, the update sequence and performing it,
# and the update steps of start-up.
torvix_component(updater
  SOURCES
    client/updater/sha3_224_hasher.cpp
    client/updater/file_hasher.cpp
    client/updater/file_tester.cpp
    client/updater/cached_remote_update_data.cpp
    client/updater/update_filename_check.cpp
    client/updater/update_plan_check.cpp
    client/updater/update_strategy.cpp
    client/updater/update_potential.cpp
    client/updater/file_attributes.cpp
    client/updater/temp_directory.cpp
    client/updater/contained_path.cpp
    client/updater/update_sequence_entries.cpp
    client/updater/update_sequence_actions.cpp
    client/updater/update_sequence_schema.cpp
    client/updater/directory_pruning_tree.cpp
    client/updater/update_sequence_order.cpp
    client/updater/update_sequence_check.cpp
    client/updater/update_journal.cpp
    client/updater/perform_update.cpp
    client/updater/backup_archive.cpp
    client/updater/restart_actions.cpp
    client/updater/prepare_update.cpp
    client/startup/startup_update_steps.cpp
  LINKS torvix_foundation torvix_manifest torvix_internet torvix_config PkgConfig::LIBZIP OpenSSL::Crypto
        nlohmann_json::nlohmann_json)

torvix_tests(updater POSIX_ONLY
  SOURCES
    client/updater/file_hasher_test.cpp
    client/updater/contained_path_test.cpp
    client/updater/update_sequence_schema_test.cpp
    client/updater/perform_update_test.cpp
    client/updater/update_installation_fixture.cpp
    client/updater/update_strategy_test.cpp
    client/updater/cached_remote_update_data_test.cpp
    common/internet/internet_test_server.cpp
    client/updater/prepare_update_test.cpp
    client/startup/update_steps_test.cpp
  POSIX_SOURCES
    client/updater/updater_test_support.cpp
    client/updater/temp_directory_test.cpp
    client/updater/perform_update_faults_test.cpp
    client/updater/perform_update_kill_test.cpp
    client/updater/cached_remote_update_data_https_test.cpp
    common/internet/internet_test_process.cpp
    client/updater/prepare_update_download_test.cpp
    client/updater/restart_actions_test.cpp
  LINKS torvix_updater OpenSSL::Crypto)

# The updater's performer alone, which the kill test ends from outside at every file operation.
if(TARGET torvix_tests_updater)
  add_executable(torvix_test_update_performer ${CMAKE_SOURCE_DIR}/tests/client/updater/update_performer_main.cpp)
  target_include_directories(torvix_test_update_performer PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(torvix_test_update_performer PRIVATE torvix_updater)
  add_dependencies(torvix_tests_updater torvix_test_update_performer)
  target_compile_definitions(torvix_tests_updater PRIVATE
    TORVIX_UPDATE_PERFORMER="$<TARGET_FILE:torvix_test_update_performer>")
endif()

# The plan mode of torvix-bench: planning an update of a release of many files. Tool code, kept
# out of torvix_core; torvix-bench is declared with the catalogue.
if(TARGET torvix-bench)
  add_library(torvix_update_bench STATIC ${CMAKE_SOURCE_DIR}/src/tools/bench/update_plan_bench.cpp)
  target_link_libraries(torvix_update_bench PUBLIC torvix_updater torvix_bench_timing)
  target_link_libraries(torvix-bench PRIVATE torvix_update_bench)
endif()
