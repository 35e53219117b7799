// Where the shortened path starts in each status text of a search, measured
// once per run with the status line's font.
#pragma once

#include <functional>
#include <string_view>

namespace qx {

struct StatusGeometry {
    int TabWidth = 0;
    int WalkPathOffset = 0;
    int CrcPathOffset = 0;
    int ComparePathOffset = 0;
};

// `width` measures a text in the status line's font; `tabWidth` is the
// distance between the status line's tab stops. Each offset is the x where
// the path begins: the prefix expanded to its next tab stop (two for the
// comparison), plus the "路径:" label in the walk's text.
StatusGeometry ComputeStatusGeometry(const std::function<int(std::string_view)>& width, int tabWidth);

}  // namespace qx
