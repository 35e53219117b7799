// What the engine needs from whoever drives it (the window or quorvix-find):
// somewhere to show status and progress, the message-loop step, and the
// result list to append rows to. Every call has a do-nothing default.
#pragma once

#include <string>
#include <string_view>

#include "search/result_row.h"

namespace qx {

enum class Animation { None, FindFolder, FindFile, DeleteFile, CopyFiles };

// Which status text a shortened path goes into; the window subtracts the
// matching offset of the status-line geometry from the label width.
enum class PathSlot { Walk, Crc, Compare };

class SearchHost {
public:
    virtual ~SearchHost() = default;

    virtual void SetStatus(std::string_view /*text*/) {}
    // The path shortened (MinimizeName) to the room its status text leaves.
    virtual std::string FitPath(std::string_view path, PathSlot /*slot*/) { return std::string(path); }
    virtual void SetPercentText(std::string_view /*text*/) {}
    virtual void SetProgress(int /*position*/, int /*maximum*/) {}
    virtual void SetAnimation(Animation /*clip*/) {}
    // One step of the message loop; the host throttles it (at most every ~15 ms).
    virtual void ProcessMessages() {}
    // Called over and over while the comparison waits for files that other
    // threads are reading: the window keeps its message loop going, so that
    // it repaints and Cancel works. Not a step of the comparison itself.
    virtual void WhileWaiting() {}
    // A result row found by the comparison.
    virtual void AppendRow(ResultRow&& /*row*/) {}
};

}  // namespace qx
