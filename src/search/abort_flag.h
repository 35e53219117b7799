// The process-wide abort flag polled by every long loop.
#pragma once

#include <atomic>

namespace qx {

// Cleared when the window enters the busy state, set by Cancel (after
// confirmation), by the search run after its too-few-files message and by
// the move loop when it must stop. Nothing clears it when a run ends.
// Atomic because a signal handler (quorvix-find's Ctrl-C) and a read-ahead
// thread may look at it.
extern std::atomic<bool> AbortFlag;

}  // namespace qx
