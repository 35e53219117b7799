// Names on Linux may hold line breaks and other control characters, which
// would break a one-line field (a list row, the status line) into several
// lines or stretch it. Shown texts replace them; the data keeps the bytes.
#pragma once

#include <QString>

namespace qx {

// The character shown in place of a control character.
inline constexpr char16_t kControlStandIn = u'?';

// `text` with every control character (C0, DEL, C1, and the Unicode line and
// paragraph separators) replaced by kControlStandIn. With `keepTabs` a tab
// stays a tab, for texts that lay themselves out at tab stops.
QString OneLineText(const QString& text, bool keepTabs = false);

}  // namespace qx
