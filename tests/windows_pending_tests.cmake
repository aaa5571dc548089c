# Tests that the Windows build of the tests leaves out for now, per test program: they expect
# POSIX paths, programs (sh, true) or the Linux platform's names in their results, and are still
# to be written for both platforms. Everything else in these programs runs under Wine.
set(TORVIX_WINDOWS_PENDING_TESTS_desktop_support
  AboutRowsTest.SystemFactsComeFromThisMachine)
set(TORVIX_WINDOWS_PENDING_TESTS_config
  LauncherTest.*)
set(TORVIX_WINDOWS_PENDING_TESTS_manifest
  Manifests/VersionManifestFailureTest.*
  SchemaKeyTest.TextAndPathKeysAndTheRootKey
  VersionManifestTest.SavesBackTheLoadedDocument)
