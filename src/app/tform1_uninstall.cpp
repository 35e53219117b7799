// The window's side of the start-up switches and of uninstalling: the
// command-line scan, the uninstall procedure, and the answers to the
// uninstall program.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QGuiApplication>

#include "app/tform1.h"
#include "controls/desktop_services.h"
#include "controls/message_service.h"
#include "platform/temp_folder.h"
#include "settings/command_line.h"
#include "settings/install_record.h"
#include "settings/link_server.h"
#include "settings/uninstall_files.h"
#include "settings/uninstall_host.h"
#include "settings/uninstall_texts.h"

// The uninstall program's bytes live in a resource of a static library: name
// it once so the linker keeps it.
static void InitStubResource()
{
    Q_INIT_RESOURCE(uninstall_stub);
}

namespace qx {
namespace {

std::string ReadStubBytes()
{
    InitStubResource();
    QFile resource(QStringLiteral(":/stub/quorvix-uninstall"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return resource.readAll().toStdString();
}

}  // namespace

void TForm1::ScanCommandLine()
{
    std::vector<std::string> arguments;
    for (const QString& arg : QCoreApplication::arguments())
        arguments.push_back(arg.toStdString());
    ScanCommandLine(RebuildCommandLine(arguments));
}

void TForm1::ScanCommandLine(const std::string& line)
{
    for (const CommandLineAction& action : ScanCommandLineText(line)) {
        if (action.What == CommandLineAction::Uninstall) {
            RunUninstaller();
            continue;
        }
        // Pages 1 to 4 exist; a higher number changes nothing. Showing the
        // help page runs the page change, which loads the help text.
        if (action.PageNumber <= PageControl1->count())
            PageControl1->setCurrentIndex(action.PageNumber - 1);
    }
}

void TForm1::SetStartFolders(const std::vector<std::string>& folders)
{
    CLBoxFo->clear();
    for (const std::string& folder : folders)
        CLBoxFo->AddEntry(QFile::decodeName(QByteArray::fromStdString(folder)), true);
    ButtonRemoveFo->setEnabled(CLBoxFo->count() > 0);
    if (CLBoxFo->count() > 0)
        CLBoxFo->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void TForm1::RunUninstaller()
{
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kUninstallingTitle));
    if (QXMessageOut(kMsgUninstallQuestion, MsgKind::Question) != IDYES) {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvix"));
        return;
    }
    DeleteRegistrySettings();

    UninstallHost& host = CurrentUninstallHost();
    const std::string stubFile = StubFileName(TempFolder());
    // Only a file this run wrote is started: in a shared temporary folder
    // someone else may have put a file of that name there in the meantime.
    const std::string bytes = ReadStubBytes();
    const bool written = !bytes.empty() && WriteStubFile(stubFile, bytes);
    // The stub finds this window through the link, so it listens before the
    // stub starts.
    if (!uninstallerLink_) {
        LinkServer::Handlers handlers;
        handlers.Caption = [this] { return windowTitle().toStdString(); };
        handlers.Request = [this](LinkChannel& stub, std::uint32_t) { UninstRequest(stub); };
        uninstallerLink_ = LinkServer::Open(std::move(handlers)).release();
        if (uninstallerLink_)
            uninstallerLink_->setParent(this);
    }
    if (written && uninstallerLink_ && host.StartStub(stubFile, std::to_string(uninstallerLink_->Number())))
        return;

    const std::string program = host.ProgramFile();
    if (QXMessageOutFmt(MsgKind::Question, kFmtUninstallerNotRun, program.c_str()) == IDYES)
        Shell().OpenFolder(FolderOf(program));
}

InstallRecordInfo TForm1::InstallInfo() const
{
    InstallRecordInfo info;
    info.DisplayName = windowTitle().toStdString();
    info.Version = VersionText().toStdString();
    info.ProgramFile = CurrentUninstallHost().ProgramFile();
    info.Today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
    return info;
}

void TForm1::DeleteRegistrySettings()
{
    DeleteSettingsAndInstallRecord();
    // Closing must not write the settings again.
    ButtonDelReg->setEnabled(false);
    CheckBoxSaveReg->setChecked(false);
}

void TForm1::ButtonDelRegClick()
{
    DeleteRegistrySettings();
}

void TForm1::UninstRequest(LinkChannel& stub)
{
    UninstallHost& host = CurrentUninstallHost();
    const UninstallPlan plan = PlanUninstall(host.ProgramFile(), host.ProcessId());
    RemoveInstalledLinks(host.ProgramFile());
    const std::uint32_t self = uninstallerLink_->Number();
    SendWaitForProcess(stub, self, plan.ProcessId);
    for (const std::string& file : plan.Files)
        SendDeleteFile(stub, self, file);
    SendRemoveFolder(stub, self, plan.Folder);
    SendStartUninstall(stub);
    // Closed from the event loop, after the link has finished with this
    // message. The settings are already deleted, so closing writes nothing.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace qx
