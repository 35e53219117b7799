/*
 * Supplies the UninstallHost in use: a real one built on the running process, or one installed
 * through SetUninstallHost. CurrentUninstallHost returns the installed host while it is non-null,
 * else a static ProcessHost, so passing nullptr returns to the real process.
 */
#include "uninstall/uninstall_host.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include "uninstall/stub_start.h"

namespace qx {
namespace {

class ProcessHost final : public UninstallHost {
public:
    std::string ProgramFile() override
    {
        // The application path converted to the local file-name encoding, as bytes.
        return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    }
    std::uint32_t ProcessId() override { return static_cast<std::uint32_t>(::getpid()); }
    bool StartStub(const std::string& path, int linkFd) override { return StartWithLink(path, linkFd) >= 0; }
};

UninstallHost* g_host = nullptr;

}  // namespace

UninstallHost& CurrentUninstallHost()
{
    static ProcessHost process;
    return g_host ? *g_host : process;
}

void SetUninstallHost(UninstallHost* host)
{
    g_host = host;
}

}  // namespace qx
