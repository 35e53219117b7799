/*
 * Turns an RtfDocument into the content of a read-only QTextBrowser and turns presses on links
 * into OnURLClick signals. ShowDocument converts each distinct paragraph and character format
 * once, through BlockFormat and CharFormat. It rebuilds each paragraph's text from its runs, asks
 * FindLinks for the link ranges in that whole text, and inserts the runs cut at link edges so that
 * found links get an anchor and the palette's link look. MarkLinks does the same marking on text
 * already in the view. Margins stored by SetInnerMargins are applied again after each
 * ShowDocument.
 */
#include "controls/rich_edit_url.h"

#include <QMouseEvent>
#include <algorithm>
#include <unordered_map>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include "controls/link_finder.h"

namespace qx {

namespace {

// Worked example: an indent of \li720 becomes 720 / 15 = 48 pixels.
constexpr double kTwipsPerPixel = 15.0;  // 1440 twips an inch at 96 pixels an inch

// Left, and any value the switch does not name, falls through to AlignLeft.
Qt::Alignment ToQt(RtfAlign a)
{
    switch (a) {
    case RtfAlign::Centre: return Qt::AlignHCenter;
    case RtfAlign::Right: return Qt::AlignRight;
    case RtfAlign::Justify: return Qt::AlignJustify;
    case RtfAlign::Left: break;
    }
    return Qt::AlignLeft;
}

QColor ToQt(const RtfColour& c)
{
    return QColor(c.Red, c.Green, c.Blue);
}

// Negative left and right indents are clamped to zero, but the first-line indent keeps its sign,
// which is how Qt draws a hanging indent. Tab example: LeftIndent 720, FirstIndent -360 and one
// stop at 1440 give stops {720, 1440} and a line start of 360, so tabs land at 360 / 15 = 24 px
// and 1080 / 15 = 72 px.
QTextBlockFormat BlockFormat(const RtfParaFormat& p, const RtfDocument& doc)
{
    QTextBlockFormat f;
    f.setAlignment(ToQt(p.Align));
    f.setLeftMargin(std::max(0, p.LeftIndent) / kTwipsPerPixel);
    f.setRightMargin(std::max(0, p.RightIndent) / kTwipsPerPixel);
    f.setTextIndent(p.FirstIndent / kTwipsPerPixel);
    f.setTopMargin(p.SpaceBefore / kTwipsPerPixel);
    f.setBottomMargin(p.SpaceAfter / kTwipsPerPixel);
    // RTF measures tab stops from the left edge, Qt from where the first
    // line starts; a hanging indent has a stop of its own at the indent.
    std::vector<int> stops = doc.TabStopsOf(p);
    if (p.FirstIndent < 0)
        stops.push_back(p.LeftIndent);
    std::sort(stops.begin(), stops.end());
    const int lineStart = p.LeftIndent + p.FirstIndent;
    QList<QTextOption::Tab> tabs;
    for (const int t : stops) {
        // Stops at or left of where the first line starts have no positive offset from it and are
        // dropped.
        if (t > lineStart)
            tabs.append(QTextOption::Tab((t - lineStart) / kTwipsPerPixel, QTextOption::LeftTab));
    }
    // With no stops left, Qt's default tab positions stay in force.
    if (!tabs.isEmpty())
        f.setTabPositions(tabs);
    return f;
}

// Out-of-range font and link indexes and empty font names are ignored, so the view's default font
// and plain text take their place. Half points give points, so \fs24 gives 12 pt; zero leaves the
// size unset.
QTextCharFormat CharFormat(const RtfCharFormat& r, const RtfDocument& doc)
{
    QTextCharFormat f;
    if (r.Font >= 0 && static_cast<std::size_t>(r.Font) < doc.Fonts.size() && !doc.Fonts[r.Font].empty())
        f.setFontFamilies({QString::fromStdString(doc.Fonts[r.Font])});
    if (r.HalfPoints > 0)
        f.setFontPointSize(r.HalfPoints / 2.0);
    // Weight is set both ways, so a run that is explicitly not bold cannot inherit boldness from a
    // neighbouring block's format.
    f.setFontWeight(r.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.Italic);
    f.setFontUnderline(r.Underline);
    f.setFontStrikeOut(r.Strike);
    if (r.HasColour)
        f.setForeground(ToQt(r.Colour));
    if (r.HasBackground)
        f.setBackground(ToQt(r.Background));
    if (r.Vertical == RtfVertical::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (r.Vertical == RtfVertical::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // The anchor's target is the document's link string, not the visible text.
    if (r.Link >= 0 && static_cast<std::size_t>(r.Link) < doc.Links.size()) {
        f.setAnchor(true);
        f.setAnchorHref(QString::fromStdString(doc.Links[r.Link]));
    }
    return f;
}

// A line break inside a paragraph: QTextCursor::insertText would start a
// new paragraph for "\n".
QString RunText(std::string_view utf8)
{
    // The explicit length means the view is not cut short at a zero byte.
    QString t = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    t.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    return t;
}

// Only underline and colour are set, so merging this onto a run's format keeps its font, size and
// other properties.
QTextCharFormat LinkLook(const QPalette& palette)
{
    QTextCharFormat look;
    look.setFontUnderline(true);
    look.setForeground(palette.color(QPalette::Link));
    return look;
}

}  // namespace

// Links are not followed or opened by the browser itself; presses are reported through OnURLClick
// instead. Undo is off, so loading content builds no undo history.
TRichEditURL::TRichEditURL(QWidget* parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

// Picks RTF or plain text from the bytes, then renders the result through ShowDocument.
void TRichEditURL::LoadContent(std::string_view bytes)
{
    ShowDocument(ReadRichOrPlainText(bytes));
}

// The format caches are keyed by pointer: Paragraphs returns pointers into the document's interned
// format lists, so one pointer stands for one distinct format. The caches are local to this call
// and are valid only while doc lives.
void TRichEditURL::ShowDocument(const RtfDocument& doc)
{
    clear();
    QTextDocument* d = document();
    // Runs without a font of their own use the widget's font.
    d->setDefaultFont(font());
    const QTextCharFormat look = LinkLook(palette());
    // Each format of the document is turned into the view's once.
    std::unordered_map<const RtfCharFormat*, QTextCharFormat> charFormats;
    std::unordered_map<const RtfParaFormat*, QTextBlockFormat> blockFormats;
    const auto charFormat = [&](const RtfCharFormat* f) -> const QTextCharFormat& {
        auto it = charFormats.find(f);
        if (it == charFormats.end()) {
            QTextCharFormat made = CharFormat(*f, doc);
            // Links of the document itself get the look of links.
            if (made.isAnchor() && !f->Underline)
                made.merge(look);
            it = charFormats.emplace(f, made).first;
        }
        return it->second;
    };
    QTextCursor cursor(d);
    // All insertions form one edit block, which is closed after the last paragraph.
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfDocument::Paragraph& p : doc.Paragraphs()) {
        auto block = blockFormats.find(p.Format);
        if (block == blockFormats.end())
            block = blockFormats.emplace(p.Format, BlockFormat(*p.Format, doc)).first;
        // The cleared document already holds one empty block; the first paragraph takes it over
        // instead of leaving it empty at the top.
        if (first)
            cursor.setBlockFormat(block->second);
        else
            cursor.insertBlock(block->second, QTextCharFormat());
        first = false;
        // The links of the paragraph are found in its whole text and marked
        // as the text goes in: one pass, no cursor moves over laid-out text.
        QString text;
        // Each entry is a run's start offset in the paragraph's text, paired with its format; a
        // run ends where the next one starts.
        std::vector<std::pair<qsizetype, const RtfCharFormat*>> runs;
        for (const RtfDocument::Run& r : p.Runs) {
            runs.push_back({text.size(), r.Format});
            text += RunText(r.Text);
        }
        const std::vector<TextRange> links =
            FindLinks(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
        std::size_t link = 0;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            qsizetype at = runs[r].first;
            const qsizetype end = r + 1 < runs.size() ? runs[r + 1].first : text.size();
            const QTextCharFormat& own = charFormat(runs[r].second);
            while (at < end) {
                while (link < links.size() && qsizetype(links[link].Start + links[link].Length) <= at)
                    ++link;
                qsizetype cut = end;
                bool inLink = false;
                if (link < links.size()) {
                    const auto start = qsizetype(links[link].Start);
                    if (start > at)
                        cut = std::min(end, start);
                    else {
                        inLink = true;
                        // A link crossing a run boundary is inserted as one marked piece per run.
                        cut = std::min(end, start + qsizetype(links[link].Length));
                    }
                }
                // A link the document made itself (a hyperlink field) keeps its target.
                if (inLink && !own.isAnchor()) {
                    QTextCharFormat marked = own;
                    marked.merge(look);
                    marked.setAnchor(true);
                    // Every piece of a link gets the link's whole text as its target, even when
                    // the link is split across runs.
                    marked.setAnchorHref(text.mid(qsizetype(links[link].Start), qsizetype(links[link].Length)));
                    cursor.insertText(text.mid(at, cut - at), marked);
                } else {
                    cursor.insertText(text.mid(at, cut - at), own);
                }
                at = cut;
            }
        }
    }
    cursor.endEditBlock();
    // Margins set earlier are applied to the new content.
    ApplyMargins();
    // The view starts at the top of the new content.
    moveCursor(QTextCursor::Start);
}

// Works block by block, because FindLinks' offsets are relative to block.text(); adding
// block.position() turns them into document positions.
void TRichEditURL::MarkLinks()
{
    QTextDocument* d = document();
    const QTextCharFormat look = LinkLook(palette());
    for (QTextBlock block = d->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const TextRange& r : FindLinks(text.toStdU16String())) {
            QTextCursor c(d);
            c.setPosition(block.position() + static_cast<int>(r.Start));
            c.setPosition(block.position() + static_cast<int>(r.Start + r.Length), QTextCursor::KeepAnchor);
            // A link the document made itself (a hyperlink field) keeps its target.
            QTextCursor probe(d);
            // QTextCursor::charFormat reads the character before the position, so Start + 1 reads
            // the link's first character.
            probe.setPosition(block.position() + static_cast<int>(r.Start) + 1);
            if (probe.charFormat().isAnchor())
                continue;
            // The look is merged, so the run keeps its font and size and gains only underline,
            // colour and the anchor.
            QTextCharFormat link = look;
            link.setAnchor(true);
            link.setAnchorHref(text.mid(static_cast<qsizetype>(r.Start), static_cast<qsizetype>(r.Length)));
            c.mergeCharFormat(link);
        }
        // Links of the document itself get the same look.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Anchors that are already underlined are left with their own colour.
            if (!frag.charFormat().isAnchor() || frag.charFormat().fontUnderline())
                continue;
            QTextCursor c(d);
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            c.mergeCharFormat(look);
        }
    }
}

void TRichEditURL::SetInnerMargins(int left, int right)
{
    leftMargin_ = left;
    rightMargin_ = right;
    ApplyMargins();
}

// The margins go on the root frame, so they apply to the whole document and not to single
// paragraphs.
void TRichEditURL::ApplyMargins()
{
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat f = root->frameFormat();
    f.setLeftMargin(leftMargin_);
    f.setRightMargin(rightMargin_);
    root->setFrameFormat(f);
}

// Example: an empty view holds one empty block, so it counts 0; "a" followed by "b" in two
// paragraphs counts 2.
int TRichEditURL::LineCount() const
{
    const QTextDocument* d = document();
    const int blocks = d->blockCount();
    return d->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

QString TRichEditURL::LinkAt(const QPoint& viewportPos) const
{
    // anchorAt takes viewport coordinates and returns the anchor's target, or an empty string.
    return anchorAt(viewportPos);
}

void TRichEditURL::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first, so the normal cursor placement happens and the link selection
    // below replaces it.
    QTextBrowser::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const QString url = LinkAt(pos);
    if (url.isEmpty())
        return;
    try {
        // Select the whole link: the run of text around the press that
        // carries the same target.
        const int at = cursorForPosition(pos).position();
        const QTextBlock block = document()->findBlock(at);
        int start = -1;
        int end = -1;
        // True once the run of matching fragments found so far covers the pressed position.
        const auto holdsPress = [&] { return start >= 0 && start <= at && at <= end; };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.charFormat().isAnchor() && frag.charFormat().anchorHref() == url) {
                // Fragments that touch (a new one starts where the last ended) and carry the same
                // target extend one run. Example: fragments [10,14) and [14,20) with a press at 16
                // select 10 to 20.
                if (start < 0 || frag.position() != end)
                    start = frag.position();
                end = frag.position() + frag.length();
            } else {
                // The first run that holds the press wins; any other run is dropped when a
                // non-matching fragment ends it.
                if (holdsPress())
                    break;
                start = end = -1;
            }
        }
        // A run reaching the block's end may still miss the press, so it is checked once more.
        if (!holdsPress())
            start = -1;
        if (start >= 0) {
            QTextCursor sel(document());
            sel.setPosition(start);
            sel.setPosition(end, QTextCursor::KeepAnchor);
            setTextCursor(sel);
        }
        // The signal carries the target even when no run holding the press was found to select.
        emit OnURLClick(this, url);
    } catch (...) {
        // A link that cannot be read is a click on nothing.
    }
}

}  // namespace qx
