#include "uninstall/uninstall_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qx {
namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

UninstallPlan PlanUninstall(const std::string& programFile, std::uint32_t processId)
{
    UninstallPlan plan;
    plan.ProcessId = processId;
    plan.Folder = FolderOf(programFile);
    plan.Files.push_back(programFile);
    for (const char* name : {kFindProgramName, kHelpFileName}) {
        const std::string path = plan.Folder + name;
        if (Exists(path))
            plan.Files.push_back(path);
    }
    // "/lib/quorvix/" at the end: the prefix is what comes before it.
    const std::string tail = std::string("/") + kProgramFolderTail;
    if (EndsWith(plan.Folder, tail)) {
        const std::string prefix = plan.Folder.substr(0, plan.Folder.size() - tail.size() + 1);
        for (const char* shared : {kDesktopEntryPath, kIconPath}) {
            if (Exists(prefix + shared))
                plan.Files.push_back(prefix + shared);
        }
    }
    return plan;
}

std::string StubFileName(const std::string& tempFolder)
{
    std::string path = tempFolder + "QXuninst";
    while (Exists(path))
        path += 'x';
    return path;
}

bool WriteStubFile(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

}  // namespace qx
