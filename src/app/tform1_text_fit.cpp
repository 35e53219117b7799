// Translated texts run longer than the design's (English most of all): a
// button, check box or label whose text does not fit its design size grows
// to its text, rightwards and, for a word-wrapped label, to as many lines as
// its height holds. Controls whose text fits keep the design's place and
// size; the texts as written are left exactly as designed.
#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <cstdlib>

#include "app/tform1.h"
#include "i18n/languages.h"

namespace qx {

namespace {

// The width the control needs for its whole text, or 0 when it fits.
int NeededWidth(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return 0;
        if (!label->wordWrap())
            return label->sizeHint().width() > label->width() ? label->sizeHint().width() : 0;
        // A wrapped label keeps its height: it widens until the text fits in it.
        if (label->heightForWidth(label->width()) <= label->height())
            return 0;
        int width = label->width();
        while (label->heightForWidth(width) > label->height() && width < 4 * label->width())
            width += 4;
        return width;
    }
    if (auto* push = qobject_cast<QPushButton*>(w)) {
        // A push button's size hint has a minimum width of its own; only
        // the text and the button's margins count here.
        const int margin = push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push);
        const int needed = push->fontMetrics().horizontalAdvance(push->text()) + 2 * margin + 4;
        return needed > push->width() ? needed : 0;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().isEmpty())
            return 0;
        const int needed = button->sizeHint().width();
        return needed > button->width() ? needed : 0;
    }
    return 0;
}

}  // namespace

void TForm1::FitControlsToTexts()
{
    if (CurrentLanguage() == UiLanguage::AsWritten)
        return;
    std::vector<QWidget*> controls = components_;
    for (QWidget* page : {TabSheetOptions, TabSheetAbout})
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            controls.push_back(child);
    for (QWidget* w : controls) {
        const int needed = NeededWidth(w);
        if (needed == 0)
            continue;
        // Controls further right on the same line move along, so that the
        // grown text does not run under them.
        const int grow = needed - w->width();
        w->resize(needed, w->height());
        for (QWidget* other : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != w && other->metaObject() != &QFrame::staticMetaObject && other->x() >= w->x() + needed - grow && other->x() < w->x() + needed + 2 &&
                std::abs(other->geometry().center().y() - w->geometry().center().y()) <= 4)
                other->move(other->x() + grow, other->y());
        }
        for (Anchored& a : anchored_) {
            if (a.Control == w)
                a.Design.setWidth(needed);
        }
    }
}

}  // namespace qx
