// Find and Cancel: the checks before a search, the two phases driven
// through the window's search host, and the outcome messages.
#include <QFile>
#include <QGuiApplication>

#include "app/search_host_window.h"
#include "app/tform1.h"
#include "controls/keyboard_focus.h"
#include "controls/message_service.h"
#include "search/abort_flag.h"
#include "search/mask.h"
#include "search/matching.h"
#include "search/run_checks.h"
#include "search/walk.h"

namespace qx {

namespace {

// The application-starting cursor (arrow with a small hourglass) for as
// long as the object lives or until Release().
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { Release(); }
    void Release()
    {
        if (active_) {
            QGuiApplication::restoreOverrideCursor();
            active_ = false;
        }
    }

private:
    bool active_ = true;
};

std::string ToLocal8Bit(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

std::vector<FolderItem> FolderItems(const THintCheckListBox& list)
{
    std::vector<FolderItem> items;
    items.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        items.push_back({ToLocal8Bit(list.item(i)->text()), list.IsChecked(i)});
    return items;
}

std::vector<std::string> CheckedMasks(const THintCheckListBox& list)
{
    // A list without a checked mask is not built and does not filter.
    if (!AnyItemChecked(list.CheckMarks()))
        return {};
    std::vector<std::string> masks;
    for (int i = 0; i < list.count(); ++i)
        if (list.IsChecked(i))
            masks.push_back(ToLocal8Bit(list.item(i)->text()));
    return masks;
}

}  // namespace

void TForm1::ButtonRunClick()
{
    // 1. At least one criterion.
    if (!CheckBoxName->isChecked() && !CheckBoxSize->isChecked() && !CheckBoxDate->isChecked() &&
        !CheckBoxCRC->isChecked()) {
        PageControl1->setCurrentWidget(TabSheetOptions);
        GiveKeyboardFocus(CheckBoxName);
        QXMessageOut(kMsgNoCriterion, MsgKind::Warning);
        return;
    }

    // 2. A checksum without the size is a poor test; offer to add the size.
    if (CheckBoxCRC->isChecked() && !CheckBoxSize->isChecked()) {
        PageControl1->setCurrentWidget(TabSheetOptions);
        GiveKeyboardFocus(CheckBoxSize);
        const int answer = QXMessageOutFlags(kMsgCrcWithoutSize, MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            CheckBoxSize->setChecked(true);
    }

    // 3. Nothing to search: offer to add a folder, but do not search now.
    if (CLBoxFo->count() == 0) {
        PageControl1->setCurrentWidget(TabSheetOptions);
        GiveKeyboardFocus(ButtonAddFo);
        if (QXMessageOut(kMsgEmptyFolderList, MsgKind::Question) == IDYES)
            ButtonAddFoClick();
        return;
    }

    // 4.-5. Every folder must exist, and no recursive folder may contain
    // another entry (it would be scanned twice).
    BusyCursor cursor;
    const std::vector<FolderItem> folders = FolderItems(*CLBoxFo);
    const std::vector<FolderProblem> problems = CheckFolderList(folders, IsExistingDirectory);
    for (const FolderProblem& problem : problems)
        QXMessageOut(problem.Message, MsgKind::Error);
    if (!problems.empty()) {
        PageControl1->setCurrentWidget(TabSheetOptions);
        GiveKeyboardFocus(ButtonAddFo);
        cursor.Release();
        return;
    }

    // 6. Start.
    PageControl1->setCurrentWidget(TabSheetQuorvix);
    ClearResultRows();
    SetFormState(true);
    // -- sorting: no column sorted (SortState = 7) --
    CompareCriteria = CriteriaFrom(CheckBoxName->isChecked(), CheckBoxSize->isChecked(), CheckBoxDate->isChecked(),
                                   CheckBoxCRC->isChecked());

    // 7. Measure the status line once for the whole run.
    geometry_ = ComputeStatusGeometry(
        [this](std::string_view t) {
            return LabelStatus->fontMetrics().horizontalAdvance(
                QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
        },
        LabelStatus->TabWidth());
    cursor.Release();

    WindowSearchHost host(*this);
    FileTable table;

    // 8. Walk.
    WalkOptions walk;
    walk.Folders = folders;
    walk.SkipHidden = CheckBoxHidden->isChecked();
    walk.SkipSystem = CheckBoxSystem->isChecked();
    walk.LimitSize = CheckBoxLimitSize->isChecked();
    walk.LimitOp = static_cast<SizeLimitOp>(std::max(0, ComboBoxLimitSize->currentIndex()));
    walk.LimitValue = SpinEditLimitSize->value();
    walk.LimitUnit = std::max(0, ComboBoxLimitSizeUnit->currentIndex());
    walk.IncludeMasks = CheckedMasks(*CLBoxLiMa);
    walk.ExcludeMasks = CheckedMasks(*CLBoxExMa);
    walk.DetailedStatus = !CheckBoxStatus->isChecked();
    try {
        BuildFileList(walk, table, host);
    } catch (const EMaskException& e) {
        // A mask that does not compile (say, one stored by hand) must not
        // leave the window busy: report it and end the run as cancelled.
        table.Clear();
        QXMessageOutFmt(MsgKind::Error, "'%s' is an invalid mask at (%d)", e.Mask().c_str(), e.Position());
        AbortFlag = true;
    }

    // 9. Compare, unless cancelled or there is too little to compare.
    if (!AbortFlag) {
        if (std::optional<std::string> tooFew = TooFewFilesMessage(table.FileCount())) {
            host.Flush();
            QXMessageOut(*tooFew, MsgKind::Information);
            AbortFlag = true;
        } else {
            Animate1->SetClip(Animation::FindFile);
            MatchOptions match;
            match.Criteria = CompareCriteria;
            match.DetailedStatus = walk.DetailedStatus;
            match.ShowCrc = CheckBoxCRC->isChecked();
            FindDuplicates(table, match, host);
        }
    }
    host.Flush();

    // 10. The table belongs to this run only.
    table.Clear();

    // 11.-12.
    SetFormState(false);
    PageControl1->setCurrentWidget(TabSheetQuorvix);
    ResetCheckedTotals();

    // 13.
    if (ResultRowCount() == 0 && !AbortFlag)
        QXMessageOut(kMsgNoDuplicates, MsgKind::Information);
}

void TForm1::ButtonCancelClick()
{
    if (QXMessageOut(kMsgReallyAbort, MsgKind::Question) != IDYES)
        return;
    AbortFlag = true;
    if (activeHost_)
        activeHost_->DropPendingStatus();
    LabelStatus->setText(QString::fromUtf8(kStatusAborting.data(), static_cast<qsizetype>(kStatusAborting.size())));
    ButtonCancel->setEnabled(false);
}

}  // namespace qx
