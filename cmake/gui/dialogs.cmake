# The splash window with its worker thread and the common dialogs built on the modal base.
torvix_gui_component(dialogs
  SOURCES
    client/view/gui/util/window_exposure.cpp
    client/view/gui/dialogs/modal_dialog.cpp
    client/view/gui/dialogs/prompt_dialog.cpp
    client/view/gui/dialogs/log_dialog.cpp
    client/view/gui/dialogs/query_progress_dialog.cpp
    client/view/gui/dialogs/about_dialog.cpp
    client/view/gui/util/run_worker_routine.cpp
    client/view/gui/dialogs/splash_dialog.cpp
  LINKS torvix_gui_widgets torvix_gui_graphics torvix_desktop_support Threads::Threads)

torvix_gui_tests(dialogs
  SOURCES
    client/view/gui/dialogs/modal_dialog_test.cpp
    client/view/gui/dialogs/common_dialogs_test.cpp
    client/view/gui/dialogs/splash_dialog_test.cpp
  LINKS torvix_gui_dialogs)
