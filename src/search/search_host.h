// What the engine needs from whoever drives it (the window or quorvix-find):
// somewhere to show status and progress, the message-loop step, and the
// result list to append rows to. Every call has a do-nothing default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "search/result_row.h"

namespace qx {

enum class Animation { None, FindFolder, FindFile, DeleteFile, CopyFiles };

// Which status text a shortened path goes into; the window subtracts the
// matching offset of the status-line geometry from the label width.
enum class PathSlot { Walk, Crc, Compare };

// The comparison's progress in ten-thousandths: the reference files passed
// (`position` of `maximum`) and the content read ahead (`done` of `total`),
// each reference file counted as much as reading a few kilobytes. Without
// reading ahead (`total` 0) it is the references alone.
inline int CombinedProgress(int position, int maximum, std::uint64_t done, std::uint64_t total)
{
    constexpr std::uint64_t kReferenceCost = 4 * 1024;
    const std::uint64_t whole = std::uint64_t(maximum > 0 ? maximum : 0) * kReferenceCost + total;
    if (whole == 0)
        return 10000;
    const std::uint64_t part = std::uint64_t(position > 0 ? position : 0) * kReferenceCost + (done < total ? done : total);
    return static_cast<int>((part >= whole ? whole : part) * 10000 / whole);
}

class SearchHost {
public:
    virtual ~SearchHost() = default;

    virtual void SetStatus(std::string_view /*text*/) {}
    // The path shortened (MinimizeName) to the room its status text leaves.
    virtual std::string FitPath(std::string_view path, PathSlot /*slot*/) { return std::string(path); }
    virtual void SetPercentText(std::string_view /*text*/) {}
    virtual void SetProgress(int /*position*/, int /*maximum*/) {}
    // While the comparison reads content ahead on other threads: how much
    // of that reading is done, in bytes plus a fixed cost per file opened
    // (see CombinedProgress). Called after each reference file and over and
    // over while the comparison waits for the reading.
    virtual void ReadAheadProgress(std::uint64_t /*done*/, std::uint64_t /*total*/) {}
    // The walk has collected this many files so far.
    virtual void FilesFound(std::size_t /*count*/) {}
    virtual void SetAnimation(Animation /*clip*/) {}
    // One step of the message loop; the host throttles it (at most every ~15 ms).
    virtual void ProcessMessages() {}
    // Called over and over while the comparison waits for files that other
    // threads are reading: the window keeps its message loop going, so that
    // it repaints and Cancel works. Not a step of the comparison itself.
    virtual void WhileWaiting() {}
    // A result row found by the comparison.
    virtual void AppendRow(ResultRow&& /*row*/) {}
    // Whether the comparison should take a message-loop step before each
    // sample and checksum it reads. A host with no message loop to keep
    // going says no, and the comparison can then group whole runs at once.
    virtual bool StepBeforeEachRead() const { return true; }
};

}  // namespace qx
