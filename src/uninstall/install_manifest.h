// The install manifest: the list the install step writes into the program
// folder of every file it put in place (path relative to the prefix, size,
// SHA-256) and of the folders it created. An uninstall removes exactly these
// and nothing else; a program without a manifest beside it was not installed
// by its own install step and does not uninstall itself. Shared by Quorvix
// and the uninstall program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

inline constexpr const char* kManifestName = "install-manifest.txt";

struct ManifestFile {
    std::string Path;  // relative to the prefix
    std::uint64_t Size = 0;
    std::string Sha256;  // 64 lower-case hexadecimal digits
    bool operator==(const ManifestFile&) const = default;
};

struct InstallManifest {
    std::string Self;  // the manifest's own path relative to the prefix
    std::vector<ManifestFile> Files;
    std::vector<std::string> Links;    // symbolic links the install made, relative to the prefix
    std::vector<std::string> Folders;  // created by the install, relative to the prefix
};

// Lines: "manifest PATH", "file SIZE SHA256 PATH", "link PATH", "folder PATH"; "#"
// comments and empty lines. Null when a line cannot be understood or a
// path is not a plain relative path (no "..", ".", empty parts or leading
// "/"), or the manifest line is missing.
std::optional<InstallManifest> ParseInstallManifest(std::string_view text);

// A program as its install step left it: the prefix (ending in "/") and the
// manifest read from the program's folder.
struct InstalledCopy {
    std::string Prefix;
    InstallManifest Manifest;
    std::string ManifestPath() const { return Prefix + Manifest.Self; }
};

// The manifest beside `programFile`, when there is a valid one that lies in
// the program's folder and lists the program file itself; null otherwise
// (a build tree, a package manager's copy, a damaged manifest). The file is
// read only when it is a regular file of at most 1 MiB.
std::optional<InstalledCopy> FindInstallManifest(const std::string& programFile);

// The SHA-256 of what `fd` reads from its current position to the end, in
// lower-case hexadecimal; empty when reading fails.
std::string Sha256OfDescriptor(int fd);

}  // namespace qx
