#include "app/search_front_window.h"

#include "app/tform1.h"
#include "controls/keyboard_focus.h"
#include "controls/message_service.h"
#include "results/result_sort.h"
#include "settings/mask_list_rules.h"

namespace qx {

WindowSearchFrontEnd::WindowSearchFrontEnd(TForm1& form) : form_(form), host_(form) {}

WindowSearchFrontEnd::~WindowSearchFrontEnd() = default;

void WindowSearchFrontEnd::NoCriterion(std::string_view text)
{
    form_.PageControl1->setCurrentWidget(form_.TabSheetOptions);
    GiveKeyboardFocus(form_.CheckBoxName);
    QXMessageOut(text, MsgKind::Warning);
}

CrcAnswer WindowSearchFrontEnd::AskCrcWithoutSize(std::string_view text)
{
    form_.PageControl1->setCurrentWidget(form_.TabSheetOptions);
    GiveKeyboardFocus(form_.CheckBoxSize);
    const int answer = QXMessageOutFlags(text, MB_ICONQUESTION | MB_YESNOCANCEL);
    if (answer == IDCANCEL)
        return CrcAnswer::Cancel;
    if (answer == IDYES) {
        form_.CheckBoxSize->setChecked(true);
        return CrcAnswer::AddSize;
    }
    return CrcAnswer::WithoutSize;
}

// Offers to add a folder, but the search does not start either way.
void WindowSearchFrontEnd::EmptyFolderList(std::string_view text)
{
    form_.PageControl1->setCurrentWidget(form_.TabSheetOptions);
    GiveKeyboardFocus(form_.ButtonAddFo);
    if (QXMessageOut(text, MsgKind::Question) == IDYES)
        form_.ButtonAddFoClick();
}

void WindowSearchFrontEnd::CheckingFolders()
{
    cursor_.Set(true);
}

void WindowSearchFrontEnd::FolderProblems(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        QXMessageOut(text, MsgKind::Error);
    form_.PageControl1->setCurrentWidget(form_.TabSheetOptions);
    GiveKeyboardFocus(form_.ButtonAddFo);
    cursor_.Set(false);
}

// A mask that does not compile can only come from stored settings edited by
// hand (the lists refuse one as it is typed): the notice of the mask lists,
// with the list that holds the mask in front.
void WindowSearchFrontEnd::InvalidMask(const InvalidMaskReport& report)
{
    cursor_.Set(false);
    form_.PageControl1->setCurrentWidget(form_.TabSheetOptions);
    GiveKeyboardFocus(report.List == MaskListKind::Include ? form_.CLBoxLiMa : form_.CLBoxExMa);
    ShowInvalidMaskNotice(report.Text);
}

void WindowSearchFrontEnd::Starting()
{
    form_.PageControl1->setCurrentWidget(form_.TabSheetQuorvix);
    form_.ClearResultRows();
    form_.SetFormState(true);
    SortState = kSortNone;

    // Measure the status line once for the whole run; the phases run with
    // the normal cursor.
    TStatusLabel* label = form_.LabelStatus;
    form_.geometry_ = ComputeStatusGeometry(
        [label](std::string_view t) {
            return label->fontMetrics().horizontalAdvance(
                QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
        },
        label->TabWidth());
    cursor_.Set(false);
}

void WindowSearchFrontEnd::TooFewFiles(std::string_view text)
{
    host_.Flush();
    QXMessageOut(text, MsgKind::Information);
}

void WindowSearchFrontEnd::Finished()
{
    host_.Flush();
    form_.SetFormState(false);
    form_.PageControl1->setCurrentWidget(form_.TabSheetQuorvix);
    form_.ResetCheckedTotals();
}

std::size_t WindowSearchFrontEnd::ListedRowCount()
{
    return static_cast<std::size_t>(form_.ResultRowCount());
}

void WindowSearchFrontEnd::NoDuplicates(std::string_view text)
{
    QXMessageOut(text, MsgKind::Information);
}

}  // namespace qx
