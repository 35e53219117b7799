// Timing a search the way the window runs it, without a display: for
// bench/search-window.
#pragma once

#include <QString>

namespace qx {

class TForm1;

struct SearchBenchOptions {
    QString Folder;
    int CancelAfterMs = -1;  // >= 0: press Cancel (confirmed) then
    bool DetailedStatus = true;
};

// Searches the folder (with subfolders, size and CRC-32) through the Find
// button and prints on stdout: the time, the rows listed, the longest time
// the message loop waited, and, when cancelling, how long the run took to
// end after Cancel was confirmed. Returns 0.
int RunSearchBench(TForm1& form, const SearchBenchOptions& options);

}  // namespace qx
