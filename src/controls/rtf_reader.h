// Quorvix's own reader for the RTF that help documents are written in, and
// for plain text shown the same way. It turns the bytes into a small
// document model (paragraphs of formatted runs, UTF-8) that the help view
// draws. Damaged input never stops it: deep nesting, huge numbers and
// truncated files give a shorter or plainer document, never a crash, a hang
// or memory that grows beyond a small multiple of the input.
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

enum class RtfAlign { Left, Centre, Right, Justify };
enum class RtfVertical { Normal, Super, Sub };

struct RtfCharFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int HalfPoints = 0;  // 0: the view's own size
    int Font = -1;       // index into RtfDocument::Fonts; -1: the view's own font
    bool HasColour = false;
    RtfColour Colour;
    bool HasBackground = false;
    RtfColour Background;
    RtfVertical Vertical = RtfVertical::Normal;
    int Link = -1;  // index into RtfDocument::Links (hyperlink fields to web or mail links); -1: none
    bool operator==(const RtfCharFormat&) const = default;
};

// Text in UTF-8; "\n" is a line break inside the paragraph, "\t" a tab.
struct RtfRun {
    std::string Text;
    RtfCharFormat Format;
};

struct RtfParaFormat {
    RtfAlign Align = RtfAlign::Left;
    // In twips (1/1440 inch).
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    std::vector<int> TabStops;  // positions from the left indent, in the order given
    bool operator==(const RtfParaFormat&) const = default;
};

struct RtfParagraph {
    RtfParaFormat Format;
    std::vector<RtfRun> Runs;
    std::string Text() const;  // the runs' texts joined
};

struct RtfDocument {
    std::vector<RtfParagraph> Paragraphs;
    std::vector<std::string> Fonts;  // family names
    std::vector<std::string> Links;  // link targets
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
