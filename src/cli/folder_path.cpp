#include "cli/folder_path.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/path_text.h"

namespace qx::cli {

// Lexical, not realpath(): the folder checks compare texts, and one folder
// must not slip past them under two spellings ("a/./b" and "a//b/"), but the
// user's own spelling of the path is what the result lines should show, and
// a symbolic link given as a folder is a legitimate way to name it (the walk
// itself never follows links below it). Resolving links would replace that
// spelling with the target's.
std::string NormaliseFolder(const std::string& path, const std::string& workingFolder)
{
    return LexicallyAbsolute(path, workingFolder);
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
