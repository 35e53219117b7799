#include "uninstall/stub_start.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/temp_folder.h"

extern char** environ;

namespace qx {
namespace {

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

bool MountedNoExec(const std::string& folder)
{
    struct statvfs vfs;
    if (::statvfs(folder.c_str(), &vfs) != 0)
        return true;
    return (vfs.f_flag & ST_NOEXEC) != 0;
}

std::vector<std::string> StubFolders()
{
    std::vector<std::string> candidates{TempFolder()};
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        candidates.push_back(WithSlash(runtime));
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        candidates.push_back(WithSlash(cache));
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        candidates.push_back(WithSlash(home) + ".cache/");
    std::vector<std::string> folders;
    for (const std::string& folder : candidates) {
        if (IsFolder(folder) && !MountedNoExec(folder))
            folders.push_back(folder);
    }
    return folders;
}

pid_t StartWithLink(const std::string& path, int linkFd, int outputFd)
{
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    // The output first: the link's dup2 may take its number. Duplicating a
    // descriptor onto itself clears its close-on-exec flag.
    if (outputFd >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, linkFd, kStubLinkDescriptor);
    const std::string argument = std::to_string(kStubLinkDescriptor);
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    // A session of its own: a Ctrl-C meant for the window's terminal does
    // not stop the uninstall half way.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return -1;
    // Collected when it ends, so it never lingers as a zombie while the
    // window runs; once the window has ended, the system collects it.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

}  // namespace qx
