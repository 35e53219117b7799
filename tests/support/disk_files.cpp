/*
 * Answers tests' questions about files on disk with lstat, stat and stream reads, so the existence
 * and type checks never follow a link. RewriteKeepingTimes overwrites bytes in place and then puts
 * back the access and modification times taken before the write. RowForFile fills a result row
 * from lstat of the file and stat of its folder.
 */
#include "support/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/file_identity.h"

namespace qx::test {

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsRegular(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Content(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.push_back(e->d_name);
        ::closedir(d);
    }
    // readdir order depends on the filesystem, so sorting makes lists comparable; a folder that
    // cannot be opened gives an empty list.
    std::sort(out.begin(), out.end());
    return out;
}

bool RewriteKeepingTimes(const std::string& path, const std::string& content)
{
    struct stat before;
    if (::stat(path.c_str(), &before) != 0)
        return false;
    {
        // Opening with in|out does not truncate, so bytes past the new content stay and the size
        // is unchanged.
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out)
            return false;
    }
    // Runs after the stream closed at the end of the block above, so later writes cannot move the
    // times again.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

ResultRow RowForFile(const std::string& path, std::uint8_t parity, bool checked)
{
    ResultRow row;
    const auto slash = path.rfind('/');
    // Without a slash, npos + 1 wraps to 0: Folder is empty and Name is the whole path; "/a/b.txt"
    // gives "/a/" and "b.txt".
    row.Folder = path.substr(0, slash + 1);
    row.Name = path.substr(slash + 1);
    // Zero-initialised, so a failed lstat leaves zeros in the identity fields.
    struct stat st{};
    ::lstat(path.c_str(), &st);
    row.Size = st.st_size;
    row.Dev = st.st_dev;
    row.Ino = st.st_ino;
    row.MtimeNs = MtimeNsOf(st);
    struct stat folder{};
    ::stat(row.Folder.c_str(), &folder);
    row.FolderDev = folder.st_dev;
    row.FolderIno = folder.st_ino;
    row.Parity = parity;
    row.Checked = checked;
    return row;
}

}  // namespace qx::test
