#include "controls/rich_edit_url.h"

#include <QMouseEvent>
#include <algorithm>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include "controls/link_finder.h"

namespace qx {

namespace {

constexpr double kTwipsPerPixel = 15.0;  // 1440 twips an inch at 96 pixels an inch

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

QTextBlockFormat BlockFormat(const RtfParaFormat& p)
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
    std::vector<int> stops = p.TabStops;
    if (p.FirstIndent < 0)
        stops.push_back(p.LeftIndent);
    std::sort(stops.begin(), stops.end());
    const int lineStart = p.LeftIndent + p.FirstIndent;
    QList<QTextOption::Tab> tabs;
    for (const int t : stops) {
        if (t > lineStart)
            tabs.append(QTextOption::Tab((t - lineStart) / kTwipsPerPixel, QTextOption::LeftTab));
    }
    if (!tabs.isEmpty())
        f.setTabPositions(tabs);
    return f;
}

QTextCharFormat CharFormat(const RtfCharFormat& r, const RtfDocument& doc)
{
    QTextCharFormat f;
    if (r.Font >= 0 && static_cast<std::size_t>(r.Font) < doc.Fonts.size() && !doc.Fonts[r.Font].empty())
        f.setFontFamilies({QString::fromStdString(doc.Fonts[r.Font])});
    if (r.HalfPoints > 0)
        f.setFontPointSize(r.HalfPoints / 2.0);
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
    if (r.Link >= 0 && static_cast<std::size_t>(r.Link) < doc.Links.size()) {
        f.setAnchor(true);
        f.setAnchorHref(QString::fromStdString(doc.Links[r.Link]));
    }
    return f;
}

// A line break inside a paragraph: QTextCursor::insertText would start a
// new paragraph for "\n".
QString RunText(const std::string& utf8)
{
    QString t = QString::fromStdString(utf8);
    t.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    return t;
}

}  // namespace

TRichEditURL::TRichEditURL(QWidget* parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

void TRichEditURL::LoadContent(std::string_view bytes)
{
    ShowDocument(ReadRichOrPlainText(bytes));
}

void TRichEditURL::ShowDocument(const RtfDocument& doc)
{
    clear();
    QTextDocument* d = document();
    d->setDefaultFont(font());
    QTextCursor cursor(d);
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfParagraph& p : doc.Paragraphs) {
        if (first)
            cursor.setBlockFormat(BlockFormat(p.Format));
        else
            cursor.insertBlock(BlockFormat(p.Format), QTextCharFormat());
        first = false;
        for (const RtfRun& r : p.Runs)
            cursor.insertText(RunText(r.Text), CharFormat(r.Format, doc));
    }
    cursor.endEditBlock();
    MarkLinks();
    ApplyMargins();
    moveCursor(QTextCursor::Start);
}

void TRichEditURL::MarkLinks()
{
    QTextDocument* d = document();
    QTextCharFormat look;
    look.setFontUnderline(true);
    look.setForeground(palette().color(QPalette::Link));
    for (QTextBlock block = d->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const TextRange& r : FindLinks(text.toStdU16String())) {
            QTextCursor c(d);
            c.setPosition(block.position() + static_cast<int>(r.Start));
            c.setPosition(block.position() + static_cast<int>(r.Start + r.Length), QTextCursor::KeepAnchor);
            // A link the document made itself (a hyperlink field) keeps its target.
            QTextCursor probe(d);
            probe.setPosition(block.position() + static_cast<int>(r.Start) + 1);
            if (probe.charFormat().isAnchor())
                continue;
            QTextCharFormat link = look;
            link.setAnchor(true);
            link.setAnchorHref(text.mid(static_cast<qsizetype>(r.Start), static_cast<qsizetype>(r.Length)));
            c.mergeCharFormat(link);
        }
        // Links of the document itself get the same look.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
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

void TRichEditURL::ApplyMargins()
{
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat f = root->frameFormat();
    f.setLeftMargin(leftMargin_);
    f.setRightMargin(rightMargin_);
    root->setFrameFormat(f);
}

int TRichEditURL::LineCount() const
{
    const QTextDocument* d = document();
    const int blocks = d->blockCount();
    return d->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

QString TRichEditURL::LinkAt(const QPoint& viewportPos) const
{
    return anchorAt(viewportPos);
}

void TRichEditURL::mousePressEvent(QMouseEvent* event)
{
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
        const auto holdsPress = [&] { return start >= 0 && start <= at && at <= end; };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.charFormat().isAnchor() && frag.charFormat().anchorHref() == url) {
                if (start < 0 || frag.position() != end)
                    start = frag.position();
                end = frag.position() + frag.length();
            } else {
                if (holdsPress())
                    break;
                start = end = -1;
            }
        }
        if (!holdsPress())
            start = -1;
        if (start >= 0) {
            QTextCursor sel(document());
            sel.setPosition(start);
            sel.setPosition(end, QTextCursor::KeepAnchor);
            setTextCursor(sel);
        }
        emit OnURLClick(this, url);
    } catch (...) {
        // A link that cannot be read is a click on nothing.
    }
}

}  // namespace qx
