// The four row images of the result list: a small sheet of paper with a
// folded corner, in the shade of the row's group, crossed out when checked.
#pragma once

#include <QPixmap>

namespace qx {

inline constexpr int kStateImageWidth = 12;
inline constexpr int kStateImageHeight = 15;
inline constexpr int kStateImageCount = 4;

// Image `index` (0 to 3 = parity * 2 + checked): 0 mid-grey sheet, 1 the
// same crossed out, 2 near-white sheet, 3 the same crossed out. The top
// right corner (behind the fold) is transparent.
const QPixmap& StateImage(int index);

}  // namespace qx
