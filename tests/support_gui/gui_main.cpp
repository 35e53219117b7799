// Test entry point for widget tests: a QApplication on the offscreen
// platform, so the tests need no display, and registry hives in a
// temporary folder, so that no test reads or writes the user's settings.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir registryDir;
    if (!registryDir.isValid())
        return 1;
    qputenv("QUORVIX_REGISTRY_DIR", QFile::encodeName(registryDir.path()));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
