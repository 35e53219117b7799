/*
 * Parses RTF bytes into an RtfDocument: one UTF-8 text with paragraph-end markers, character
 * formats attached through spans that start at text offsets, and paragraph formats attached
 * through spans that start at paragraph numbers. Reader walks the input once and keeps a
 * GroupState for each open brace on a bounded stack. Control words either open a destination (font
 * table, colour table, field parts or skipped groups) or change the current state, and plain bytes
 * are routed by the current destination. Text bytes wait in pending_ and are decoded in the
 * current font's code page when the format changes, a paragraph ends or enough bytes have
 * gathered. Paragraphs cuts the text back into paragraphs and runs, and ReadPlainText builds the
 * same structure from plain text.
 */
#include "controls/rtf_reader.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/hex_digit.h"

namespace qx {

namespace {

// Groups deeper than this are still matched brace for brace, but share the
// state of the deepest kept level: the state stack stays small.
constexpr std::size_t kMaxDepth = 256;
// Longer control words are read to their end but match nothing.
constexpr std::size_t kMaxWordLength = 32;
// Parameters saturate here; further digits are read and dropped.
constexpr long kMaxParameter = 1'000'000'000;
// Further bytes of a font name are dropped.
constexpr std::size_t kMaxFontName = 256;
// Further bytes of a field instruction are dropped; the target is read from what was kept.
constexpr std::size_t kMaxFieldInstruction = 2048;
// Indents and spacing beyond 22 inches are damaged values.
constexpr int kMaxTwips = 31680;
// 3276 half points are 1638 points.
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxUnicodeSkip = 64;
// Further \tx stops in a paragraph are dropped.
constexpr std::size_t kMaxTabStops = 64;
// Colour table entries beyond this are never referred to by a real document.
constexpr std::size_t kMaxColours = 4096;
// Fields tracked at one time.
constexpr std::size_t kMaxOpenFields = 256;
constexpr std::size_t kMaxOpenCodePages = 4;
// Text bytes are decoded in pieces of about this size, so that the bytes
// waiting for their code page never grow with the document.
constexpr std::size_t kPendingPiece = 4096;
// A hard limit for text that contains no byte below 0x40 to cut at.
constexpr std::size_t kMaxPending = 64 * 1024;

// Appended in place of anything that cannot be decoded or encoded.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Values above the Unicode range and surrogate values become the replacement bytes. Example: 0xE9
// becomes 0xC3 0xA9.
void AppendCodePoint(std::string& out, std::uint32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out += kReplacement;
        return;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at `p`, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t p)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(p);
    if (c < 0x80)
        return 1;
    std::size_t n;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (p + n > s.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(p + i) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(p + i) & 0x3F);
    }
    // The smallest code point that needs n bytes; anything smaller was encoded too long.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// An empty string counts as valid.
bool IsValidUtf8(std::string_view s)
{
    for (std::size_t p = 0; p < s.size();) {
        const std::size_t n = Utf8SequenceLength(s, p);
        if (n == 0)
            return false;
        p += n;
    }
    return true;
}

// Windows-1252 bytes 0x80-0x9F; the rest of the upper half is Latin-1.
constexpr std::uint16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                           0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Bytes below 0x80 are copied as they are, 0x80 to 0x9F go through the table, and 0xA0 to 0xFF
// become the code point of the same value.
std::string DecodeCp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            AppendCodePoint(out, kCp1252High[c - 0x80]);
        else
            AppendCodePoint(out, c);
    }
    return out;
}

// Decodes byte strings of Windows code pages through iconv; a code page
// iconv does not know is read as Windows-1252.
class CodePageDecoder {
public:
    CodePageDecoder() = default;
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;
    // Failed opens are cached too, so only real converters are closed.
    ~CodePageDecoder()
    {
        for (auto& [cp, cd] : open_)
            if (cd != Invalid())
                iconv_close(cd);
    }

