#include "stub/stub_actions.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/errno_map.h"
#include "platform/format_text.h"

namespace qx::stub {

std::uint32_t ParseLinkNumber(const char* argument)
{
    if (!argument || !*argument)
        return 0;
    std::uint64_t n = 0;
    for (const char* p = argument; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        n = n * 10 + static_cast<std::uint64_t>(*p - '0');
        if (n > UINT32_MAX)
            return 0;
    }
    return static_cast<std::uint32_t>(n);
}

std::string DeleteRecordFile(const std::string& path)
{
    struct stat st;
    int err = 0;
    if (::lstat(path.c_str(), &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = EPERM;  // folders, links, devices: not ours to delete
    else if (::unlink(path.c_str()) != 0)
        err = errno;
    if (err == 0)
        return {};
    return kLogLineStart + FormatText(Tr("Quorvix", kFmtCouldNotRemove), path.c_str(), static_cast<int>(ErrnoToCode(err)));
}

std::string RemoveRecordFolder(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::rmdir(path.c_str()) == 0)
        return {};
    return kLogLineStart + FormatText(Tr("Quorvix", kFmtFolderKept), path.c_str());
}

int OpenProcessForWaiting(std::uint32_t pid)
{
#ifdef SYS_pidfd_open
    if (pid == 0 || pid > INT_MAX)
        return -1;
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    (void)pid;
    return -1;
#endif
}

bool ProcessStillThere(std::uint32_t pid)
{
    if (pid == 0 || pid > INT_MAX)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string OwnFile()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

void RemoveOwnFile(const std::string& path)
{
    struct stat self, file;
    if (path.empty() || ::stat("/proc/self/exe", &self) != 0 || ::lstat(path.c_str(), &file) != 0)
        return;
    if (S_ISREG(file.st_mode) && file.st_dev == self.st_dev && file.st_ino == self.st_ino)
        ::unlink(path.c_str());
}

}  // namespace qx::stub
