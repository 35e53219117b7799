// The main window's life: creation, start-up steps, the busy/idle switch,
// page changes and anchoring on resize.
#include "app/tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>

#include "app/busy_cursor.h"
#include "search/abort_flag.h"
#include "i18n/languages.h"

namespace qx {

namespace {

QColor WindowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

QColor ButtonFaceColour()
{
    return QApplication::palette().color(QPalette::Button);
}

// The background colour of an input control. A drop-down list paints its
// face with the button role, so it gets the colour there too.
void SetControlColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, colour);
    if (qobject_cast<QComboBox*>(w))
        pal.setColor(QPalette::Button, colour);
    w->setPalette(pal);
}

bool IsInputControl(QWidget* w)
{
    return qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<THintCheckListBox*>(w);
}

bool TakesListColour(QWidget* w)
{
    return qobject_cast<QSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<THintCheckListBox*>(w) ||
           qobject_cast<QLineEdit*>(w);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorvix"));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    setFont(font);
    setAutoFillBackground(true);
    CreateControls();
    WireOptionsPage();
    WireFileOperations();
    WireListCommands();
    connect(ButtonDelReg, &QPushButton::clicked, this, [this] { ButtonDelRegClick(); });
    resize(kDesignWidth, kDesignHeight);
    // The smallest client area: 180 wide, 156 high; the window manager adds
    // its frame and caption around it. No maximum.
    setMinimumSize(kMinClientWidth, kMinClientHeight);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
}

TForm1::~TForm1()
{
    // The pages are destroyed after this body, and they still send events
    // on the way (resizes among them): nothing may route them to the form
    // any more.
    delete aboutPageEvents_;
}

void TForm1::FormCreate()
{
    // 1. The background of every second group, derived from the window colour.
    const QColor window = WindowColour();
    InitAltGroupColor(window.red(), window.green(), window.blue());

    // 2. Link labels: the hand cursor.
    InstallHandCursor();

    // 3.-11. Settings: load the options from the registry, migrate older
    //    values, add the default exclude masks on a first start, repair the
    //    size-limit operator. A value that cannot be read ends the start-up
    //    here, after its error box; the window opens anyway.
    const bool loaded = LoadSettings();
    ReportDamagedSettings();
    if (!loaded)
        return;

    // 12. On a small screen the window takes the whole width of the work area.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (screen->geometry().width() <= 640)
            resize(screen->availableGeometry().width(), height());
    }

    // 13. The path column gives up the room a vertical scroll bar takes.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView1);
    ListView1->header()->resizeSection(1, ListView1->header()->sectionSize(1) - scrollBar);
    // From here on the path column takes the width the window gains, and
    // gives way when a value column widens, keeping the room beside the
    // columns that the design size leaves.
    int designColumns = 0;
    for (int width : kResultColumnWidths)
        designColumns += width;
    ListView1->SetPathColumnFills(kDesignListWidth - (designColumns - scrollBar));
    ApplyLayoutSettings();

    // 14. The command line (-page N, -uninstall).
    ScanCommandLine();
}

void TForm1::SetFormState(bool busy)
{
    // 1.-3. The list: greyed while busy, usable only when it holds entries,
    // and its popup menu goes with its usability.
    ListView1->SetBusyLook(busy);
    ListView1->setEnabled(ResultRowCount() > 0);
    ListView1->SetPopupAutoOpen(ListView1->isEnabled());
    const QColor listColour = ListView1->palette().color(QPalette::Base);

    // 4. Every control: the results page's buttons follow the list; all
    //    other buttons and option controls are usable exactly when idle.
    //    Input controls take the list's colour (edits stay usable, but grey).
    for (QWidget* w : components_) {
        if (IsInputControl(w)) {
            if (w->parentWidget() == TabSheetQuorvix)
                w->setEnabled(ListView1->isEnabled());
            else
                w->setEnabled(!busy);
        }
        if (TakesListColour(w))
            SetControlColour(w, listColour);
    }

    // 5. Cancel works only while busy.
    ButtonCancel->setEnabled(busy);

    busy_ = busy;
    // 6. A new operation starts without a pending abort.
    if (busy) {
        AbortFlag = false;
        return;
    }

    // 7. Back to idle.
    if (ResultRowCount() == 0) {
        LabelStatus->setText(TrQ("Quorvix", "状态:空闲"));
    } else {
        ListView1->Model().RecountChecked();
        ListView1->ShowCheckedSummary();
    }
    Animate1->SetClip(Animation::None);
    SetPercentText(QStringLiteral("0%"));
    ProgressBar1->setValue(0);
    ApplySizeLimitControls();
    ButtonRemoveFo->setEnabled(CLBoxFo->count() > 0);
    ButtonRemoveLiMa->setEnabled(CLBoxLiMa->count() > 0);
    ButtonRemoveExMa->setEnabled(CLBoxExMa->count() > 0);
}

void TForm1::SetPercentText(const QString& text)
{
    LabelPercent->setText(text);
    SizeLabelPercent();
}

void TForm1::ApplySizeLimitControls()
{
    const bool on = CheckBoxLimitSize->isChecked();
    const QColor colour = on ? WindowColour() : ButtonFaceColour();
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxLimitSize, SpinEditLimitSize, ComboBoxLimitSizeUnit}) {
        w->setEnabled(on);
        SetControlColour(w, colour);
    }
}

void TForm1::PageControl1Change()
{
    // The help page loads its text the first time it shows, under the busy
    // cursor, which comes back also when loading fails.
    if (PageControl1->currentWidget() != TabSheetHelp || REHelp->LineCount() > 0)
        return;
    BusyCursorSwitch cursor;
    cursor.Set(true);
    LoadHelp();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplyAnchors();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (sorting_) {
        closeAfterSort_ = true;
        event->ignore();
        return;
    }
    // A search lets the message loop run, so the window can be closed while
    // one is busy: stop it at its next poll instead of letting it run on
    // behind a window that is gone.
    if (busy_)
        AbortFlag = true;
    FormClose();
    event->accept();
}

// ---- Result list glue ----

int TForm1::ResultRowCount() const
{
    return static_cast<int>(ListView1->RowCount());
}

void TForm1::ClearResultRows()
{
    ListView1->ClearRows();
}

void TForm1::AppendResultRows(std::vector<ResultRow>&& rows)
{
    if (!rows.empty())
        ListView1->AppendRows(std::move(rows));
}

void TForm1::ResetCheckedTotals()
{
    ListView1->Model().ResetCheckedCounters();
}

}  // namespace qx
