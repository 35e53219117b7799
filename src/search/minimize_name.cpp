#include "search/minimize_name.h"

namespace qx {

std::string MinimizeName(std::string_view path, const TextMeasure& measure, int maxWidth)
{
    std::string result(path);
    const std::size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string_view::npos)
        return result;  // a bare name: nothing to drop
    const std::string_view name = path.substr(lastSlash + 1);

    // The folder part as three pieces: the root "/", whether the "..." marker
    // stands for dropped folders, and the folders still shown (each ending in
    // '/'). Keeping the marker apart means a real folder whose name begins
    // with a dot is dropped like any other, never mistaken for the marker.
    bool root = path.front() == '/';
    bool marker = false;
    std::string_view rest = path.substr(root ? 1 : 0, lastSlash + 1 - (root ? 1 : 0));

    auto compose = [&] {
        std::string text;
        text.reserve(path.size() + 4);
        if (root)
            text += '/';
        if (marker)
            text += ".../";
        text += rest;
        text += name;
        return text;
    };

    while ((root || marker || !rest.empty()) && measure(result) > maxWidth) {
        if (!rest.empty()) {
            // Replace the first shown folder by "...".
            rest.remove_prefix(rest.find('/') + 1);
            marker = true;
        } else if (root && marker) {
            // "/.../name" -> ".../name"
            root = false;
        } else {
            // ".../name" -> "name"; a lone "/" goes too.
            root = false;
            marker = false;
        }
        result = compose();
    }
    return result;
}

}  // namespace qx
