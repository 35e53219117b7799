/*
 * The uninstall window, driven by messages from the program at the other end of the link. Start
 * asks that program for its caption, then does a handshake; once accepted, it posts a request.
 * Records sent afterwards are queued by TakeRecord, and a posted step message starts Step, which
 * handles one record per turn, waits for processes through a pidfd or polling, and re-posts itself
 * until Finish shows the log. Without an accepted handshake the window shows a refusal and drops
 * both link_ and tree_, so no record can reach the file system.
 */
#include "stub/uninstall_stub.h"

#include <unistd.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <climits>
#include <cstdio>

#include "stub/stub_actions.h"
#include "i18n/languages.h"

namespace qx::stub {
namespace {

// How long the stub waits for Quorvix to answer a sent message. Quorvix
// starts the stub before its own window is up, and answers once its event
// loop runs.
constexpr int kReplyTimeoutMs = 30000;
constexpr int kPollIntervalMs = 250;

QString Text(const std::string& s)
{
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

// Label texts use the program's "\r\n"; a label breaks lines at "\n".
QString Shown(const std::string& s)
{
    QString t = Text(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

std::uint32_t OwnWindowNumber()
{
    return static_cast<std::uint32_t>(::getpid());
}

}  // namespace

UninstallStub::UninstallStub(std::unique_ptr<LinkChannel> link, std::optional<InstalledCopy> installed,
                             std::string ownFile)
    : link_(std::move(link)), ownFile_(std::move(ownFile))
{
    setObjectName(QStringLiteral("UninstallStubWindow"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(kWidth, kHeight);
    processPoll_.setInterval(kPollIntervalMs);
    // This timer runs only while a process is awaited without a pidfd; its end is seen once kill
    // with signal 0 fails.
    connect(&processPoll_, &QTimer::timeout, this, [this] {
        if (!ProcessStillThere(waitedPid_))
            WaitEnded();
    });
    Start(std::move(installed));
}

UninstallStub::~UninstallStub()
{
    if (processFd_ >= 0)
        ::close(processFd_);
}

void UninstallStub::Start(std::optional<InstalledCopy> installed)
{
    // Without a manifest the link is dropped, so whenever link_ remains there is a manifest to
    // build tree_ from.
    if (!installed)
        link_.reset();
    if (link_)
        tree_ = std::make_unique<InstalledTree>(std::move(*installed));
    // The title names the program at the other end of the link.
    const std::string caption = link_ ? ProgramCaption() : std::string();
    setWindowTitle(link_ ? Text(Tr("Quorvix", "Uninstalling ") + caption) : QString::fromUtf8(Tr("Quorvix", kDefaultTitle)));

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.width() / 2 - 197, s.height() / 2 - 73);
    }

    bool accepted = false;
    if (link_) {
        LinkMessage handshake;
        handshake.Msg = UninstHandshakeMsg;
        handshake.WParam = OwnWindowNumber();
        const std::optional<LinkMessage> reply = link_->Send(handshake, kReplyTimeoutMs);
        // Only a reply whose LParam is kUninstHandshakeValue is accepted; a timeout or any other
        // value means refusal.
        accepted = reply && reply->LParam == kUninstHandshakeValue;
    }
    if (!accepted) {
        link_.reset();  // forget the program: nothing it sends is taken
        tree_.reset();
    }

    const int cw = width(), ch = height();
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(8, 8, cw - 16, ch - 34);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(8, ch - 58, cw - 16, 32);
    if (accepted) {
        state_ = State::Waiting;
        SetMainText(caption + Tr("Quorvix", kBeingRemoved));
        Label2->setText(QString::fromUtf8(Tr("Quorvix", kClosingFiles)));
    } else {
        state_ = State::Refused;
        SetMainText(Tr("Quorvix", kRefusing));
        Label2->setText(QString::fromLatin1(kProductWebAddress));
        CreateCloseButton(false);
    }

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("ProgressBar"));
    Progress->setGeometry(8, ch - 24, cw - 16, 16);
    Progress->setTextVisible(false);
    Progress->setValue(0);

    if (!accepted) {
        std::printf("%s\n", mainText_.c_str());
        std::fflush(stdout);
        // The refusal also goes to standard output; Settled is queued so that it is emitted from
        // the event loop, after construction has returned.
        QMetaObject::invokeMethod(this, &UninstallStub::Settled, Qt::QueuedConnection);
        return;
    }
    linkNotifier_ = std::make_unique<QSocketNotifier>(link_->Fd(), QSocketNotifier::Read);
    connect(linkNotifier_.get(), &QSocketNotifier::activated, this, [this] { OnLinkReadable(); });
    LinkMessage request;
    request.Msg = UninstRequestMsg;
    request.WParam = OwnWindowNumber();
    // If posting fails, the link and its notifier are dropped, and no records can arrive.
    if (!link_->Post(request)) {
        linkNotifier_.reset();
        link_.reset();
    }
}

std::string UninstallStub::ProgramCaption()
{
    LinkMessage get;
    get.Msg = kWmGetText;
    get.LParam = 100;  // room for 99 characters and the terminating zero
    const std::optional<LinkMessage> reply = link_->Send(get, kReplyTimeoutMs);
    return reply ? reply->Data : std::string();
}

void UninstallStub::SetMainText(const std::string& text)
{
    mainText_ = text;
    Label1->setText(Shown(text));
}

void UninstallStub::SetPathLabel(const char* verb, const std::string& path)
{
    const QFontMetrics metrics(Label2->font());
    const QString prefix = QString::fromUtf8(verb);
    const int room = Label2->width() - metrics.horizontalAdvance(prefix);
    Label2->setText(prefix + metrics.elidedText(Text(path), Qt::ElideMiddle, room));
}

void UninstallStub::OnLinkReadable()
{
    std::optional<LinkMessage> message = link_->Read(kReplyTimeoutMs);
    if (!message) {
        // Quorvix has ended (or broke the link): what it sent is queued.
        linkNotifier_.reset();
        link_.reset();
        return;
    }
    Handle(*message);
}

void UninstallStub::Handle(const LinkMessage& message)
{
    // Sent messages expect a reply: data copies become records, and any other sent message is
    // answered with 0.
    if (message.Mode == LinkMode::Sent) {
        if (message.Msg == kWmCopyData) {
            TakeRecord(message);
            return;
        }
        link_->Reply(message, 0);
        return;
    }
    // A step message arriving during a wait is dropped; WaitEnded continues the steps itself.
    if (message.Mode == LinkMode::Posted && message.Msg == UninstStepMsg && !waiting_)
        Step();
}

void UninstallStub::TakeRecord(const LinkMessage& message)
{
    std::optional<LinkRecord> record;
    // Data of another kind, and any record once the window is complete, is refused; the reply 1 or
    // 0 tells the sender whether it was queued.
    if (message.LParam == kLinkRecordDataKind && state_ != State::Completed)
        record = DecodeLinkRecord(message.Data);
    if (record) {
        queue_.push_back(std::move(*record));
        ++count_;
        // The range grows with each record taken: after 3 records and 1 step the bar shows 1 of 3.
        Progress->setRange(0, count_);
    }
    link_->Reply(message, record ? 1 : 0);
}

void UninstallStub::PostStep()
{
    // Queued instead of called, so that link messages and window events are handled between
    // records.
    QMetaObject::invokeMethod(this, &UninstallStub::Step, Qt::QueuedConnection);
}

void UninstallStub::Step()
{
    // A refused window has no tree_; this return keeps Step from reaching it.
    if (state_ == State::Completed || state_ == State::Refused || waiting_)
        return;
    state_ = State::Processing;
    if (queue_.empty()) {
        Finish();
        return;
    }
    const LinkRecord record = std::move(queue_.front());
    queue_.pop_front();
    switch (record.Type) {
    case LinkWaitProcess:
        // A record whose process id or path cannot be read does nothing but still advances the
        // bar.
        if (std::optional<std::uint32_t> pid = RecordProcessId(record)) {
            WaitForProcess(*pid);
            // Not waiting means the process was already gone, so the record counts as done at
            // once.
            if (waiting_)
                return;  // WaitEnded steps on
        }
        break;
    case LinkDeleteFile:
        if (std::optional<std::string> path = RecordPath(record)) {
            SetPathLabel(Tr("Quorvix", kDeleting), *path);
            log_ += tree_->DeleteFile(*path);
        }
        break;
    case LinkRemoveFolder:
        if (std::optional<std::string> path = RecordPath(record)) {
            SetPathLabel(Tr("Quorvix", kRemoving), *path);
            log_ += tree_->RemoveFolder(*path);
        }
        break;
    default:
        break;
    }
    // A waited process advances the bar in WaitEnded instead, so each record is counted once.
    Progress->setValue(Progress->value() + 1);
    PostStep();
}

void UninstallStub::WaitForProcess(std::uint32_t pid)
{
    // The window keeps answering while it waits, so it can be closed.
    processFd_ = OpenProcessForWaiting(pid);
    // The pidfd becomes readable when the process ends, so no polling is needed.
    if (processFd_ >= 0) {
        waiting_ = true;
        processNotifier_ = std::make_unique<QSocketNotifier>(processFd_, QSocketNotifier::Read);
        connect(processNotifier_.get(), &QSocketNotifier::activated, this, [this] { WaitEnded(); });
        return;
    }
    // Without a pidfd, a process that still exists is polled every kPollIntervalMs; one already
    // gone needs no wait.
    if (ProcessStillThere(pid)) {
        waiting_ = true;
        waitedPid_ = pid;
        processPoll_.start();
    }
}

void UninstallStub::WaitEnded()
{
    processPoll_.stop();
    processNotifier_.reset();
    if (processFd_ >= 0) {
        ::close(processFd_);
        processFd_ = -1;
    }
    waiting_ = false;
    Progress->setValue(Progress->value() + 1);
    PostStep();
}

void UninstallStub::Finish()
{
    state_ = State::Completed;
    SetMainText(Tr("Quorvix", kCompleted) + log_);
    delete Label2;
    Label2 = nullptr;
    RemoveOwnFile(ownFile_);

    // Grow the window when the log needs more room than label 1 has.
    const QFontMetrics metrics(Label1->font());
    // The wrapped log is measured at label 1's width with room to spare in height, and 62 pixels
    // are kept below it. With the label at y 8, text 300 high and a window 200 high, excess is 8 +
    // 300 + 62 - 200 = 170, so the window grows by 170.
    const int needed =
        metrics.boundingRect(QRect(0, 0, Label1->width(), INT_MAX / 2), Qt::TextWordWrap, Label1->text()).height();
    const int excess = Label1->y() + needed + 62 - height();
    if (excess > 0) {
        Label1->resize(Label1->width(), needed);
        Progress->move(Progress->x(), Progress->y() + excess);
        setFixedSize(width(), height() + excess);
    }
    CreateCloseButton(true);
    std::printf("%s\n", mainText_.c_str());
    std::fflush(stdout);
    emit Settled();
}

void UninstallStub::CreateCloseButton(bool centred)
{
    CloseButton = new QPushButton(TrQ("Quorvix", "Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    // The completed window centres the button; the refused one puts it at the right, just above
    // the progress bar.
    if (centred)
        CloseButton->setGeometry((width() - 75) / 2, height() - 54, 75, 22);
    else
        CloseButton->setGeometry(width() - 91, height() - 61, 75, 22);
    CloseButton->show();
    CloseButton->setFocus();
    setFocusProxy(CloseButton);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

}  // namespace qx::stub
