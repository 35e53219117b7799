// libFuzzer entry for the RTF reader and the link finder (scripts/fuzz-rtf).
// Besides crashes and sanitizer reports it checks that the document's text
// stays within a small multiple of the input, and that what the reader holds
// at its peak stays within 8 times the input plus its fixed tables (counted
// through the sanitizer's allocation hooks).
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "controls/link_finder.h"
#include "controls/rtf_reader.h"

namespace {

// What the reader holds whatever the input: its tables, at worst the state
// of 256 nested groups, and the C library's code page converters (at most
// four open at once).
constexpr std::size_t kFixedBytes = 192 * 1024;

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void OnMalloc(const volatile void*, std::size_t size)
{
    if (!g_counting)
        return;
    const std::size_t live = g_live += size;
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

void OnFree(const volatile void* p)
{
    if (g_counting && p)
        g_live -= std::min<std::size_t>(g_live.load(), __sanitizer_get_allocated_size(const_cast<const void*>(p)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    qx::RtfDocument doc = qx::ReadRichOrPlainText(bytes);
    g_counting = false;
    if (g_peak > size * 8 + kFixedBytes) {
        std::fprintf(stderr, "peak %zu bytes for %zu bytes of input\n", g_peak.load(), size);
        std::abort();
    }
    std::size_t text = 0;
    for (const qx::RtfDocument::Paragraph& p : doc.Paragraphs()) {
        const std::string t = p.Text();
        text += t.size();
        std::u16string wide(t.begin(), t.end());  // byte-wise is enough to drive the finder
        for (const qx::TextRange& r : qx::FindLinks(wide))
            if (r.Start + r.Length > wide.size())
                std::abort();
    }
    if (text > size * 4 + 16)
        std::abort();
    return 0;
}
