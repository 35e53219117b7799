// A file written from its start: created when missing, emptied when it
// exists. Errors are errno values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens `path` for writing, creating it (mode 0666 less the umask) or
    // truncating it. A FIFO without a reader fails (ENXIO) instead of
    // blocking the caller. 0 or an errno value.
    int Create(const std::string& path);
    // Writes all of `bytes`, going on after short writes; 0 or an errno
    // value. What was written before a failure stays in the file.
    int Write(std::string_view bytes);
    // Closes the file; 0 or the errno of a failure the close reports (data
    // that did not reach the file after all).
    int Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace qx

namespace qx {

// Writes all `size` bytes to `fd`, going on after short writes and
// interruptions; 0 or an errno value.
int WriteAll(int fd, const char* data, std::size_t size);

// Whether anything (file, folder, link, even a dangling one) has this path.
bool PathEntryExists(const std::string& path);

}  // namespace qx
