/*
 * Buffers each result row's entry line and writes the buffer to one file descriptor: a change of
 * parity writes out the finished group first, 64 KiB of text writes early, and FlushIfStale writes
 * what is waiting 200 ms after the last write. The first failed write keeps its errno, and every
 * later flush drops its buffer.
 */
#include "cli/result_writer.h"

#include <unistd.h>

#include <cerrno>

#include "results/entry_line.h"

namespace qx::cli {

namespace {

// A large group is written in pieces of this size rather than held whole.
constexpr std::size_t kFlushBytes = 64 * 1024;
constexpr auto kStaleAfter = std::chrono::milliseconds(200);

}  // namespace

ResultWriter::ResultWriter(int fd, std::function<void()> beforeWrite)
    : fd_(fd), beforeWrite_(std::move(beforeWrite)), lastFlush_(std::chrono::steady_clock::now())
{
    buffer_.reserve(kFlushBytes + 4096);
}

void ResultWriter::Append(const ResultRow& row)
{
    // lastParity_ starts at -1, so the first row never triggers a flush.
    if (lastParity_ >= 0 && row.Parity != lastParity_)
        Flush();
    lastParity_ = row.Parity;
    AppendEntryLine(buffer_, row);
    ++rows_;
    if (buffer_.size() >= kFlushBytes)
        Flush();
}

void ResultWriter::FlushIfStale()
{
    if (buffer_.empty())
        return;
    if (std::chrono::steady_clock::now() - lastFlush_ >= kStaleAfter)
        Flush();
}

bool ResultWriter::Flush()
{
    // After a failure, buffered rows are discarded rather than written, and the call keeps
    // returning false.
    if (error_ != 0) {
        buffer_.clear();
        return false;
    }
    if (buffer_.empty())
        return true;
    if (beforeWrite_)
        beforeWrite_();
    const char* data = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            // An interrupted write is retried with the same remaining bytes.
            if (errno == EINTR)
                continue;
            error_ = errno;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    buffer_.clear();
    lastFlush_ = std::chrono::steady_clock::now();
    return error_ == 0;
}

}  // namespace qx::cli
