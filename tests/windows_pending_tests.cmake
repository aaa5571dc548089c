# Tests that the Windows build of the tests leaves out for now, per test program: they drive
# POSIX programs (sh scripts as handlers and commands) and are still to be written for both
# platforms; the Windows shell's side is tested in the Windows seam tests. Everything else in
# these programs runs under Wine.
set(TORVIX_WINDOWS_PENDING_TESTS_config
  LauncherTest.*)
