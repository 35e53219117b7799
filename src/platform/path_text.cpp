/*
 * Makes paths absolute and checks their form as pure text, splitting on '/' into a stack of parts
 * without touching the file system.
 */
#include "platform/path_text.h"

#include <vector>

namespace qx {

std::string LexicallyAbsolute(const std::string& path, const std::string& base)
{
    const std::string full = !path.empty() && path[0] == '/' ? path : base + "/" + path;
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The bound includes full.size() so a last part without a trailing slash is still taken: base
    // "/a/b" with path "../c//./d" gives parts a, c, d and returns "/a/c/d".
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

bool PassesPathFormTest(std::string_view path)
{
    return path.size() >= 2 && path[0] == '/' && path[1] != '/';
}

}  // namespace qx
