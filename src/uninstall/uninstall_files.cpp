/*
 * Turns an installed copy's manifest into the ordered list of paths the uninstall program removes,
 * picks a stub file name that nothing occupies yet, and writes the stub there without touching
 * anything that already exists. The functions share no state; a caller would typically take a
 * folder from StubFolders, name the file with StubFileName, then write it with WriteStubFile.
 */
#include "uninstall/uninstall_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qx {
namespace {

// lstat does not follow links, so a dangling symbolic link still counts as a taken name.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Keeps everything up to and including the last slash: "/opt/q/bin/qx" gives "/opt/q/bin/",
    // and a path with no slash gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

UninstallPlan PlanUninstall(const InstalledCopy& installed, std::uint32_t processId)
{
    UninstallPlan plan;
    plan.ProcessId = processId;
    for (const ManifestFile& file : installed.Manifest.Files)
        plan.Files.push_back(installed.Prefix + file.Path);
    for (const std::string& link : installed.Manifest.Links)
        plan.Files.push_back(installed.Prefix + link);
    plan.Files.push_back(installed.ManifestPath());
    std::vector<std::string> folders = installed.Manifest.Folders;
    // A folder can only go once the folders inside it have gone.
    std::stable_sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
        // Depth is the count of '/', so "a/b" (1) sorts before "a" (0); the stable sort keeps
        // manifest order among folders of equal depth.
        return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
    });
    for (const std::string& folder : folders)
        plan.Folders.push_back(installed.Prefix + folder + '/');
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
    // O_EXCL together with O_NOFOLLOW makes the open fail if any entry, a symbolic link included,
    // is already at the path; the file gets mode 0700.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 counts as failure, so the loop cannot spin without progress.
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    // A failing close also fails the whole write and removes the file.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

}  // namespace qx
