#include "controls/desktop_services.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace qx {
namespace {

// xdg-open gets the path as one argument of its own (never through a shell),
// so spaces, quotes, '%' or '#' in a name cannot change what is opened.
bool StartXdgOpen(const std::string& target, const std::string& workDir)
{
    QProcess process;
    process.setProgram(QStringLiteral("xdg-open"));
    process.setArguments({QFile::decodeName(QByteArray::fromStdString(target))});
    if (!workDir.empty())
        process.setWorkingDirectory(QFile::decodeName(QByteArray::fromStdString(workDir)));
    return process.startDetached();
}

class DesktopShell final : public ShellService {
public:
    bool OpenFile(const std::string& path, const std::string& workDir) override
    {
        return StartXdgOpen(path, workDir);
    }
    bool OpenFolder(const std::string& folder) override { return StartXdgOpen(folder, folder); }
    bool OpenUrl(const std::string& url) override
    {
        return QDesktopServices::openUrl(QUrl(QString::fromLocal8Bit(url.c_str())));
    }
};

class DesktopClipboard final : public ClipboardService {
public:
    void SetText(const std::string& text) override
    {
        QGuiApplication::clipboard()->setText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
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
