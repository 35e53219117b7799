// The one-line live status on a terminal's standard error.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace qx::cli {

// Fits `prefix` + `path` into `columns` display columns: the path loses its
// leading characters (replaced by "...") first, then the whole text is cut.
std::string FitStatusLine(std::string_view prefix, std::string_view path, int columns);

class TerminalStatus {
public:
    // Draws only when `fd` is a terminal; otherwise every call does nothing.
    explicit TerminalStatus(int fd);

    bool Enabled() const { return enabled_; }
    // Whether an update now would be drawn (spares building its text).
    bool Due() const;
    // Redraws with the new text, at most every few tenths of a second.
    void Update(std::string_view prefix, std::string_view path);
    // Removes the line from the terminal (it is drawn again on the next update).
    void Clear();

private:
    void Write(const std::string& bytes);
    int Columns() const;

    int fd_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace qx::cli
