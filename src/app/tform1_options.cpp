// Options page handlers: folder and mask list editing, option reactions.
#include "app/tform1.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <functional>

#include "controls/browse_folder_dlg.h"
#include "controls/keyboard_focus.h"
#include "controls/message_service.h"
#include "settings/folder_list_rules.h"
#include "settings/mask_list_rules.h"
#include "i18n/languages.h"

namespace qx {

namespace {

// Routes events of the options page's controls to the window's handlers
// without the window having to be their event filter for everything else.
class OptionsEventFilter final : public QObject {
public:
    OptionsEventFilter(QObject* parent, std::function<bool(QObject*, QEvent*)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return handler_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> handler_;
};

// The list's selected entry (its one selected row), or -1. A current row
// without a selection does not count: the user has picked nothing yet.
int SelectedIndex(const THintCheckListBox* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void SelectIndex(THintCheckListBox* list, int index)
{
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

}  // namespace

void TForm1::WireOptionsPage()
{
    connect(ButtonAddFo, &QPushButton::clicked, this, [this] { ButtonAddFoClick(); });
    for (QPushButton* remove : {ButtonRemoveFo, ButtonRemoveLiMa, ButtonRemoveExMa})
        connect(remove, &QPushButton::clicked, this, [this, remove] { ButtonRemoveClick(remove); });
    for (QPushButton* add : {ButtonAddLiMa, ButtonAddExMa})
        connect(add, &QPushButton::clicked, this, [this, add] { ButtonAddMaClick(add); });
    // A check box's handler runs whenever its state changes, by a click or
    // when the settings are loaded into it.
    connect(CheckBoxLimitSize, &QCheckBox::toggled, this, [this] { CheckBoxLimitSizeClick(); });
    connect(CheckBoxCRC, &QCheckBox::toggled, this, [this] { CheckBoxCRCClick(CheckBoxCRC); });
    // Only the user's pick of a unit changes the maximum; loading does not.
    connect(ComboBoxLimitSizeUnit, &QComboBox::activated, this, [this] { ComboBoxLimitSizeUnitChange(); });

    auto* filter = new OptionsEventFilter(this, [this](QObject* watched, QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (watched == CLBoxFo || watched == CLBoxLiMa || watched == CLBoxExMa)
                CLBoxKeyDown(watched, key);
            else if (watched == EditLiMa || watched == EditExMa)
                return EditMaKeyDown(watched, key);
            return false;
        }
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (watched == CLBoxFo->viewport())
                CLBoxFoMouseDown(mouse->button(), true, mouse->position().toPoint());
            else if (watched == CLBoxLiMa->viewport())
                CLBoxMaDblClick(CLBoxLiMa);
            else if (watched == CLBoxExMa->viewport())
                CLBoxMaDblClick(CLBoxExMa);
            return false;
        }
        case QEvent::Paint:
            if (watched == pbArrowUp) {
                QPainter painter(pbArrowUp);
                pbArrowUpPaint(painter);
                return true;
            }
            return false;
        default:
            return false;
        }
    });
    for (QObject* watched : std::initializer_list<QObject*>{CLBoxFo, CLBoxLiMa, CLBoxExMa, EditLiMa, EditExMa,
                                                            CLBoxFo->viewport(), CLBoxLiMa->viewport(),
                                                            CLBoxExMa->viewport(), pbArrowUp})
        watched->installEventFilter(filter);
}

// ---- Folder list ----

void TForm1::ButtonAddFoClick()
{
    const int selected = SelectedIndex(CLBoxFo);
    std::string folder = selected >= 0 ? CLBoxFo->item(selected)->text().toStdString() : std::string();
    if (!CurrentFolderPicker().Pick(this, TrQ("Quorvix", "选择文件夹"), std::string(), folder, true, true))
        return;

    std::vector<FolderItem> listed;
    for (int i = 0; i < CLBoxFo->count(); ++i)
        listed.push_back({CLBoxFo->item(i)->text().toStdString(), CLBoxFo->IsChecked(i)});
    const AddFolderDecision decision = DecideAddFolder(listed, folder);
    for (const FolderNotice& notice : decision.Notices)
        QXMessageOut(notice.Text, notice.Kind);
    if (!decision.Append)
        return;
    CLBoxFo->AddEntry(QString::fromStdString(folder), decision.Checked);
    ButtonRemoveFo->setEnabled(true);
    if (SelectedIndex(CLBoxFo) < 0)
        SelectIndex(CLBoxFo, 0);
}

void TForm1::ButtonRemoveClick(QObject* sender)
{
    THintCheckListBox* list = sender == ButtonRemoveFo     ? CLBoxFo
                              : sender == ButtonRemoveLiMa ? CLBoxLiMa
                              : sender == ButtonRemoveExMa ? CLBoxExMa
                                                           : nullptr;
    if (!list)
        return;
    const int selected = SelectedIndex(list);
    if (selected < 0) {
        // Nothing picked: show which entry "-" would remove, remove nothing.
        if (list->count() > 0)
            SelectIndex(list, 0);
        return;
    }
    delete list->takeItem(selected);
    if (list->count() > 0)
        SelectIndex(list, std::min(selected, list->count() - 1));
    else
        static_cast<QWidget*>(sender)->setEnabled(false);
}

void TForm1::CLBoxKeyDown(QObject* sender, int key)
{
    if (key != Qt::Key_Delete)
        return;
    // Delete works whatever the modifiers, also while "-" is disabled.
    if (sender == CLBoxFo)
        ButtonRemoveClick(ButtonRemoveFo);
    else if (sender == CLBoxLiMa)
        ButtonRemoveClick(ButtonRemoveLiMa);
    else if (sender == CLBoxExMa)
        ButtonRemoveClick(ButtonRemoveExMa);
}

void TForm1::CLBoxFoMouseDown(Qt::MouseButton button, bool doubleClick, const QPoint& pos)
{
    // A double click on the free area below the entries adds a folder.
    if (button == Qt::LeftButton && doubleClick && !CLBoxFo->indexAt(pos).isValid())
        ButtonAddFoClick();
}

void TForm1::pbArrowUpPaint(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(pbArrowUp->palette().color(QPalette::WindowText), 0));
    const QPoint head[] = {{1, 6}, {5, 2}, {10, 7}};
    painter.drawPolyline(head, 3);
    // The shaft ends just above (5, 12), that point itself not drawn.
    painter.drawLine(QPoint(5, 2), QPoint(5, 11));
}

