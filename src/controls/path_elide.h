// Shortening a folder path in the middle, so that both its start and its
// last folders stay readable in a narrow column.
#pragma once

#include <QString>
#include <functional>

namespace qx {

// Width of a text in the caller's unit (pixels of the column's font).
using QTextMeasure = std::function<int(const QString&)>;

// The mark that stands for what was left out.
inline constexpr char16_t kElisionMark = u'\u2026';

// Returns `path` when it fits into `maxWidth`. Otherwise whole folders in
// the middle give way to the mark ("/home/u/…/photos/"), keeping as many
// folders at both ends as fit, the first and the last at least. When not even
// those fit, characters in the middle give way instead ("/ho…tos/"); the
// result is never wider than `maxWidth` unless the mark alone is.
QString ElidePathMiddle(const QString& path, const QTextMeasure& measure, int maxWidth);

}  // namespace qx
