// Quorvix's own reader for the RTF that help documents are written in, and
// for plain text shown the same way. It turns the bytes into a small
// document model (UTF-8 text with its formatting kept apart and shared) that
// the help view draws. Damaged input never stops it: deep nesting, huge
// numbers and truncated files give a shorter or plainer document, never a
// crash or a hang. Memory stays within a small multiple of the input: the
// text once, and a few bytes for each change of formatting; a paragraph
// costs one byte of text, and a format used again is not stored again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct RtfColour {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    bool operator==(const RtfColour&) const = default;
};

enum class RtfAlign : std::uint8_t { Left, Centre, Right, Justify };
enum class RtfVertical : std::uint8_t { Normal, Super, Sub };

struct RtfCharFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    bool HasColour = false;
    bool HasBackground = false;
    RtfVertical Vertical = RtfVertical::Normal;
    RtfColour Colour;
    RtfColour Background;
    std::int16_t HalfPoints = 0;  // 0: the view's own size
    int Font = -1;                // index into RtfDocument::Fonts; -1: the view's own font
    int Link = -1;  // index into RtfDocument::Links (hyperlink fields to web or mail links); -1: none
    bool operator==(const RtfCharFormat&) const = default;
};

struct RtfParaFormat {
    RtfAlign Align = RtfAlign::Left;
    // In twips (1/1440 inch).
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    // Index into RtfDocument::TabStopLists (0: none): the positions from the
    // left indent, in the order given. Paragraphs with the same stops share
    // one list.
    std::uint32_t TabStops = 0;
    bool operator==(const RtfParaFormat&) const = default;
};

// A format that holds from one place on until the next change: for
// characters a byte offset into RtfDocument::Text, for paragraphs a
// paragraph number.
struct RtfFormatSpan {
    std::uint32_t Start = 0;
    std::uint32_t Format = 0;
};

// The paragraph end in RtfDocument::Text.
inline constexpr char kRtfParagraphEnd = '\r';

struct RtfDocument {
    // The text in UTF-8, each paragraph ended by kRtfParagraphEnd; "\n" is a
    // line break inside a paragraph, "\t" a tab.
    std::string Text;
    std::vector<RtfFormatSpan> CharSpans;  // formats into CharFormats, by offset
    std::vector<RtfFormatSpan> ParaSpans;  // formats into ParaFormats, by paragraph
    std::vector<RtfCharFormat> CharFormats;
    std::vector<RtfParaFormat> ParaFormats;
    std::vector<std::vector<int>> TabStopLists{{}};
    std::vector<std::string> Fonts;  // family names
    std::vector<std::string> Links;  // link targets

    // The document as paragraphs of formatted runs, for drawing it.
    struct Run {
        std::string_view Text;
        const RtfCharFormat* Format;
    };
    struct Paragraph {
        const RtfParaFormat* Format;
        std::vector<Run> Runs;
        std::string Text() const;  // the runs' texts joined
    };
    std::vector<Paragraph> Paragraphs() const;
    const std::vector<int>& TabStopsOf(const RtfParaFormat& format) const;
};

// Whether the bytes are RTF (they begin with "{\rtf").
bool LooksLikeRtf(std::string_view bytes);

// Reads an RTF document. Text in the document's code page (\ansicpg, a
// font's \fcharset) and \u characters come out as UTF-8.
RtfDocument ReadRtf(std::string_view bytes);

// Plain text: one paragraph per line, UTF-8 when the bytes are valid UTF-8,
// else Windows-1252.
RtfDocument ReadPlainText(std::string_view bytes);

// RTF when it looks like RTF, plain text otherwise.
RtfDocument ReadRichOrPlainText(std::string_view bytes);

// Whether a hyperlink target is a web or mail link ("http://", "https://",
// "ftp://", "www.", "mailto:"): the only targets the help view opens.
bool IsWebOrMailLink(std::string_view target);

}  // namespace qx
