// Find and Cancel: Find reads the options from the controls and hands them
// to the search run; Cancel raises the abort flag.
#include <QFile>

#include "app/search_front_window.h"
#include "app/search_host_window.h"
#include "app/tform1.h"
#include "controls/message_service.h"
#include "search/abort_flag.h"
#include "search/run_checks.h"
#include "search/search_run.h"

namespace qx {

namespace {

// Converts to the local 8-bit file-name encoding that QFile::encodeName uses, so the search gets
// paths as byte strings.
std::string ToLocal8Bit(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

// Keeps every folder entry in list order, each with its own check mark, checked or not.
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
    SearchRequest request;
    request.Name = CheckBoxName->isChecked();
    request.Size = CheckBoxSize->isChecked();
    request.Date = CheckBoxDate->isChecked();
    request.Crc = CheckBoxCRC->isChecked();
    WalkOptions& walk = request.Walk;
    walk.Folders = FolderItems(*CLBoxFo);
    walk.SkipHidden = CheckBoxHidden->isChecked();
    walk.SkipSystem = CheckBoxSystem->isChecked();
    walk.LimitSize = CheckBoxLimitSize->isChecked();
    // currentIndex() is -1 when the combo box has nothing selected; std::max turns that into entry
    // 0 rather than passing -1 on.
    walk.LimitOp = static_cast<SizeLimitOp>(std::max(0, ComboBoxLimitSize->currentIndex()));
    walk.LimitValue = SpinEditLimitSize->value();
    walk.LimitUnit = std::max(0, ComboBoxLimitSizeUnit->currentIndex());
    walk.IncludeMasks = CheckedMasks(*CLBoxLiMa);
    walk.ExcludeMasks = CheckedMasks(*CLBoxExMa);
    // The check box hides the status, so its value is inverted: ticked gives DetailedStatus false.
    walk.DetailedStatus = !CheckBoxStatus->isChecked();

    // The front end wraps this window only for the length of the RunSearch call, which gets both
    // it and its host.
    WindowSearchFrontEnd front(*this);
    RunSearch(std::move(request), front, front.Host());
}

void TForm1::ButtonCancelClick()
{
    // Only a Yes answer raises the abort; any other answer leaves the run untouched.
    if (QXMessageOut(kMsgReallyAbort, MsgKind::Question) != IDYES)
        return;
    AbortFlag = true;
    if (activeHost_)
        activeHost_->DropPendingStatus();
    LabelStatus->setText(QString::fromUtf8(Tr("Quorvix", kStatusAborting).data(), static_cast<qsizetype>(Tr("Quorvix", kStatusAborting).size())));
    // With Cancel disabled, the same run cannot ask for confirmation a second time.
    ButtonCancel->setEnabled(false);
}

}  // namespace qx
