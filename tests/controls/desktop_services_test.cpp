#include "controls/desktop_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <cstdlib>

#include "support/disk_files.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

// Puts a stand-in xdg-open first on PATH that writes its working folder
// and its arguments (one per line, bytes as they came) into a log.
class FakeXdgOpen {
public:
    FakeXdgOpen()
    {
        log_ = tree_.Root() + "log";
        const std::string script = tree_.File("bin/xdg-open",
                                              "#!/bin/sh\n"
                                              "{ pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                                                  log_ + ".part'\n"
                                                  "mv '" + log_ + ".part' '" + log_ + "'\n");
        ::chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        previousPath_ = path ? path : "";
        ::setenv("PATH", (tree_.Root() + "bin:" + previousPath_).c_str(), 1);
    }
    ~FakeXdgOpen() { ::setenv("PATH", previousPath_.c_str(), 1); }

    // The log of the next run (waits for it), then clears it.
    std::string TakeLog()
    {
        QElapsedTimer waited;
        waited.start();
        while (!test::Exists(log_) && waited.elapsed() < 10000)
            QThread::msleep(10);
        const std::string text = test::Content(log_);
        std::remove(log_.c_str());
        return text;
    }
    test::TempTree& Tree() { return tree_; }

private:
    test::TempTree tree_;
    std::string log_;
    std::string previousPath_;
};

// Whatever a name holds, xdg-open gets exactly that file as one argument
// that is neither an option nor a link, and the file's folder as its
// working folder.
TEST(DesktopShell, OpensExactlyTheNamedFile)
{
    FakeXdgOpen xdg;
    const std::string folder = xdg.Tree().Dir("with space/");
    const std::string names[] = {
        "plain.txt", "a b.txt", "it's \"quoted\".txt", "100%20.txt", "#hash.txt", "-rf", "mailto:x",
        "bad\xff\xfe.txt",
    };
    for (const std::string& name : names) {
        ASSERT_TRUE(Shell().OpenFile(folder + name, folder)) << name;
        std::string expectedFolder = folder;
        expectedFolder.pop_back();
        EXPECT_EQ(xdg.TakeLog(), expectedFolder + "\n" + folder + name + "\n") << name;
    }

    ASSERT_TRUE(Shell().OpenFolder(folder));
    const std::string log = xdg.TakeLog();
    EXPECT_EQ(log.substr(log.find('\n') + 1), folder + "\n");
}

TEST(DesktopShell, MissingProgramOrFolderFailsQuietly)
{
    FakeXdgOpen xdg;
    EXPECT_FALSE(Shell().OpenFile("/nonexistent/x.txt", "/nonexistent/"));
    ::setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(Shell().OpenFile("/tmp/x.txt", "/tmp/"));
}

}  // namespace
}  // namespace qx

// The desktop clipboard hands other programs the text as it was copied:
// Chinese, tabs and CR LF line ends unchanged.
TEST(DesktopClipboard, PasteGivesBackTheCopiedText)
{
    const std::string text = "0\t\xE6\x96\x87\xE4\xBB\xB6.txt\t/tmp/a b/\t12\r\n1\tx\t/y/\t3\r\n";
    qx::Clipboard().SetText(text);
    const QMimeData* pasted = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->text().toStdString(), text);
}
