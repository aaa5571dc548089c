// Entry of the GUI test executables: one QApplication for every test, on the offscreen
// platform unless a display platform is chosen explicitly (screenshots under Xvfb).
#include <gtest/gtest.h>

#include <QApplication>

// Leaks reported inside the system's font and bus libraries are theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libdbus-1\n";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
