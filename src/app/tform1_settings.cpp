// Loading the options at start-up and saving them when the window closes.
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <functional>
#include <optional>

#include "app/tform1.h"
#include "controls/message_service.h"
#include "results/result_sort.h"
#include "platform/format_text.h"
#include "settings/hive_file.h"
#include "uninstall/install_record.h"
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

// A settings file that was too large or no file at all is said once, right
// after loading, so the user knows why the defaults are back.
void ShowHiveNotices()
{
    for (const HiveNotice& notice : TakeHiveNotices()) {
        const std::string path = QFile::encodeName(notice.Path).toStdString();
        if (notice.KeptAs.isEmpty())
            QXMessageOutFmt(MsgKind::Warning, kFmtSettingsNotAFile, path.c_str());
        else
            QXMessageOutFmt(MsgKind::Warning, kFmtSettingsTooLarge, path.c_str(),
                            QFile::encodeName(notice.KeptAs).toStdString().c_str());
    }
}

}  // namespace

bool TForm1::LoadSettings()
{
    unsigned pending = AddMasks | CheckDll | CheckSys;
    try {
        TRegistry reg;
        const bool opened =
            reg.OpenKey(kKeySoftware, false) && reg.OpenKey(kKeyMaker, false) && reg.OpenKey(kKeyProduct, false);
        // A damaged settings file has been kept aside and what could be
        // read of it is here: the user hears of it once (ReportDamagedSettings),
        // and a value it lost keeps its default instead of ending the start-up.
        const bool salvaged = !settingsDamage_.empty() || !(settingsDamage_ = TakeHiveDamage()).empty();
        auto readable = [&](const char* name, RegType type) {
            if (!salvaged)
                return true;  // as designed: a missing value is an error
            const std::optional<RegType> stored = reg.GetDataType(name);
            return stored == type || (type == RegType::Sz && stored == RegType::ExpandSz);
        };
        auto readFlag = [&](QCheckBox* box, const char* name) {
            if (readable(name, RegType::Dword))
                box->setChecked(reg.ReadBool(name));  // runs its click handler, as a click would
        };
        auto readInteger = [&](const char* name, const std::function<void(int)>& use) {
            if (readable(name, RegType::Dword))
                use(reg.ReadInteger(name));
        };
        auto readList = [&](THintCheckListBox* list, QPushButton* remove, const char* entries, const char* marks) {
            if (readable(entries, RegType::Sz) && readable(marks, RegType::Sz))
                ReadList(reg, list, remove, entries, marks);
        };
        if (opened) {
            CheckBoxSaveReg->setChecked(true);
            ButtonDelReg->setEnabled(true);
            readFlag(CheckBoxName, regval::NamesIdentical);
            readFlag(CheckBoxSize, regval::SizesIdentical);
            readFlag(CheckBoxDate, regval::DatesIdentical);
            readFlag(CheckBoxCRC, regval::CRC32Identical);

            // The older release kept two flags where exclude masks are now.
            const bool legacy = reg.ValueExists(regval::LeaveOutDll);
            if (legacy) {
                pending = AddMasks;
                if (readable(regval::LeaveOutDll, RegType::Dword) && reg.ReadBool(regval::LeaveOutDll))
                    pending |= CheckDll;
                if (readable(regval::LeaveOutSys, RegType::Dword) && reg.ReadBool(regval::LeaveOutSys))
                    pending |= CheckSys;
                reg.DeleteValue(regval::LeaveOutDll);
                reg.DeleteValue(regval::LeaveOutSys);
            } else {
                pending = 0;
                readFlag(CheckBoxStatus, regval::HideStatus);
            }

            if (reg.ValueExists(regval::MoveToTrash))  // unknown to older settings: off then
                readFlag(CheckBoxTrash, regval::MoveToTrash);
            readFlag(CheckBoxReadOnly, regval::LeaveOutReadOnly);
            readFlag(CheckBoxHidden, regval::LeaveOutHidden);
            readFlag(CheckBoxArchive, regval::LeaveOutArchive);
            readFlag(CheckBoxSystem, regval::LeaveOutSystem);
            readFlag(CheckBoxLimitSize, regval::LeaveOutSizeLimitActivated);
            readInteger(regval::LeaveOutBiggerSmaller, [this](int v) { ComboBoxLimitSize->setCurrentIndex(v); });
            if (reg.ValueExists(regval::LeaveOutSizeUnit))
                readInteger(regval::LeaveOutSizeUnit, [this](int v) { ComboBoxLimitSizeUnit->setCurrentIndex(v); });
            readInteger(regval::LeaveOutSizeLimit, [this](int v) { SpinEditLimitSize->setValue(v); });

            readList(CLBoxFo, ButtonRemoveFo, regval::Folders, regval::FoldersRecursively);
            if (!legacy) {
                readList(CLBoxLiMa, ButtonRemoveLiMa, regval::MaskLimit, regval::MaskLimitChecked);
                readList(CLBoxExMa, ButtonRemoveExMa, regval::MaskExclude, regval::MaskExcludeChecked);
            }
            ReadLayoutSettings(reg);
            // What was read of a damaged file, with the defaults for what was
            // lost, is a complete set again, so the next start reads it
            // without an error.
            if (salvaged && !legacy)
                WriteSettingsValues(reg);
        }
    } catch (const RegistryError& error) {
        // The registry object is gone (with what it changed) before the box
        // shows; the controls keep what was loaded so far.
        ShowHiveNotices();
        PlainMessageBox(QString::fromUtf8(kApplicationTitle), ErrorReportText(error.what()), MB_OK | MB_ICONERROR);
        return false;
    }
    ShowHiveNotices();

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

void TForm1::ReportDamagedSettings()
{
    std::vector<HiveDamage> damage = std::move(settingsDamage_);
    settingsDamage_.clear();
    for (HiveDamage& more : TakeHiveDamage())
        damage.push_back(std::move(more));
    for (const HiveDamage& d : damage) {
        const std::string file = ListBytes(d.File);
        std::string text = d.KeptAs.isEmpty()
                               ? FormatText(Tr("Quorvix", kFmtSettingsDamagedNotKept), file.c_str())
                               : FormatText(Tr("Quorvix", kFmtSettingsDamaged), file.c_str(), ListBytes(d.KeptAs).c_str());
        if (d.Line > 0)
            text += FormatText(Tr("Quorvix", kFmtSettingsDamagedLine), d.Line);
        text += Tr("Quorvix", kMsgSettingsDamagedLoaded);
        QXMessageOut(text, MsgKind::Warning);
    }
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
        WriteSettingsValues(reg);
        WriteLayoutSettings(reg);
    }
    ButtonDelReg->setEnabled(true);
    WriteInstallRecord(reg, InstallInfo());
}

void TForm1::WriteSettingsValues(TRegistry& reg) const
{
    {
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
        reg.WriteBool(regval::MoveToTrash, CheckBoxTrash->isChecked());
        WriteList(reg, CLBoxFo, regval::Folders, regval::FoldersRecursively);
        WriteList(reg, CLBoxLiMa, regval::MaskLimit, regval::MaskLimitChecked);
        WriteList(reg, CLBoxExMa, regval::MaskExclude, regval::MaskExcludeChecked);
    }
}

}  // namespace qx
