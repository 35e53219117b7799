// Timing a search the way the window runs it, without a display: for
// bench/search-window.
#pragma once

#include <QString>

namespace qx {

class TForm1;

// Searches `folder` (with subfolders, size and CRC-32) through the Find
// button and prints on stdout: the time, the rows listed, the longest time
// the message loop waited, and, when `cancelAfterMs` >= 0, how long the run
// took to end after Cancel was confirmed at that moment. Returns 0.
int RunSearchBench(TForm1& form, const QString& folder, int cancelAfterMs);

}  // namespace qx