    std::string Decode(std::string_view bytes, int codePage)
    {
        // Pure ASCII comes back unchanged without a converter, in any code page.
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return std::string(bytes);
        if (codePage == 1252)
            return DecodeCp1252(bytes);
        iconv_t cd = Open(codePage);
        if (cd == Invalid())
            return DecodeCp1252(bytes);
        return Convert(cd, bytes);
    }

private:
    // iconv_open returns this value when it fails.
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }

    // Converters are cached per code page, failures included, so an unknown code page is tried
    // only once. When the cache is full, every converter is closed and the cache starts over, not
    // just one entry. Example: 1251 opens "CP1251".
    iconv_t Open(int codePage)
    {
        auto it = open_.find(codePage);
        if (it != open_.end())
            return it->second;
        // Each converter costs the C library some kilobytes: a document
        // naming one code page after another keeps only a few open.
        if (open_.size() >= kMaxOpenCodePages) {
            for (auto& [cp, cd] : open_)
                if (cd != Invalid())
                    iconv_close(cd);
            open_.clear();
        }
        std::string name;
        switch (codePage) {
        case 10000: name = "MACINTOSH"; break;
        case 65001: name = "UTF-8"; break;
        default: name = "CP" + std::to_string(codePage); break;
        }
        iconv_t cd = iconv_open("UTF-8", name.c_str());
        open_.emplace(codePage, cd);
        return cd;
    }

    static std::string Convert(iconv_t cd, std::string_view bytes)
    {
        std::string out;
        // Resets the converter's state, so a previous call's shift state does not carry into this
        // one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char buffer[256];
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            // Output goes through a 256-byte buffer; what fits is appended after each call.
            const std::size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r != static_cast<std::size_t>(-1))
                break;
            // The buffer was full; the loop goes round again with an empty one.
            if (errno == E2BIG)
                continue;
            // A byte that is no character, or a character cut off at the end.
            out += kReplacement;
            if (errno == EINVAL)
                break;
            // After EILSEQ or any other error, one input byte is passed over and the converter is
            // reset before going on.
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

    std::map<int, iconv_t> open_;
};

// Maps \fcharset numbers to code pages. Charset 1 and unknown charsets return documentCodePage.
// The font table passes 0 here, so those fonts store 0 and pick up the document's code page when
// text is decoded, after any later \ansicpg.
int CharsetToCodePage(long charset, int documentCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 1: return documentCodePage;
    case 2: return 1252;  // symbol fonts: their glyphs are not characters; show the bytes as Western
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodePage;
    }
}

// Clamps in long before narrowing, so 1000000000 clamped to kMaxTwips becomes 31680 and is not cut
// by the cast.
int ClampInt(long v, int lo, int hi)
{
    return static_cast<int>(std::clamp<long>(v, lo, hi));
}

// Where bytes and control words go in the current group.
enum class Dest { Text, Skip, FontTable, ColourTable, FieldInstruction };

// Copied whole at each '{' and restored at its '}', so anything set inside a group ends with it.
struct GroupState {
    Dest Where = Dest::Text;
    RtfCharFormat Format;  // Font is filled in from FontNumber when text is added
    long FontNumber = -1;
    RtfParaFormat Para;    // TabStops is filled in from Tabs when a paragraph ends
    std::vector<int> Tabs;
    int UnicodeSkip = 1;  // \uc: characters that stand in for each \u
    int Field = -1;       // the enclosing \field's index in the field table
};

struct FontEntry {
    int DocIndex = -1;  // the name's index in the document's font list; -1: no name yet
    int CodePage = 0;   // 0: the document's
};

// Set tells an entry with colour words apart from an empty one: ";" alone gives the view's colour,
// while "\red0\green0\blue0;" gives black.
struct PartialColour {
    RtfColour Colour;
    bool Set = false;
};

// Destinations whose content is never text.
constexpr std::string_view kSkippedDestinations[] = {
    "annotation", "atnid",      "atnauthor", "author",     "bkmkend",  "bkmkstart", "buptim",    "colorschememapping",
    "comment",    "company",    "creatim",   "datastore",  "do",       "doccomm",   "docvar",    "filetbl",
    "fldtype",    "footer",     "footerf",   "footerl",    "footerr",  "footnote",  "ftncn",     "ftnsep",
    "ftnsepc",    "generator",  "header",    "headerf",    "headerl",  "headerr",   "info",      "keywords",
    "latentstyles", "listoverridetable", "listtable", "manager", "nonshppict", "object", "operator", "pgdsctbl",
    "pict",       "pn",         "printim",   "private",    "revtbl",   "revtim",    "rsidtbl",   "rxe",
    "shp",        "shpinst",    "stylesheet", "subject",   "tc",       "template",  "themedata", "title",
    "txe",        "xe",         "xmlnstbl",  "mmathPr",    "wgrffmtfilter", "pxe",  "userprops", "aftncn",
    "aftnsep",    "aftnsepc",   "objdata",   "result"};