// ---- Mask lists ----

void TForm1::ButtonAddMaClick(QObject* sender)
{
    const bool include = sender == ButtonAddLiMa;
    if (!include && sender != ButtonAddExMa)
        return;
    THintCheckListBox* list = include ? CLBoxLiMa : CLBoxExMa;
    QLineEdit* edit = include ? EditLiMa : EditExMa;
    QPushButton* remove = include ? ButtonRemoveLiMa : ButtonRemoveExMa;

    std::string mask = AnsiLowerCase(edit->text().toStdString());
    if (mask.empty())
        return;
    if (!IsValidMaskOrTell(mask))
        return;
    if (WantsExtensionSuggestion(mask)) {
        const int answer = QXMessageOutFlags(ExtensionSuggestionText(mask), MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer == IDYES)
            mask.insert(0, 1, '*');
        else if (answer != IDNO)
            return;  // Cancel (or the box closed): nothing added, the text stays
    }
    list->AddEntry(QString::fromStdString(mask), true);
    remove->setEnabled(true);
    if (SelectedIndex(list) < 0)
        SelectIndex(list, 0);
    edit->clear();
}

bool TForm1::EditMaKeyDown(QObject* sender, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (sender == EditLiMa)
        ButtonAddMaClick(ButtonAddLiMa);
    else if (sender == EditExMa)
        ButtonAddMaClick(ButtonAddExMa);
    else
        return false;
    return true;
}

void TForm1::CLBoxMaDblClick(QObject* sender)
{
    const bool include = sender == CLBoxLiMa;
    if (!include && sender != CLBoxExMa)
        return;
    THintCheckListBox* list = include ? CLBoxLiMa : CLBoxExMa;
    QLineEdit* edit = include ? EditLiMa : EditExMa;
    const int selected = SelectedIndex(list);
    if (selected < 0)
        return;
    edit->setText(list->item(selected)->text());
    ButtonRemoveClick(include ? ButtonRemoveLiMa : ButtonRemoveExMa);
    GiveKeyboardFocus(edit);
    edit->deselect();
    edit->setCursorPosition(0);
}

// ---- Option reactions ----

void TForm1::CheckBoxLimitSizeClick()
{
    ApplySizeLimitControls();
}

void TForm1::ComboBoxLimitSizeUnitChange()
{
    const int maximum = SizeLimitMaximum(ComboBoxLimitSizeUnit->currentIndex());
    SpinEditLimitSize->setMaximum(maximum);
    if (SpinEditLimitSize->value() > maximum)
        SpinEditLimitSize->setValue(maximum);
}

void TForm1::CheckBoxCRCClick(QObject* sender)
{
    // Content equality needs equal sizes, so CRC-32 brings the size along;
    // unticking CRC-32 leaves the size criterion alone.
    if (auto* box = qobject_cast<QCheckBox*>(sender); box && box->isChecked())
        CheckBoxSize->setChecked(true);
}

}  // namespace qx
