#include "cli/terminal_status.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <vector>

namespace qx::cli {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(150);

// One character of a multibyte text: its byte length and display width.
// Undecodable bytes and control characters are taken one byte at a time
// and shown as "?" (width 1) so that they cannot move the cursor.
struct Glyph {
    std::size_t Bytes;
    int Width;
    bool Printable;
};

std::vector<Glyph> Glyphs(std::string_view text)
{
    std::vector<Glyph> out;
    std::mbstate_t state{};
    std::size_t at = 0;
    while (at < text.size()) {
        wchar_t wc = 0;
        std::size_t n = std::mbrtowc(&wc, text.data() + at, text.size() - at, &state);
        if (n == 0 || n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            state = std::mbstate_t{};
            out.push_back({1, 1, false});
            ++at;
            continue;
        }
        int width = ::wcwidth(wc);
        if (width < 0)
            out.push_back({n, 1, false});
        else
            out.push_back({n, width, true});
        at += n;
    }
    return out;
}

void AppendGlyphs(std::string& out, std::string_view text, const std::vector<Glyph>& glyphs,
                  std::size_t first, int& columnsLeft)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (i >= first) {
            if (g.Width > columnsLeft)
                return;
            columnsLeft -= g.Width;
            if (g.Printable)
                out.append(text.substr(at, g.Bytes));
            else
                out += '?';
        }
        at += g.Bytes;
    }
}

int TotalWidth(const std::vector<Glyph>& glyphs, std::size_t first = 0)
{
    int width = 0;
    for (std::size_t i = first; i < glyphs.size(); ++i)
        width += glyphs[i].Width;
    return width;
}

}  // namespace

std::string FitStatusLine(std::string_view prefix, std::string_view path, int columns)
{
    const std::vector<Glyph> prefixGlyphs = Glyphs(prefix);
    const std::vector<Glyph> pathGlyphs = Glyphs(path);
    std::string out;
    int left = columns;
    AppendGlyphs(out, prefix, prefixGlyphs, 0, left);
    if (TotalWidth(pathGlyphs) <= left) {
        AppendGlyphs(out, path, pathGlyphs, 0, left);
        return out;
    }
    if (left <= 3)
        return out;
    left -= 3;
    std::size_t first = 0;
    while (first < pathGlyphs.size() && TotalWidth(pathGlyphs, first) > left)
        ++first;
    out += "...";
    AppendGlyphs(out, path, pathGlyphs, first, left);
    return out;
}

TerminalStatus::TerminalStatus(int fd) : fd_(fd), enabled_(::isatty(fd) == 1) {}

int TerminalStatus::Columns() const
{
    struct winsize size {};
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

bool TerminalStatus::Due() const
{
    return enabled_ && std::chrono::steady_clock::now() - lastDraw_ >= kRedrawEvery;
}

void TerminalStatus::Update(std::string_view prefix, std::string_view path)
{
    if (!enabled_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDraw_ < kRedrawEvery)
        return;
    lastDraw_ = now;
    // One column less than the width: writing into the last column makes
    // some terminals wrap, and the "\r" would then return to the wrong line.
    std::string line = "\r" + FitStatusLine(prefix, path, Columns() - 1) + "\x1b[K";
    Write(line);
    shown_ = true;
}

void TerminalStatus::Clear()
{
    if (!enabled_ || !shown_)
        return;
    Write("\r\x1b[K");
    shown_ = false;
}

void TerminalStatus::Write(const std::string& bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A status line that cannot be shown is not worth stopping for.
            enabled_ = false;
            return;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace qx::cli
