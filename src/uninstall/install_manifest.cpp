/*
 * Reads the install manifest's line format into an InstallManifest, finds and checks the manifest
 * beside a program file, and hashes what a descriptor reads. FindInstallManifest reads the file,
 * parses it, then takes the prefix by matching the manifest's recorded own path against the folder
 * it was found in. Digests from Sha256OfDescriptor have the lower-case form IsSha256 demands.
 */
#include "uninstall/install_manifest.h"

#include "platform/bounded_file.h"
#include "platform/text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>

namespace qx {
namespace {

constexpr std::size_t kMaxManifestBytes = 1024 * 1024;

bool IsPlainRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.back() == '/')
        return false;
    std::size_t start = 0;
    // As the path neither starts nor ends with '/', the last part ends at path.size() and start
    // then passes it, ending the loop; "a/b" gives "a" and "b", while "a//b" gives an empty part
    // and fails.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

bool IsSha256(std::string_view hex)
{
    if (hex.size() != 64)
        return false;
    for (const char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// "WORD rest": the word, and the rest after one space.
std::string_view TakeWord(std::string_view& line)
{
    const std::size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    // Without a space the whole line is the word and nothing is left; only the first space splits,
    // so a path taken last may itself contain spaces.
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    return word;
}

std::optional<std::uint64_t> Decimal(std::string_view text)
{
    // Nineteen digits stay below 10^19, which is under 2^64 (about 1.8 × 10^19), so n cannot
    // overflow.
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::optional<InstallManifest> ParseInstallManifest(std::string_view text)
{
    InstallManifest manifest;
    const bool ok = ForEachLine(text, [&manifest](std::string_view line) {
        if (line.empty() || line.front() == '#')
            return true;
        const std::string_view word = TakeWord(line);
        if (word == "manifest") {
            // A second manifest line is refused rather than overriding the first.
            if (!manifest.Self.empty() || !IsPlainRelativePath(line))
                return false;
            manifest.Self = line;
        } else if (word == "file") {
            const std::optional<std::uint64_t> size = Decimal(TakeWord(line));
            const std::string_view hash = TakeWord(line);
            if (!size || !IsSha256(hash) || !IsPlainRelativePath(line))
                return false;
            manifest.Files.push_back({std::string(line), *size, std::string(hash)});
        } else if (word == "link") {
            if (!IsPlainRelativePath(line))
                return false;
            manifest.Links.emplace_back(line);
        } else if (word == "folder") {
            if (!IsPlainRelativePath(line))
                return false;
            manifest.Folders.emplace_back(line);
        } else {
            return false;
        }
        return true;
    });
    if (!ok)
        return std::nullopt;
    if (manifest.Self.empty())
        return std::nullopt;
    return manifest;
}

std::optional<InstalledCopy> FindInstallManifest(const std::string& programFile)
{
    const std::string folder = FolderOfPath(programFile);
    if (folder.empty())
        return std::nullopt;
    std::string bytes;
    if (ReadBoundedFile(folder + kManifestName, kMaxManifestBytes, bytes, /*followLink=*/false) != BoundedRead::Read)
        return std::nullopt;
    std::optional<InstallManifest> manifest = ParseInstallManifest(bytes);
    if (!manifest)
        return std::nullopt;
    // The manifest names its own place below the prefix; the folder it is
    // found in must end in that place, and what comes before is the prefix.
    const std::string selfFolder = FolderOfPath(manifest->Self);
    const std::string tail = selfFolder.empty() ? std::string() : selfFolder;
    // For example, folder "/opt/q/bin/" and Self "bin/install-manifest.txt" give tail "bin/",
    // which ends the folder, so the prefix is "/opt/q/". Needing one byte more than the tail keeps
    // the prefix non-empty, so back() below is valid.
    if (manifest->Self != selfFolder + kManifestName || folder.size() < tail.size() + 1 ||
        folder.compare(folder.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    InstalledCopy copy;
    copy.Prefix = folder.substr(0, folder.size() - tail.size());
    // The tail must start at a folder boundary: "/opt/qbin/" also ends in "bin/", but its prefix
    // "/opt/q" has no trailing slash and is refused.
    if (copy.Prefix.back() != '/')
        return std::nullopt;
    // The program's path below the prefix, such as "bin/quorvix", must be one of the listed files.
    const std::string program = programFile.substr(copy.Prefix.size());
    bool listsProgram = false;
    for (const ManifestFile& f : manifest->Files)
        listsProgram = listsProgram || f.Path == program;
    if (!listsProgram)
        return std::nullopt;
    copy.Manifest = std::move(*manifest);
    return copy;
}

std::string Sha256OfDescriptor(int fd)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried; any other error gives the empty string, which never
        // equals a 64-digit manifest hash.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer, n));
    }
    return hash.result().toHex().toStdString();
}

}  // namespace qx
