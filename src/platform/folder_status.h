// What the file system says about a folder the user named: whether it is
// one, which folder it is, and the path it has with every link resolved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qx {

// Whether `path` is an existing directory (following links, as the folder
// list names folders the user chose).
bool IsExistingDirectory(const std::string& path);

// The device and inode of what `path` leads to (following links): two
// paths with the same identity name the same file or folder.
struct FileIdentity {
    std::uint64_t Dev = 0;
    std::uint64_t Ino = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);

// `path` absolute, with every symbolic link, "." and ".." resolved; nothing
// when some part of it cannot be resolved.
std::optional<std::string> ResolvedPath(const std::string& path);

}  // namespace qx
