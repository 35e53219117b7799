// The uninstall program's window: it checks through the handshake that
// Quorvix started it, takes the list of what to remove, waits for Quorvix to
// end, deletes and removes one record per turn of the event loop, and shows
// the outcome.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "stub/stub_actions.h"
#include "uninstall/link_socket.h"

namespace qx::stub {

class UninstallStub : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 395;
    static constexpr int kHeight = 146;

    // `link` to the Quorvix that started this program and `installed`, what
    // its install manifest lists, both checked already (null: refuse);
    // `ownFile` is removed at the end if it is still the file this program
    // runs from.
    UninstallStub(std::unique_ptr<LinkChannel> link, std::optional<InstalledCopy> installed, std::string ownFile);
    ~UninstallStub() override;

    enum class State { Refused, Waiting, Processing, Completed };
    State CurrentState() const { return state_; }
    // Label 1's text as the program made it (line breaks "\r\n").
    const std::string& MainText() const { return mainText_; }
    int RecordCount() const { return count_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* CloseButton = nullptr;

signals:
    // Completed or refused: the text of label 1 is final.
    void Settled();

private:
    void Start(std::optional<InstalledCopy> installed);
    std::string ProgramCaption();
    void SetMainText(const std::string& text);
    void SetPathLabel(const char* verb, const std::string& path);
    void OnLinkReadable();
    void Handle(const LinkMessage& message);
    void TakeRecord(const LinkMessage& message);
    void Step();
    void PostStep();
    void WaitForProcess(std::uint32_t pid);
    void WaitEnded();
    void Finish();
    void CreateCloseButton(bool centred);

    std::unique_ptr<LinkChannel> link_;
    std::unique_ptr<InstalledTree> tree_;
    std::unique_ptr<QSocketNotifier> linkNotifier_;
    std::deque<LinkRecord> queue_;
    int count_ = 0;
    std::string log_ = "\r\n";
    std::string mainText_;
    std::string ownFile_;
    State state_ = State::Refused;
    // Waiting for the program's process to end.
    int processFd_ = -1;
    std::unique_ptr<QSocketNotifier> processNotifier_;
    QTimer processPoll_;
    std::uint32_t waitedPid_ = 0;
    bool waiting_ = false;
};

}  // namespace qx::stub
