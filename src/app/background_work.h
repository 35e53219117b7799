// Work that only reads the window's data, done on another thread while the
// window's message loop keeps running: the window repaints and answers the
// desktop, but keyboard and mouse input waits until the work is done, so
// nothing can change the data under it.
#pragma once

#include <functional>

namespace qx {

// Runs `work` on a thread of its own and returns when it is done; an
// exception it throws is thrown again here.
void RunBesideTheWindow(const std::function<void()>& work);

}  // namespace qx
