// Writes the result rows to standard output as entry lines, buffered.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "search/result_row.h"

namespace qx::cli {

class ResultWriter {
public:
    // `beforeWrite` runs right before bytes go out (the live status line
    // clears itself there when it shares the terminal).
    explicit ResultWriter(int fd, std::function<void()> beforeWrite = {});

    // Buffers the row's line. A row whose parity differs from the previous
    // row's opens a new group, so the previous group is complete: it is
    // written out first.
    void Append(const ResultRow& row);
    // Writes out what is buffered when a while has passed since the last
    // write, so that a finished group does not wait for the next one.
    void FlushIfStale();
    // Writes out everything buffered. False once any write has failed.
    bool Flush();

    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }  // errno of the failed write
    std::size_t RowCount() const { return rows_; }

private:
    int fd_;
    std::function<void()> beforeWrite_;
    std::string buffer_;
    int lastParity_ = -1;
    std::size_t rows_ = 0;
    int error_ = 0;
    std::chrono::steady_clock::time_point lastFlush_;
};

}  // namespace qx::cli
