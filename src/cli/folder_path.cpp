#include "cli/folder_path.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace qx::cli {

// Lexical, not realpath(): the folder checks compare texts, and one folder
// must not slip past them under two spellings ("a/./b" and "a//b/"), but the
// user's own spelling of the path is what the result lines should show, and
// a symbolic link given as a folder is a legitimate way to name it (the walk
// itself never follows links below it). Resolving links would replace that
// spelling with the target's.
std::string NormaliseFolder(const std::string& path, const std::string& workingFolder)
{
    const std::string full = !path.empty() && path[0] == '/' ? path : workingFolder + "/" + path;
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= full.size()) {
        std::size_t slash = full.find('/', at);
        if (slash == std::string::npos)
            slash = full.size();
        std::string part = full.substr(at, slash - at);
        at = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    if (parts.empty())
        return "/";
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out;
}

std::optional<std::string> WorkingFolder()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

}  // namespace qx::cli
