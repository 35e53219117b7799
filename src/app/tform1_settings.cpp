// Loading the options at start-up and saving them when the window closes.
#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#include "app/tform1.h"
#include "controls/message_service.h"
#include "results/result_sort.h"
#include "settings/install_record.h"
#include "settings/mask_list_rules.h"
#include "settings/registry.h"
#include "settings/settings_keys.h"
#include "settings/string_list_text.h"

namespace qx {

namespace {

// What is left to do about the default exclude masks after loading.
enum PendingDefaultMask : unsigned {
    AddMasks = 1,  // append the four default exclude masks
    CheckDll = 2,  // check "*.dll"
    CheckSys = 4,  // check "*.sys", "*.vxd" and "*.inf"
};

std::string ListBytes(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

QString ListText(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// Replaces the list by the stored entries; a non-empty list gets its check
// marks, its first entry selected and its "-" button enabled.
void ReadList(TRegistry& reg, THintCheckListBox* list, QPushButton* remove, const char* entriesName,
              const char* marksName)
{
    list->clear();
    for (const std::string& entry : SplitListText(reg.ReadString(entriesName)))
        list->AddEntry(ListText(entry), false);
    if (list->count() == 0)
        return;
    const std::string marks = reg.ReadString(marksName);
    for (int i = 0; i < list->count(); ++i)
        list->SetChecked(i, IsMarkedChecked(marks, size_t(i)));
    list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    remove->setEnabled(true);
}

void WriteList(TRegistry& reg, const THintCheckListBox* list, const char* entriesName, const char* marksName)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.push_back(ListBytes(list->item(i)->text()));
    reg.WriteString(entriesName, JoinListText(entries));
    reg.WriteString(marksName, CheckMarkText(list->CheckMarks()));
}

}  // namespace

bool TForm1::LoadSettings()
{
    unsigned pending = AddMasks | CheckDll | CheckSys;
    try {
        TRegistry reg;
        if (reg.OpenKey(kKeySoftware, false) && reg.OpenKey(kKeyMaker, false) && reg.OpenKey(kKeyProduct, false)) {
            CheckBoxSaveReg->setChecked(true);
            ButtonDelReg->setEnabled(true);
            // Setting a check box runs its click handler when the state
            // changes, as a click would.
            CheckBoxName->setChecked(reg.ReadBool(regval::NamesIdentical));
            CheckBoxSize->setChecked(reg.ReadBool(regval::SizesIdentical));
            CheckBoxDate->setChecked(reg.ReadBool(regval::DatesIdentical));
            CheckBoxCRC->setChecked(reg.ReadBool(regval::CRC32Identical));

            // The older release kept two flags where exclude masks are now.
            const bool legacy = reg.ValueExists(regval::LeaveOutDll);
            if (legacy) {
                pending = AddMasks;
                if (reg.ReadBool(regval::LeaveOutDll))
                    pending |= CheckDll;
                if (reg.ReadBool(regval::LeaveOutSys))
                    pending |= CheckSys;
                reg.DeleteValue(regval::LeaveOutDll);
                reg.DeleteValue(regval::LeaveOutSys);
            } else {
                pending = 0;
                CheckBoxStatus->setChecked(reg.ReadBool(regval::HideStatus));
            }

            CheckBoxReadOnly->setChecked(reg.ReadBool(regval::LeaveOutReadOnly));
            CheckBoxHidden->setChecked(reg.ReadBool(regval::LeaveOutHidden));
            CheckBoxArchive->setChecked(reg.ReadBool(regval::LeaveOutArchive));
            CheckBoxSystem->setChecked(reg.ReadBool(regval::LeaveOutSystem));
            CheckBoxLimitSize->setChecked(reg.ReadBool(regval::LeaveOutSizeLimitActivated));
            ComboBoxLimitSize->setCurrentIndex(reg.ReadInteger(regval::LeaveOutBiggerSmaller));
            if (reg.ValueExists(regval::LeaveOutSizeUnit))
                ComboBoxLimitSizeUnit->setCurrentIndex(reg.ReadInteger(regval::LeaveOutSizeUnit));
            SpinEditLimitSize->setValue(reg.ReadInteger(regval::LeaveOutSizeLimit));

            ReadList(reg, CLBoxFo, ButtonRemoveFo, regval::Folders, regval::FoldersRecursively);
            if (!legacy) {
                ReadList(reg, CLBoxLiMa, ButtonRemoveLiMa, regval::MaskLimit, regval::MaskLimitChecked);
                ReadList(reg, CLBoxExMa, ButtonRemoveExMa, regval::MaskExclude, regval::MaskExcludeChecked);
            }
            ReadLayoutSettings(reg);
        }
    } catch (const RegistryError& error) {
        // The registry object is gone (with what it changed) before the box
        // shows; the controls keep what was loaded so far.
        PlainMessageBox(QString::fromUtf8(kApplicationTitle), ErrorReportText(error.what()), MB_OK | MB_ICONERROR);
        return false;
    }

    if (pending & AddMasks) {
        const int first = CLBoxExMa->count();
        for (const char* mask : kDefaultExcludeMasks)
            CLBoxExMa->AddEntry(QString::fromUtf8(mask), false);
        ButtonRemoveExMa->setEnabled(true);
        if (pending & CheckDll)
            CLBoxExMa->SetChecked(first, true);
        if (pending & CheckSys) {
            for (int i = 1; i < 4; ++i)
                CLBoxExMa->SetChecked(first + i, true);
        }
    }

    // A stored operator outside "<", ">", "=" selects nothing: fall back to "<".
    if (ComboBoxLimitSize->currentIndex() < 0)
        ComboBoxLimitSize->setCurrentIndex(0);
    return true;
}

void TForm1::ReadLayoutSettings(TRegistry& reg)
{
    if (reg.GetDataType(regval::WindowPlacement) == RegType::Binary) {
        const std::string bytes = reg.ReadBinaryData(regval::WindowPlacement);
        savedPlacement_ = QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    if (reg.GetDataType(regval::ColumnWidths) == RegType::Sz) {
        savedColumnWidths_.clear();
        const QStringList parts = QString::fromStdString(reg.ReadString(regval::ColumnWidths)).split(u',');
        for (const QString& part : parts) {
            bool ok = false;
            const int width = part.trimmed().toInt(&ok);
            if (!ok || width < 0) {
                savedColumnWidths_.clear();  // not written by this program: ignored whole
                break;
            }
            savedColumnWidths_.push_back(width);
        }
        if (savedColumnWidths_.size() != size_t(kResultColumnCount))
            savedColumnWidths_.clear();
    }
    if (reg.GetDataType(regval::SortState) == RegType::Dword) {
        const std::int32_t state = reg.ReadInteger(regval::SortState);
        const int column = state & kSortColumnMask;
        if (state >= 0 && state <= 0x0F && (column < kResultColumnCount || column == kSortColumnMask))
            SortState = static_cast<std::uint8_t>(state);
    }
}

void TForm1::ApplyLayoutSettings()
{
    if (!savedColumnWidths_.empty()) {
        // A column dragged to nothing would be lost to the user.
        std::vector<int> widths = savedColumnWidths_;
        for (int& width : widths)
            width = std::clamp(width, 8, 4000);
        ListView1->SetColumnWidths(widths);
    }
    if (!savedPlacement_.isEmpty())
        placedFromSettings_ = restoreGeometry(savedPlacement_);
}

void TForm1::WriteLayoutSettings(TRegistry& reg) const
{
    const QByteArray placement = saveGeometry();
    reg.WriteBinaryData(regval::WindowPlacement, std::string_view(placement.constData(), size_t(placement.size())));
    QStringList widths;
    for (int width : ListView1->ColumnWidths())
        widths << QString::number(width);
    reg.WriteString(regval::ColumnWidths, widths.join(u',').toStdString());
    reg.WriteInteger(regval::SortState, SortState);
}

QString TForm1::VersionText() const
{
    // The version label's caption without its "V " prefix.
    return LabelVersion ? LabelVersion->text().mid(2) : QString();
}

void TForm1::FormClose()
{
    if (!CheckBoxSaveReg->isChecked())
        return;
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (reg.OpenKey(kSettingsKeyPath, true)) {
        reg.WriteString(regval::ProgPath, ListBytes(QCoreApplication::applicationFilePath()));
        reg.WriteString(regval::Version, VersionText().toStdString());
        reg.WriteBool(regval::NamesIdentical, CheckBoxName->isChecked());
        reg.WriteBool(regval::SizesIdentical, CheckBoxSize->isChecked());
        reg.WriteBool(regval::DatesIdentical, CheckBoxDate->isChecked());
        reg.WriteBool(regval::CRC32Identical, CheckBoxCRC->isChecked());
        reg.WriteBool(regval::LeaveOutReadOnly, CheckBoxReadOnly->isChecked());
        reg.WriteBool(regval::LeaveOutHidden, CheckBoxHidden->isChecked());
        reg.WriteBool(regval::LeaveOutArchive, CheckBoxArchive->isChecked());
        reg.WriteBool(regval::LeaveOutSystem, CheckBoxSystem->isChecked());
        reg.WriteBool(regval::LeaveOutSizeLimitActivated, CheckBoxLimitSize->isChecked());
        reg.WriteInteger(regval::LeaveOutBiggerSmaller, ComboBoxLimitSize->currentIndex());
        reg.WriteInteger(regval::LeaveOutSizeUnit, ComboBoxLimitSizeUnit->currentIndex());
        reg.WriteInteger(regval::LeaveOutSizeLimit, SpinEditLimitSize->value());
        reg.WriteBool(regval::HideStatus, CheckBoxStatus->isChecked());
        WriteList(reg, CLBoxFo, regval::Folders, regval::FoldersRecursively);
        WriteList(reg, CLBoxLiMa, regval::MaskLimit, regval::MaskLimitChecked);
        WriteList(reg, CLBoxExMa, regval::MaskExclude, regval::MaskExcludeChecked);
        WriteLayoutSettings(reg);
    }
    ButtonDelReg->setEnabled(true);
    WriteInstallRecord(reg, InstallInfo());
}

}  // namespace qx
