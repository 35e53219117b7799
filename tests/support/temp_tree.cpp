/*
 * Gives each TempTree its own folder under TMPDIR (or /tmp) and removes it with everything inside
 * when the object goes. Dir, File and SetMtime build full paths from the root. DeepDir, FileIn and
 * the teardown instead step through directory descriptors one name at a time with the *at calls,
 * so trees deeper than the system's path limit can be built, written and removed. OpenDown walks
 * from the root to such a folder for DeepDir and FileIn.
 */
#include "support/temp_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace qx::test {

TempTree::TempTree()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; mkdtemp replaces the XXXXXX in the buffer itself, hence
    // pattern.data().
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvix-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    // The trailing '/' matters: OpenDown starts reading levels at root_.size().
    root_ = pattern + "/";
}

namespace {

// Removes everything inside the folder `dir` relative to it, so that trees
// deeper than any path the system takes go too. Read-only folders that
// tests leave behind are made writable first.
void EmptyFolderAt(int dir)
{
    // dup because closedir closes the descriptor it was given, while the caller still owns and
    // closes dir.
    DIR* stream = ::fdopendir(::dup(dir));
    if (!stream)
        return;
    // Names are gathered first and removed only after the stream is closed, so the folder is not
    // changed while it is being read.
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(stream)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(stream);
    for (const std::string& name : names) {
        struct stat st;
        // With AT_SYMLINK_NOFOLLOW a link to a folder is not seen as a folder, so the link itself
        // is unlinked and its target is left alone.
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            ::fchmodat(dir, name.c_str(), 0755, 0);
            // The folder was made 0755 first so it can be read and emptied; O_NOFOLLOW refuses a
            // name that has become a link.
            const int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                EmptyFolderAt(sub);
                ::close(sub);
            }
            ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(dir, name.c_str(), 0);
        }
    }
}

}  // namespace

// The root is made writable first; if anything still remains, rmdir fails and its result is
// ignored.
TempTree::~TempTree()
{
    ::chmod(root_.c_str(), 0755);
    const int dir = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        EmptyFolderAt(dir);
        ::close(dir);
    }
    ::rmdir(root_.c_str());
}

namespace {

// The folder `folder` (a full path below `root`, of any length), opened a
// level at a time from the root; -1 when it cannot be reached.
int OpenDown(const std::string& root, const std::string& folder)
{
    int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Each pass opens one component. Root "/t/" with folder "/t/a/b/": pos 3 gives "a", pos 5
    // gives "b", then pos 7 ends the loop; a failed open sets dir to -1, which also ends it.
    for (std::size_t pos = root.size(); dir >= 0 && pos < folder.size();) {
        std::size_t slash = folder.find('/', pos);
        if (slash == std::string::npos)
            slash = folder.size();
        const std::string level = folder.substr(pos, slash - pos);
        // An empty level from "//" keeps the same folder through dup, so closing dir stays
        // balanced.
        const int next = level.empty() ? ::dup(dir) : ::openat(dir, level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(dir);
        dir = next;
        pos = slash + 1;
    }
    return dir;
}

}  // namespace

std::string TempTree::DeepDir(const std::string& relative, const std::string& name, int levels)
{
    std::string path = root_ + relative;
    // The '/' is needed for OpenDown's level split and for appending names below.
    if (path.back() != '/')
        path += '/';
    int dir = OpenDown(root_, path);
    if (dir < 0)
        throw std::runtime_error("cannot open " + relative);
    for (int level = 0; level < levels; ++level) {
        // EEXIST is accepted, so a repeated call walks the levels that already exist.
        if (::mkdirat(dir, name.c_str(), 0755) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot make a level of " + relative);
        const int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(dir);
        if (next < 0)
            throw std::runtime_error("cannot enter a level of " + relative);
        dir = next;
        // The returned path may exceed the system limit, so only descriptor-based helpers such as
        // FileIn can use it.
        path += name + "/";
    }
    ::close(dir);
    return path;
}

std::string TempTree::FileIn(const std::string& folder, const std::string& name, const std::string& content)
{
    const int dir = OpenDown(root_, folder);
    if (dir < 0)
        throw std::runtime_error("cannot reach a folder for " + name);
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(dir);
    // A short write counts as failure, just like an open that failed.
    if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
        throw std::runtime_error("cannot write " + name);
    ::close(fd);
    // Assumes folder ends in '/', as DeepDir and Dir return it.
    return folder + name;
}

std::string TempTree::Dir(const std::string& relative)
{
    std::string path = root_ + relative;
    // Existing folders are fine; a failure throws std::filesystem::filesystem_error.
    std::filesystem::create_directories(path);
    if (path.back() != '/')
        path += '/';
    return path;
}

std::string TempTree::File(const std::string& relative, const std::string& content)
{
    std::string path = root_ + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

void TempTree::SetMtime(const std::string& relative, std::int64_t seconds)
{
    std::string path = root_ + relative;
    // Access and modification times both get the same whole seconds; a failure of utimes is
    // ignored.
    struct timeval tv[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ::utimes(path.c_str(), tv);
}

}  // namespace qx::test
