// The RTF reader's memory: the peak of what it holds while it reads, at
// most 8 times the input plus 4 KiB for the document's fixed parts (on a
// 167-byte file those alone come near 8 times, and vary by a few dozen bytes
// with the C library's allocation sizes), for the fuzz corpus, the help document, a 6 MB
// document with tab stops in every paragraph, a 1 MB plain text, and texts
// built to cost the most per byte. Allocations of this test program are
// counted by its own operator new; under AddressSanitizer, whose allocator
// keeps its own books, the fuzz target measures instead and this test is
// skipped.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "controls/rtf_reader.h"

#if defined(__SANITIZE_ADDRESS__)
#define QX_COUNTING_NEW 0
#else
#define QX_COUNTING_NEW 1
#endif

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

#if QX_COUNTING_NEW
void* Counted(void* p)
{
    if (!p)
        throw std::bad_alloc();
    const std::size_t live = g_live += malloc_usable_size(p);
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Uncounted(void* p) noexcept
{
    if (p) {
        g_live -= malloc_usable_size(p);
        std::free(p);
    }
}
#endif

}  // namespace

#if QX_COUNTING_NEW
void* operator new(std::size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return Counted(std::malloc(n ? n : 1)); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }
#endif

namespace qx {
namespace {

// Bytes held at the peak of reading `bytes`, the document that comes out
// included.
std::size_t PeakOfReading(const std::string& bytes)
{
    const std::size_t before = g_live.load();
    g_peak = before;
    {
        const RtfDocument doc = ReadRichOrPlainText(bytes);
        EXPECT_FALSE(doc.Text.empty() && !bytes.empty() && bytes.find_first_not_of("{}\\rtf1 ") != std::string::npos);
    }
    return g_peak.load() - before;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Repeat(const std::string& piece, std::size_t size)
{
    std::string out;
    out.reserve(size + piece.size());
    while (out.size() < size)
        out += piece;
    return out;
}

TEST(RtfMemory, AtMostEightTimesTheInput)
{
    if (!QX_COUNTING_NEW)
        GTEST_SKIP() << "allocations are counted only without AddressSanitizer";
    struct Case {
        std::string Name;
        std::string Bytes;
    };
    std::vector<Case> cases;
    for (const auto& e : std::filesystem::directory_iterator(QUORVIX_SOURCE_DIR "/tests/fuzz/rtf_corpus"))
        cases.push_back({e.path().filename().string(), FileBytes(e.path().string())});
    cases.push_back({"built-in help", FileBytes(QUORVIX_SOURCE_DIR "/src/app/resources/qx-help.rtf")});
    const std::string paragraph =
        "\\pard\\li360\\fi-360\\tx360\\tx720\\tx1440\\tx2160\\tx2880\\tx3600\\tx4320\\tx5040 {\\b Step}\\tab "
        "Choose the folders to search, see {\\field{\\*\\fldinst{HYPERLINK \"https://www.example.org/\"}}"
        "{\\fldrslt{\\ul site}}} or mail support@example.org.\\par\n";
    cases.push_back({"6 MB document", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}" +
                                          Repeat(paragraph, 6u << 20) + "}"});
    cases.push_back({"1 MB plain text",
                     Repeat("A line of plain text with a link https://www.example.org/page and more.\n", 1u << 20)});
    // Texts built to cost the most per byte of input.
    cases.push_back({"empty paragraphs", "{\\rtf1 " + Repeat("\\par", 1u << 20) + "}"});
    cases.push_back({"empty lines", Repeat("\n", 1u << 20)});
    cases.push_back({"one-character lines", Repeat("a\n", 1u << 20)});
    cases.push_back({"alternating bold", "{\\rtf1 " + Repeat("\\b x\\b0 y", 1u << 20) + "}"});
    cases.push_back({"bytes above 0x7F", "{\\rtf1 " + Repeat("\x80", 1u << 20) + "}"});
    cases.push_back({"Windows-1252 plain text", Repeat("\x80\xff", 1u << 20)});
    cases.push_back({"changing tab stops", "{\\rtf1 " + Repeat("\\tx1\\par\\pard", 1u << 20) + "}"});
    constexpr std::size_t kFixedBytes = 4096;
    for (const Case& c : cases) {
        const std::size_t peak = PeakOfReading(c.Bytes);
        EXPECT_LE(peak, 8 * c.Bytes.size() + kFixedBytes) << c.Name << ": " << peak << " bytes for " << c.Bytes.size();
        std::printf("%-26s %9zu bytes in, peak %5.2f times that\n", c.Name.c_str(), c.Bytes.size(),
                    double(peak) / double(c.Bytes.size()));
    }
}

}  // namespace
}  // namespace qx
