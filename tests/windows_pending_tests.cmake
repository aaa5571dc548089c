# Tests that the Windows build of the tests leaves out for now, per test program: they expect
# POSIX programs (sh scripts as handlers and commands) or the "/" text form of paths in their
# results, and are still to be written for both platforms. Everything else in these programs
# runs under Wine.
set(TORVIX_WINDOWS_PENDING_TESTS_config
  LauncherTest.*)
set(TORVIX_WINDOWS_PENDING_TESTS_manifest
  Manifests/VersionManifestFailureTest.*
  VersionManifestTest.SavesBackTheLoadedDocument)
