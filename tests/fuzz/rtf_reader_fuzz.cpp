// libFuzzer entry for the RTF reader and the link finder (scripts/fuzz-rtf).
// Besides crashes and sanitizer reports it checks that the document's text
// stays within a small multiple of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "controls/link_finder.h"
#include "controls/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qx::RtfDocument doc = qx::ReadRichOrPlainText(bytes);
    std::size_t text = 0;
    for (const qx::RtfParagraph& p : doc.Paragraphs) {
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