struct SpecialChar {
    std::string_view Word;
    std::uint32_t CodePoint;
};
constexpr SpecialChar kSpecialChars[] = {
    {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022},  {"lquote", 0x2018},  {"rquote", 0x2019},
    {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
    {"zwj", 0x200D},    {"zwnj", 0x200C},   {"ltrmark", 0x200E}, {"rtlmark", 0x200F}};

// The target of a "HYPERLINK" field instruction, when it is a web or mail
// link; empty otherwise (also for links to places inside the document).
std::string HyperlinkTarget(std::string_view inst)
{
    std::size_t p = inst.find_first_not_of(" \t");
    if (p == std::string_view::npos || !StartsWithNoCase(inst.substr(p), "hyperlink"))
        return {};
    // Skips the nine letters of "hyperlink".
    p += 9;
    // Reads the next token from p, quoted or up to the next blank. An empty quoted token comes
    // back as a single space, because the loop below stops at an empty token; a single space then
    // fails IsWebOrMailLink.
    const auto token = [&]() -> std::string {
        p = inst.find_first_not_of(" \t", p);
        if (p == std::string_view::npos)
            return {};
        if (inst[p] == '"') {
            const std::size_t end = inst.find('"', p + 1);
            const std::size_t stop = end == std::string_view::npos ? inst.size() : end;
            std::string t(inst.substr(p + 1, stop - p - 1));
            p = stop == inst.size() ? stop : stop + 1;
            return t.empty() ? std::string(" ") : t;  // an empty quoted target is still a token
        }
        const std::size_t end = std::min(inst.find_first_of(" \t", p), inst.size());
        std::string t(inst.substr(p, end - p));
        p = end;
        return t;
    };
    for (std::string t = token(); !t.empty(); t = token()) {
        // A two-character token starting with a backslash is a switch; the OR with 0x20 lowers an
        // ASCII letter.
        if (t.size() == 2 && t[0] == '\\') {
            const char sw = static_cast<char>(t[1] | 0x20);
            if (sw == 'l')
                return {};  // a place inside the document
            if (sw == 'o' || sw == 't')
                token();  // the switch's argument
            continue;
        }
        return IsWebOrMailLink(t) ? t : std::string();
    }
    return {};
}

// Folds v into h; equal inputs always give equal hashes, which is all Interner needs.
std::size_t Mix(std::size_t h, std::size_t v)
{
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// Values that hash alike are still told apart by Interner's == comparison.
std::size_t HashOf(const RtfCharFormat& f)
{
    std::size_t h = 0;
    for (const std::size_t v :
         {std::size_t(f.Bold), std::size_t(f.Italic), std::size_t(f.Underline), std::size_t(f.Strike),
          std::size_t(f.HasColour), std::size_t(f.HasBackground), std::size_t(f.Vertical),
          std::size_t(f.Colour.Red << 16 | f.Colour.Green << 8 | f.Colour.Blue),
          std::size_t(f.Background.Red << 16 | f.Background.Green << 8 | f.Background.Blue),
          std::size_t(f.HalfPoints), std::size_t(f.Font), std::size_t(f.Link)})
        h = Mix(h, v);
    return h;
}

std::size_t HashOf(const RtfParaFormat& p)
{
    std::size_t h = 0;
    for (const std::size_t v : {std::size_t(p.Align), std::size_t(p.LeftIndent), std::size_t(p.RightIndent),
                                std::size_t(p.FirstIndent), std::size_t(p.SpaceBefore), std::size_t(p.SpaceAfter),
                                std::size_t(p.TabStops)})
        h = Mix(h, v);
    return h;
}

std::size_t HashOf(const std::vector<int>& tabs)
{
    // Starting from the size keeps a list apart from its own prefix.
    std::size_t h = tabs.size();
    for (const int t : tabs)
        h = Mix(h, std::size_t(t));
    return h;
}

// Keeps each distinct value it is given once in `list` and finds it again
// by a hash of it, so that the index costs a few bytes per value and holds
// no copies. Entries the list held before are not looked at.
template <typename Value>
class Interner {
public:
    explicit Interner(std::vector<Value>& list) : list_(list) {}
    // Returns the value's index in the list. Example: the first format gives 0, the same format
    // again gives 0, and a different one gives 1.
    std::uint32_t operator()(const Value& value)
    {
        const std::size_t h = HashOf(value);
        // Walks every entry with the same hash, since different values can collide.
        for (auto [it, end] = slots_.equal_range(h); it != end; ++it)
            if (list_[it->second] == value)
                return it->second;
        const auto index = static_cast<std::uint32_t>(list_.size());
        list_.push_back(value);
        slots_.emplace(h, index);
        return index;
    }

private:
    std::vector<Value>& list_;
    std::unordered_multimap<std::size_t, std::uint32_t> slots_;
};

// Used once per document: Run moves doc_ out at the end.
class Reader {
public:
    // The text is rarely longer than the input; room for that much at once
    // spares the copies of a growing string.
    explicit Reader(std::string_view in) : in_(in) { doc_.Text.reserve(in.size()); }

    RtfDocument Run()
    {
        // done_ is set when the outermost group closes or the text reaches its size limit; the
        // rest of the input is then ignored.
        while (pos_ < in_.size() && !done_) {
            const char c = in_[pos_];
            switch (c) {
            case '{':
                ++pos_;
                OpenGroup();
                break;
            case '}':
                ++pos_;
                CloseGroup();
                break;
            case '\\':
                ++pos_;
                ReadControl();
                break;
            // Bare line breaks in the input carry no meaning; only \par or an escaped line break
            // ends a paragraph.
            case '\r':
            case '\n':
                ++pos_;
                break;
            default:
                ++pos_;
                Byte(static_cast<unsigned char>(c));
                break;
            }
        }
        // Text with no final \par still becomes a paragraph.
        Flush();
        if (paragraphOpen_)
            EndParagraph();
        return std::move(doc_);
    }

private:
    // ---- Groups ----

    void OpenGroup()
    {
        Flush();
        starred_ = false;
        skip_ = 0;
        if (stack_.size() < kMaxDepth)
            stack_.push_back(st_);
        else
            ++overflow_;
    }

    void CloseGroup()
    {
        Flush();
        starred_ = false;
        skip_ = 0;
        // Groups beyond kMaxDepth have no saved state, so what they changed stays until an
        // enclosing kept group closes.
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        // A font entry without a final ';' is committed when its group ends.
        if (st_.Where == Dest::FontTable)
            CommitFont();
        if (stack_.empty()) {
            done_ = true;  // a closing brace without its group: the document is over
            return;
        }
        st_ = stack_.back();
        stack_.pop_back();
        // The instructions of fields whose groups have closed are not needed
        // any more.
        fields_.resize(std::min(fields_.size(), static_cast<std::size_t>(st_.Field + 1)));
        if (stack_.empty())
            done_ = true;  // the document's own group closed; anything after it is not part of it
    }

    // ---- Control words and symbols ----

    void ReadControl()
    {
        // A backslash at the very end of the input does nothing.
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        std::string word;
        bool tooLong = false;
        while (pos_ < in_.size() && IsLetter(in_[pos_])) {
            if (word.size() < kMaxWordLength)
                word += in_[pos_];
            else
                tooLong = true;
            ++pos_;
        }
        bool hasParam = false;
        bool negative = false;
        long param = 0;
        // A minus counts only when a digit follows it; otherwise it is left as text.
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && IsDigit(in_[pos_])) {
            hasParam = true;
            // Example: \fs99999999999 saturates at 1000000000 here, then clamps to kMaxHalfPoints.
            param = std::min(kMaxParameter, param * 10 + (in_[pos_] - '0'));
            ++pos_;
        }
        if (negative)
            param = -param;
        // One space after a control word is its delimiter and is not text.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        // A word that is too long is passed on empty, so it matches no known word.
        if (tooLong)
            word.clear();
        ControlWord(word, hasParam, param);
    }

    void ControlSymbol(char c)
    {
        if (c == '*') {
            starred_ = true;
            return;
        }
        starred_ = false;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < in_.size() && HexValue(in_[pos_]) >= 0) {
                value = value * 16 + HexValue(in_[pos_]);
                ++pos_;
                ++digits;
            }
            if (digits == 2)
                Byte(static_cast<unsigned char>(value));
            else if (skip_ > 0)
                --skip_;
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Byte(static_cast<unsigned char>(c));
            break;
        case '~':
            Special(0x00A0);
            break;
        case '_':
            Special(0x2011);
            break;
        // A backslash before a line break ends the paragraph in text.
        case '\r':
        case '\n':
            if (st_.Where == Dest::Text)
                EndParagraph();
            break;
        case '\t':
            Special('\t');
            break;
        default:
            break;  // \- optional hyphen, \| \: index marks and unknown symbols show nothing
        }
    }

    void ControlWord(const std::string& word, bool hasParam, long n)
    {
        const bool starred = starred_;
        starred_ = false;
        // \bin is handled before the skip check, so binary bytes are never read as RTF. Example:
        // "\bin3 abc" jumps over "abc", since ReadControl has already taken the space. A length
        // past the input is cut to what remains.
        if (word == "bin") {
            // Binary data: skipped wherever it is; it counts as one character.
            const std::size_t len = hasParam && n > 0 ? static_cast<std::size_t>(n) : 0;
            pos_ += std::min(len, in_.size() - pos_);
            if (skip_ > 0)
                --skip_;
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        // Destination words are checked before the current destination, so they work inside any
        // group that is not skipped.
        if (Destination(word, starred))
            return;
        switch (st_.Where) {
        case Dest::Skip:
        case Dest::FieldInstruction:
            return;
        case Dest::FontTable:
            FontTableWord(word, n);
            return;
        case Dest::ColourTable:
            ColourTableWord(word, n);
            return;
        case Dest::Text:
            TextWord(word, hasParam, n);
            return;
        }
    }

    // Words that open a destination. True when the word was one.
    bool Destination(const std::string& word, bool starred)
    {
        if (st_.Where == Dest::Skip)
            return true;  // nothing inside a skipped group comes back
        if (word == "fonttbl") {
            Flush();
            st_.Where = Dest::FontTable;
            return true;
        }
        if (word == "colortbl") {
            Flush();
            st_.Where = Dest::ColourTable;
            // A second colour table replaces the first.
            colours_.clear();
            colour_ = {};
            return true;
        }
        if (word == "field") {
            Flush();
            if (fields_.size() >= kMaxOpenFields) {
                st_.Field = -1;  // fields nested this deep are read as plain groups
                return true;
            }
            // The field's instruction bytes collect in fields_ at this index.
            st_.Field = static_cast<int>(fields_.size());
            fields_.emplace_back();
            return true;
        }
        if (word == "fldinst") {
            Flush();
            // An instruction with no tracked field is skipped.
            st_.Where = st_.Field >= 0 ? Dest::FieldInstruction : Dest::Skip;
            return true;
        }
        if (word == "fldrslt") {
            Flush();
            st_.Where = Dest::Text;
            if (st_.Field >= 0) {
                // The instruction group comes before the result, so it is complete here. The
                // result's text gets a new link index, which ends with its group; each field adds
                // its own entry, even for a repeated target.
                std::string target = HyperlinkTarget(fields_[static_cast<std::size_t>(st_.Field)]);
                if (!target.empty()) {
                    st_.Format.Link = static_cast<int>(doc_.Links.size());
                    doc_.Links.push_back(std::move(target));
                }
            }
            return true;
        }
        const bool skipped = std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
                             std::end(kSkippedDestinations);
        // A starred word that is none of the destinations above opens a group that is skipped.
        // Example: {\*\foo ...} is dropped whole.
        if (skipped || starred) {
            Flush();
            st_.Where = Dest::Skip;
            return true;
        }
        return false;
    }

    void FontTableWord(const std::string& word, long n)
    {
        // \f ends the previous entry and starts the next. fonts_[fontNumber_] creates the entry if
        // needed, so \fcharset and \cpg work even before a name appears.
        if (word == "f") {
            CommitFont();
            fontNumber_ = n;
        } else if (word == "fcharset") {
            fonts_[fontNumber_].CodePage = CharsetToCodePage(n, 0);
        } else if (word == "cpg") {
            fonts_[fontNumber_].CodePage = ClampInt(n, 0, 65535);
        }
    }

    void ColourTableWord(const std::string& word, long n)
    {
        // Values are clamped to 0 to 255; other words leave the entry unset.
        const auto v = static_cast<std::uint8_t>(ClampInt(n, 0, 255));
        if (word == "red")
            colour_.Colour.Red = v;
        else if (word == "green")
            colour_.Colour.Green = v;
        else if (word == "blue")
            colour_.Colour.Blue = v;
        else
            return;
        colour_.Set = true;
    }

    void TextWord(const std::string& word, bool hasParam, long n)
    {
        // Pending bytes are decoded with the format in force before this word.
        Flush();
        // Example: \b and \b1 turn bold on, and \b0 turns it off.
        const bool on = !hasParam || n != 0;
        RtfCharFormat& f = st_.Format;
        RtfParaFormat& p = st_.Para;
        if (word == "par" || word == "sect" || word == "page" || word == "row") {
            EndParagraph();
        } else if (word == "line") {
            Text("\n");
        } else if (word == "tab" || word == "cell") {
            // Table cells come out as tab-separated text.
            Text("\t");
        } else if (word == "u") {
            Unicode(n);
        } else if (word == "uc") {
            st_.UnicodeSkip = ClampInt(n, 0, kMaxUnicodeSkip);
        } else if (word == "ansicpg") {
            if (n > 0 && n < 65536)
                documentCodePage_ = static_cast<int>(n);
        } else if (word == "deff") {
            defaultFont_ = n;
        } else if (word == "plain") {
            // The link survives \plain, so the result text of a hyperlink stays a link.
            const int link = f.Link;
            f = RtfCharFormat();
            f.Link = link;
            // -1 falls back to the \deff font.
            st_.FontNumber = -1;
        } else if (word == "b") {
            f.Bold = on;
        } else if (word == "i") {
            f.Italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" ||
                   word == "ulth" || word == "ulwave") {
            f.Underline = on;
        } else if (word == "ulnone") {
            f.Underline = false;
        } else if (word == "strike") {
            f.Strike = on;
        } else if (word == "fs") {
            // \fs without a number gives 0, which leaves the size unset.
            f.HalfPoints = static_cast<std::int16_t>(hasParam ? ClampInt(n, 0, kMaxHalfPoints) : 0);
        } else if (word == "f") {
            st_.FontNumber = n;
        } else if (word == "cf") {
            SetColour(n, f.HasColour, f.Colour);
        } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
            SetColour(n, f.HasBackground, f.Background);
        } else if (word == "super") {
            f.Vertical = RtfVertical::Super;
        } else if (word == "sub") {
            f.Vertical = RtfVertical::Sub;
        } else if (word == "nosupersub") {
            f.Vertical = RtfVertical::Normal;
        } else if (word == "pard") {
            p = RtfParaFormat();
            st_.Tabs.clear();
        } else if (word == "ql") {
            p.Align = RtfAlign::Left;
        } else if (word == "qc") {
            p.Align = RtfAlign::Centre;
        } else if (word == "qr") {
            p.Align = RtfAlign::Right;
        } else if (word == "qj") {
            p.Align = RtfAlign::Justify;
        } else if (word == "li") {
            p.LeftIndent = ClampInt(n, -kMaxTwips, kMaxTwips);
        } else if (word == "ri") {
            p.RightIndent = ClampInt(n, -kMaxTwips, kMaxTwips);
        } else if (word == "fi") {
            p.FirstIndent = ClampInt(n, -kMaxTwips, kMaxTwips);
        } else if (word == "sb") {
            p.SpaceBefore = ClampInt(n, 0, kMaxTwips);
        } else if (word == "sa") {
            p.SpaceAfter = ClampInt(n, 0, kMaxTwips);
        } else if (word == "tx") {
            if (st_.Tabs.size() < kMaxTabStops)
                st_.Tabs.push_back(ClampInt(n, 0, kMaxTwips));
        } else {
            // Named special characters; unknown words are ignored.
            for (const SpecialChar& s : kSpecialChars) {
                if (word == s.Word) {
                    std::string t;
                    AppendCodePoint(t, s.CodePoint);
                    Text(t);
                    break;
                }
            }
        }
    }

    // Index 0, an index past the table and an empty entry all give the view's own colour. Example:
    // the table ";\red255\green0\blue0;" makes \cf1 red and \cf0 the default.
    void SetColour(long index, bool& has, RtfColour& colour) const
    {
        has = false;
        if (index > 0 && static_cast<std::size_t>(index) < colours_.size() && colours_[index].has_value()) {
            has = true;
            colour = *colours_[index];
        }
    }

    // \uN: a UTF-16 code unit as a signed 16-bit number; surrogate pairs
    // come as two of them.
    void Unicode(long n)
    {
        if (n < 0)
            n += 65536;
        // The next UnicodeSkip fallback characters are dropped.
        skip_ = st_.UnicodeSkip;
        // Parameters are not clamped, so values such as 70000 arrive here and become the
        // replacement.
        if (n < 0 || n > 0xFFFF) {
            Text(kReplacement);
            return;
        }
        const auto unit = static_cast<std::uint32_t>(n);
        std::string t;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (highSurrogate_) {
                highSurrogate_.reset();
                Text(kReplacement);
            }
            highSurrogate_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_) {
            AppendCodePoint(t, 0x10000 + ((*highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate_.reset();
            Text(t);
            return;
        }
        // Control characters other than tab and line break show nothing (a
        // paragraph end among them would split the text).
        if (unit < 0x20 && unit != '\t' && unit != '\n')
            return;
        // A lone low surrogate becomes the replacement through AppendCodePoint.
        AppendCodePoint(t, unit);
        Text(t);
    }

    // ---- Text ----

    void Byte(unsigned char c)
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (st_.Where) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            // ';' ends a font name; other bytes, spaces included, become part of it.
            if (c == ';')
                CommitFont();
            else if (fontName_.size() < kMaxFontName)
                fontName_ += static_cast<char>(c);
            return;
        case Dest::ColourTable:
            // Each ';' ends an entry, even one with no colour words.
            if (c == ';') {
                if (colours_.size() < kMaxColours)
                    colours_.push_back(colour_.Set ? std::optional<RtfColour>(colour_.Colour) : std::nullopt);
                colour_ = {};
            }
            return;
        case Dest::FieldInstruction: {
            std::string& inst = fields_[static_cast<std::size_t>(st_.Field)];
            // Instruction bytes are kept raw, not decoded.
            if (inst.size() < kMaxFieldInstruction)
                inst += static_cast<char>(c);
            return;
        }
        case Dest::Text:
            // Bytes below 0x20 other than tab are dropped.
            if (c == '\t')
                Special('\t');
            else if (c >= 0x20) {
                pending_ += static_cast<char>(c);
                // A byte below 0x40 is a character of its own in every code
                // page (no trail byte of a double-byte one): a safe place to
                // decode what has come so far.
                if ((pending_.size() >= kPendingPiece && c < 0x40) || pending_.size() >= kMaxPending)
                    Flush();
            }
            return;
        }
    }

    void Special(std::uint32_t cp)
    {
        if (st_.Where != Dest::Text)
            return;
        // Pending bytes are decoded first, so the special character follows them in order.
        Flush();
        std::string t;
        AppendCodePoint(t, cp);
        Text(t);
    }

    // Decodes the bytes collected in the current code page.
    void Flush()
    {
        if (pending_.empty())
            return;
        // Moved out, then cleared, because a moved-from string is valid but not guaranteed empty.
        const std::string bytes = std::move(pending_);
        pending_.clear();
        Text(decoder_.Decode(bytes, CurrentCodePage()));
    }

    void Text(std::string_view utf8)
    {
        // A high surrogate with no low one following becomes the replacement before any other
        // text.
        if (highSurrogate_) {
            highSurrogate_.reset();
            Text(kReplacement);
        }
        // Offsets are 32-bit: a document beyond 4 GiB of text ends there.
        if (doc_.Text.size() + utf8.size() + 1 >= std::numeric_limits<std::uint32_t>::max()) {
            done_ = true;
            return;
        }
        RtfCharFormat f = st_.Format;
        const auto font = fonts_.find(CurrentFontNumber());
        // The group's font number is resolved to the document's font list; a number missing from
        // the font table gives -1.
        f.Font = font == fonts_.end() ? -1 : font->second.DocIndex;
        auto& spans = doc_.CharSpans;
        // A span starts only when the format differs from the last one; a span that holds no text
        // yet has its format replaced.
        if (spans.empty() || doc_.CharFormats[spans.back().Format] != f) {
            const std::uint32_t format = charFormats_(f);
            const auto at = static_cast<std::uint32_t>(doc_.Text.size());
            if (!spans.empty() && spans.back().Start == at)
                spans.back().Format = format;  // the previous format holds no text
            else
                spans.push_back({at, format});
        }
        doc_.Text += utf8;
        paragraphOpen_ = true;
    }

    void EndParagraph()
    {
        Flush();
        RtfParaFormat p = st_.Para;
        // The tab stops are interned, so paragraphs with the same stops share one list.
        p.TabStops = st_.Tabs.empty() ? 0 : tabLists_(st_.Tabs);
        auto& spans = doc_.ParaSpans;
        // Paragraph spans start at paragraph numbers, not text offsets.
        if (spans.empty() || doc_.ParaFormats[spans.back().Format] != p) {
            const std::uint32_t format = paraFormats_(p);
            if (!spans.empty() && spans.back().Start == paragraphs_)
                spans.back().Format = format;
            else
                spans.push_back({paragraphs_, format});
        }
        doc_.Text += kRtfParagraphEnd;
        ++paragraphs_;
        paragraphOpen_ = false;
    }

    // ---- Fonts ----

    long CurrentFontNumber() const { return st_.FontNumber >= 0 ? st_.FontNumber : defaultFont_; }

    int CurrentCodePage() const
    {
        const auto it = fonts_.find(CurrentFontNumber());
        // A font that is unknown or whose code page is 0 uses the document's code page.
        return it == fonts_.end() || it->second.CodePage == 0 ? documentCodePage_ : it->second.CodePage;
    }

    void CommitFont()
    {
        // An entry whose name is empty adds nothing to Fonts.
        if (fontName_.empty())
            return;
        FontEntry& font = fonts_[fontNumber_];
        // The first name given for a font number wins; later ones are discarded.
        if (font.DocIndex < 0) {
            const int cp = font.CodePage == 0 ? documentCodePage_ : font.CodePage;
            // The name is decoded in the font's own code page, falling back to the document's.
            // Example: {\f0 Arial;} adds "Arial" and links fonts_[0] to it.
            std::string name = decoder_.Decode(fontName_, cp);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            font.DocIndex = static_cast<int>(doc_.Fonts.size());
            doc_.Fonts.push_back(std::move(name));
        }
        fontName_.clear();
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view in_;
    std::size_t pos_ = 0;
    bool done_ = false;

    GroupState st_;
    std::vector<GroupState> stack_;
    std::size_t overflow_ = 0;  // open groups beyond kMaxDepth
    bool starred_ = false;      // just after "\*"
    int skip_ = 0;              // characters still to skip after a \u

    RtfDocument doc_;
    // The interners hold references to doc_'s lists, so doc_ must be declared before them.
    Interner<RtfCharFormat> charFormats_{doc_.CharFormats};
    Interner<RtfParaFormat> paraFormats_{doc_.ParaFormats};
    Interner<std::vector<int>> tabLists_{doc_.TabStopLists};
    std::uint32_t paragraphs_ = 0;
    bool paragraphOpen_ = false;  // text since the last paragraph end
    std::string pending_;  // text bytes not yet decoded
    std::optional<std::uint32_t> highSurrogate_;
    CodePageDecoder decoder_;

    // Windows-1252 until \ansicpg says otherwise.
    int documentCodePage_ = 1252;
    long defaultFont_ = -1;
    std::map<long, FontEntry> fonts_;
    long fontNumber_ = -1;  // the font table entry being read
    std::string fontName_;
    std::vector<std::optional<RtfColour>> colours_;  // nullopt: the view's own colour
    PartialColour colour_;
    std::vector<std::string> fields_;  // field instructions
};

}  // namespace

