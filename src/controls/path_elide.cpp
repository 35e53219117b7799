#include "controls/path_elide.h"

#include <QStringList>

namespace qx {

namespace {

// Keeps the first `left` and the last `right` characters around the mark.
QString CharsAround(const QString& text, qsizetype left, qsizetype right)
{
    return text.left(left) + QChar(kElisionMark) + text.right(right);
}

// The most characters that fit around the mark, split evenly between the
// two ends (the start gets the odd one).
QString ElideCharsMiddle(const QString& text, const QTextMeasure& measure, int maxWidth)
{
    qsizetype lo = 0, hi = text.size() - 1;  // kept characters: lo fits (or is 0)
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (measure(CharsAround(text, (mid + 1) / 2, mid / 2)) <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    return CharsAround(text, (lo + 1) / 2, lo / 2);
}

}  // namespace

QString ElidePathMiddle(const QString& path, const QTextMeasure& measure, int maxWidth)
{
    if (measure(path) <= maxWidth)
        return path;

    // "/a/b/c/" -> lead "/", folders a, b, c, trail "/"; a path without the
    // leading or trailing slash keeps that form.
    const bool lead = path.startsWith(u'/');
    const bool trail = path.endsWith(u'/') && path.size() > 1;
    const QStringList folders = path.mid(lead ? 1 : 0, path.size() - (lead ? 1 : 0) - (trail ? 1 : 0)).split(u'/');
    const qsizetype count = folders.size();

    auto compose = [&](qsizetype head, qsizetype tail) {
        QStringList shown = folders.mid(0, head);
        shown.append(QString(QChar(kElisionMark)));
        shown.append(folders.mid(count - tail));
        return (lead ? QStringLiteral("/") : QString()) + shown.join(u'/') + (trail ? QStringLiteral("/") : QString());
    };

    if (count < 3 || measure(compose(1, 1)) > maxWidth)
        return ElideCharsMiddle(path, measure, maxWidth);

    // Give the room to folders at the start and at the end in turn, as long
    // as at least one folder stays left out.
    qsizetype head = 1, tail = 1;
    for (bool grew = true; grew && head + tail < count - 1;) {
        grew = false;
        if (head + tail < count - 1 && measure(compose(head + 1, tail)) <= maxWidth) {
            ++head;
            grew = true;
        }
        if (head + tail < count - 1 && measure(compose(head, tail + 1)) <= maxWidth) {
            ++tail;
            grew = true;
        }
    }
    return compose(head, tail);
}

}  // namespace qx
