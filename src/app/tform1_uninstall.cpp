// The window's side of the start-up switches and of uninstalling: the
// command-line scan, the uninstall procedure, and the answers to the
// uninstall program.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <unistd.h>

#include "app/tform1.h"
#include "controls/desktop_services.h"
#include "controls/message_service.h"
#include "settings/command_line.h"
#include "uninstall/install_manifest.h"
#include "uninstall/install_record.h"
#include "uninstall/link_server.h"
#include "uninstall/stub_start.h"
#include "uninstall/uninstall_files.h"
#include "uninstall/uninstall_host.h"
#include "uninstall/uninstall_texts.h"

// The uninstall program's bytes live in a resource of a static library: name
// it once so the linker keeps it.
static void InitStubResource()
{
    Q_INIT_RESOURCE(uninstall_stub);
}

namespace qx {
namespace {

// How long the uninstall program may take to start and answer.
constexpr int kHandshakeTimeoutMs = 30000;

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
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(Tr("Quorvix", kUninstallingTitle)));
    if (QXMessageOut(kMsgUninstallQuestion, MsgKind::Question) != IDYES) {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvix"));
        return;
    }
    // Only what the install step put in place is removed; a program without
    // its manifest removes nothing, its settings included.
    UninstallHost& host = CurrentUninstallHost();
    const std::string program = host.ProgramFile();
    const std::optional<InstalledCopy> installed = FindInstallManifest(program);
    if (!installed) {
        QXMessageOutFmt(MsgKind::Warning, kFmtNotInstalledByInstallStep, program.c_str());
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvix"));
        return;
    }
    if (uninstallerLink_)
        return;  // one uninstall program at a time
    // The settings go only once the uninstall program has started and
    // answered (the handshake): until then nothing is deleted.
    if (StartUninstaller(*installed))
        return;
    const std::string manifest = installed->ManifestPath();
    if (QXMessageOutFmt(MsgKind::Question, kFmtUninstallerNotStarted, manifest.c_str()) == IDYES)
        Shell().OpenFolder(FolderOf(program));
}

bool TForm1::StartUninstaller(const InstalledCopy& installed)
{
    const std::string bytes = ReadStubBytes();
    if (bytes.empty())
        return false;
    UninstallHost& host = CurrentUninstallHost();
    // A folder where programs may not run (mounted noexec) is never tried;
    // a start that fails anyway moves on to the next folder.
    for (const std::string& folder : StubFolders()) {
        // Only a file this run wrote is started: in a shared temporary
        // folder someone else may have put a file of that name there.
        const std::string stubFile = StubFileName(folder);
        if (!WriteStubFile(stubFile, bytes))
            continue;
        int ours = -1;
        int theirs = -1;
        if (!MakeLinkPair(ours, theirs)) {
            ::unlink(stubFile.c_str());
            return false;
        }
        const bool started = host.StartStub(stubFile, theirs);
        ::close(theirs);
        if (!started) {
            ::close(ours);
            ::unlink(stubFile.c_str());
            continue;
        }
        stubFile_ = stubFile;
        LinkServer::Handlers handlers;
        handlers.Caption = [this] { return windowTitle().toStdString(); };
        handlers.Handshake = [this] { DeleteRegistrySettings(); };
        handlers.Request = [this, installed](LinkChannel& stub) { UninstRequest(stub, installed); };
        handlers.Ended = [this] { UninstallerEnded(); };
        uninstallerLink_ = new LinkServer(std::make_unique<LinkChannel>(ours), std::move(handlers));
        uninstallerLink_->setParent(this);
        // An uninstall program that never answers is one that did not run.
        QPointer<LinkServer> link = uninstallerLink_;
        QTimer::singleShot(kHandshakeTimeoutMs, this, [this, link] {
            if (link && link == uninstallerLink_ && !link->HandshakeDone())
                UninstallerEnded();
        });
        return true;
    }
    return false;
}

void TForm1::UninstallerEnded()
{
    LinkServer* link = uninstallerLink_;
    if (!link)
        return;
    uninstallerLink_ = nullptr;
    link->deleteLater();
    if (link->RequestDone())
        return;  // it has all it needs; the window is closing
    // It ended early: its file is left behind, so it goes here.
    if (!stubFile_.empty())
        ::unlink(stubFile_.c_str());
    stubFile_.clear();
    const std::string program = CurrentUninstallHost().ProgramFile();
    if (link->HandshakeDone()) {
        // The settings went with the handshake.
        if (QXMessageOutFmt(MsgKind::Question, kFmtUninstallerNotRun, program.c_str()) == IDYES)
            Shell().OpenFolder(FolderOf(program));
        return;
    }
    const std::optional<InstalledCopy> installed = FindInstallManifest(program);
    const std::string manifest = installed ? installed->ManifestPath() : FolderOf(program) + kManifestName;
    if (QXMessageOutFmt(MsgKind::Question, kFmtUninstallerNotStarted, manifest.c_str()) == IDYES)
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

void TForm1::UninstRequest(LinkChannel& stub, const InstalledCopy& installed)
{
    UninstallHost& host = CurrentUninstallHost();
    const UninstallPlan plan = PlanUninstall(installed, host.ProcessId());
    const std::uint32_t self = host.ProcessId();
    bool sent = SendWaitForProcess(stub, self, plan.ProcessId);
    for (const std::string& file : plan.Files)
        sent = sent && SendDeleteFile(stub, self, file);
    for (const std::string& folder : plan.Folders)
        sent = sent && SendRemoveFolder(stub, self, folder);
    sent = sent && SendStartUninstall(stub);
    if (!sent) {
        // The uninstall program did not take its orders: the settings are
        // gone, the files are not.
        if (LinkServer* link = std::exchange(uninstallerLink_, nullptr))
            link->deleteLater();
        const std::string program = host.ProgramFile();
        if (QXMessageOutFmt(MsgKind::Question, kFmtUninstallerNotRun, program.c_str()) == IDYES)
            Shell().OpenFolder(FolderOf(program));
        return;
    }
    // Closed from the event loop, after the link has finished with this
    // message. The settings are already deleted, so closing writes nothing.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace qx