// Joins the paragraph's runs back into one string.
std::string RtfDocument::Paragraph::Text() const
{
    std::string t;
    for (const Run& r : Runs)
        t += r.Text;
    return t;
}

const std::vector<int>& RtfDocument::TabStopsOf(const RtfParaFormat& format) const
{
    static const std::vector<int> kNone;
    // An index past the lists gives an empty list.
    return format.TabStops < TabStopLists.size() ? TabStopLists[format.TabStops] : kNone;
}

// Splits Text at the paragraph-end markers. The runs are views into Text and the format pointers
// point into this document, so both are valid only while it lives and is unchanged. Empty text
// gives no paragraphs; two markers in a row give a paragraph with no runs.
std::vector<RtfDocument::Paragraph> RtfDocument::Paragraphs() const
{
    static const RtfCharFormat kPlainChars;
    static const RtfParaFormat kPlainParagraph;
    const std::string_view text(Text);
    std::vector<Paragraph> out;
    std::size_t charSpan = 0;
    std::size_t paraSpan = 0;
    std::uint32_t number = 0;
    for (std::size_t start = 0; start < text.size(); ++number) {
        std::size_t end = text.find(kRtfParagraphEnd, start);
        if (end == std::string_view::npos)
            end = text.size();
        // Both span cursors only move forward, since paragraphs and offsets rise; the paragraph
        // span is picked by paragraph number.
        while (paraSpan + 1 < ParaSpans.size() && ParaSpans[paraSpan + 1].Start <= number)
            ++paraSpan;
        // A missing or out-of-range format falls back to the plain static one.
        const bool hasPara = paraSpan < ParaSpans.size() && ParaSpans[paraSpan].Start <= number &&
                             ParaSpans[paraSpan].Format < ParaFormats.size();
        Paragraph p{hasPara ? &ParaFormats[ParaSpans[paraSpan].Format] : &kPlainParagraph, {}};
        for (std::size_t at = start; at < end;) {
            while (charSpan + 1 < CharSpans.size() && CharSpans[charSpan + 1].Start <= at)
                ++charSpan;
            const bool hasChars = charSpan < CharSpans.size() && CharSpans[charSpan].Start <= at &&
                                  CharSpans[charSpan].Format < CharFormats.size();
            std::size_t next = end;
            if (charSpan + 1 < CharSpans.size() && CharSpans[charSpan + 1].Start < end)
                next = std::max<std::size_t>(CharSpans[charSpan + 1].Start, at + 1);
            p.Runs.push_back({text.substr(at, next - at), hasChars ? &CharFormats[CharSpans[charSpan].Format]
                                                                   : &kPlainChars});
            at = next;
        }
        out.push_back(std::move(p));
        start = end + 1;
    }
    return out;
}

