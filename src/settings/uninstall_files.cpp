/*
 * Decides what an uninstall deletes and writes out the uninstall program's file. PlanUninstall
 * starts from the program file's folder and adds the companion program and help file next to it.
 * When that folder ends in the installed layout's tail, it also adds the prefix's desktop entry
 * and icon. RemoveInstalledLinks handles that layout's bin links separately, and StubFileName
 * picks a free name in the temp folder, which WriteStubFile then creates only if nothing has it.
 */
#include "settings/uninstall_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qx {
namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow a link, so a link whose target is gone still counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether `path` is a symbolic link whose text is exactly `target` (the
// links the install makes); another link of that name is someone else's.
bool LinksTo(const std::string& path, const std::string& target)
{
    char text[4096];
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
    return n > 0 && std::string(text, static_cast<std::size_t>(n)) == target;
}

}  // namespace

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "/opt/x/prog" gives "/opt/x/"; a bare name without a slash gives "", and the plan's other
    // files are then looked for under the current folder.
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
        // The +1 keeps the slash that starts the tail: for "/usr/" followed by kProgramFolderTail
        // the folder has 17 characters and the tail 13, so the prefix is the first 5, "/usr/".
        const std::string prefix = plan.Folder.substr(0, plan.Folder.size() - tail.size() + 1);
        for (const char* shared : {kDesktopEntryPath, kIconPath}) {
            if (Exists(prefix + shared))
                plan.Files.push_back(prefix + shared);
        }
        // The links in <prefix>/bin/ are removed by Quorvix itself (see
        // RemoveInstalledLinks): the uninstall program deletes files only.
    }
    return plan;
}

void RemoveInstalledLinks(const std::string& programFile)
{
    const std::string folder = FolderOf(programFile);
    const std::string tail = std::string("/") + kProgramFolderTail;
    if (!EndsWith(folder, tail))
        return;
    const std::string prefix = folder.substr(0, folder.size() - tail.size() + 1);
    for (const char* name : {"quorvix", kFindProgramName}) {
        const std::string link = prefix + kBinFolder + name;
        // The link is removed only when its text is exactly "../" plus the program folder tail
        // plus the name, pointing from <prefix>/bin/ into the program folder; any other entry of
        // that name stays.
        if (LinksTo(link, std::string("../") + kProgramFolderTail + name))
            ::unlink(link.c_str());
    }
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
    // O_EXCL with O_NOFOLLOW makes the open fail when anything, a link included, already has the
    // name; mode 0700 lets only the owner read, write and run it.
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
    // close runs after a failed write as well, and its own failure also fails the whole write, so
    // the file is then unlinked.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

}  // namespace qx
