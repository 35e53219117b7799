#include "controls/desktop_services.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <spawn.h>
#include <sys/wait.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace qx {
namespace {

// Starts xdg-open on `target` and does not wait for it. The path goes to
// it as one argument of its own with its exact bytes (never through a shell
// or a text conversion, which would turn bytes that are no UTF-8 into
// U+FFFD), so spaces, quotes, '%', '#' or such bytes in a name cannot change
// what is opened. A relative path gets "./" in front, so that a name
// beginning with '-' is no option and "mailto:x" no link. `workDir` empty:
// the program inherits this process's folder.
bool StartXdgOpen(const std::string& target, const std::string& workDir)
{
    std::string argument = target;
    if (argument.empty() || argument.front() != '/')
        argument.insert(0, "./");
    std::string program = "xdg-open";
    char* argv[] = {program.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: the opened program outlives this one and does
    // not share its terminal's signals.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return false;
    // xdg-open ends once it has handed the file on; collect it then, so
    // that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

class DesktopShell final : public ShellService {
public:
    bool OpenFile(const std::string& path, const std::string& workDir) override
    {
        return StartXdgOpen(path, workDir);
    }
    bool OpenFolder(const std::string& folder) override { return StartXdgOpen(folder, std::string()); }
    bool OpenUrl(const std::string& url) override
    {
        return QDesktopServices::openUrl(QUrl(QString::fromLocal8Bit(url.c_str())));
    }
};

class DesktopClipboard final : public ClipboardService {
public:
    void SetText(const std::string& text) override
    {
        if (!LocaleIsUtf8()) {
            QGuiApplication::clipboard()->setText(
                QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
            return;
        }
        // The bytes are already UTF-8: offer them as they are. A paste takes
        // them without a conversion, and copying a long list neither blocks
        // the window while it is turned into UTF-16 nor keeps it twice.
        const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
        mime->setData(QStringLiteral("text/plain"), bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
    }

private:
    static bool LocaleIsUtf8()
    {
        const char* codeset = ::nl_langinfo(CODESET);
        return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    }
};

ShellService* g_shell = nullptr;
ClipboardService* g_clipboard = nullptr;

}  // namespace

ShellService& Shell()
{
    static DesktopShell desktop;
    return g_shell ? *g_shell : desktop;
}

void SetShell(ShellService* shell) { g_shell = shell; }

ClipboardService& Clipboard()
{
    static DesktopClipboard desktop;
    return g_clipboard ? *g_clipboard : desktop;
}

void SetClipboard(ClipboardService* clipboard) { g_clipboard = clipboard; }

}  // namespace qx