bool LooksLikeRtf(std::string_view bytes)
{
    // The prefix must be exact and in lower case, with nothing before it.
    return bytes.substr(0, 5) == "{\\rtf";
}

RtfDocument ReadRtf(std::string_view bytes)
{
    return Reader(bytes).Run();
}

RtfDocument ReadPlainText(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // The whole input is read either as UTF-8 or as Windows-1252, never a mix of both.
    const bool utf8 = IsValidUtf8(bytes);
    const auto kept = [](char c) { return c == '\t' || static_cast<unsigned char>(c) >= 0x20; };
    // The text's exact size first, so that it is allocated once.
    std::size_t size = 1;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Counts the output bytes: a kept byte that is not UTF-8 above 0x7F takes 3 bytes below
        // 0xA0 and 2 from there up. The starting 1 leaves room for a final paragraph end.
        if (c == '\n' || (kept(c) && (utf8 || u < 0x80)))
            ++size;
        else if (kept(c))
            size += u < 0xA0 ? 3 : 2;  // Windows-1252 above 0x7F, in UTF-8
    }
    RtfDocument doc;
    doc.Text.reserve(size);
    bool open = false;  // a line that has not ended yet
    for (const char c : bytes) {
        // Carriage returns are below 0x20 and are dropped, so CRLF ends a line once.
        if (c == '\n') {
            doc.Text += kRtfParagraphEnd;
            open = false;
        } else if (kept(c)) {
            if (utf8)
                doc.Text += c;
            else
                doc.Text += DecodeCp1252(std::string_view(&c, 1));
            open = true;
        }
    }
    if (open)
        doc.Text += kRtfParagraphEnd;
    // One plain format covers the whole text; empty text gets no formats at all.
    if (!doc.Text.empty()) {
        doc.CharFormats.emplace_back();
        doc.CharSpans.push_back({0, 0});
        doc.ParaFormats.emplace_back();
        doc.ParaSpans.push_back({0, 0});
    }
    return doc;
}

RtfDocument ReadRichOrPlainText(std::string_view bytes)
{
    return LooksLikeRtf(bytes) ? ReadRtf(bytes) : ReadPlainText(bytes);
}

bool IsWebOrMailLink(std::string_view target)
{
    for (const std::string_view prefix : {"http://", "https://", "ftp://", "www.", "mailto:"}) {
        if (target.size() > prefix.size() && StartsWithNoCase(target, prefix))
            return std::none_of(target.begin(), target.end(),
                                [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
    }
    return false;
}

}  // namespace qx
