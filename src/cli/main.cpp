// quorvix-find: the duplicate search of Quorvix on the command line. It runs
// the window's search (the same checks, walk and comparison) and prints the
// result list as the window would export it.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/folder_path.h"
#include "platform/format_text.h"
#include "platform/tr_text.h"
#include "platform/ui_language.h"
#include "platform/version.h"
#include "search/abort_flag.h"
#include "search/run_checks.h"
#include "search/search_run.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitWriteFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStopped = 130;


// The window's texts carry Windows line ends; a terminal wants "\n". Every
// message names the program, as the messages of other commands do.
void Tell(std::string_view text)
{
    text = qx::Tr("Quorvix", text);  // the window's texts in the user's language
    std::string out = "quorvix-find: ";
    out.reserve(out.size() + text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    out += '\n';
    std::cerr << out << std::flush;
}

int UsageError(const std::string& error)
{
    std::cerr << "quorvix-find: " << error << "\n" << qx::Tr("quorvix-find", "Try 'quorvix-find --help'.") << "\n" << std::flush;
    return kExitUsage;
}

// Ctrl-C stops the search like Cancel: the loops notice the flag at their
// next poll and the groups found so far stay printed. A second Ctrl-C ends
// the program at once (SA_RESETHAND brings the default action back).
volatile std::sig_atomic_t g_stopSignal = 0;

static_assert(std::atomic<bool>::is_always_lock_free,
              "the signal handler needs a lock-free abort flag");

extern "C" void OnStopSignal(int signal)
{
    g_stopSignal = signal;
    qx::AbortFlag.store(true, std::memory_order_relaxed);
}

void InstallStopHandlers()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The command line's side of the search run: messages go to standard error,
// nobody answers questions, and the closing message waits until the result
// lines are out and the status line is gone.
class CliFrontEnd final : public qx::SearchFrontEnd {
public:
    CliFrontEnd() : host_(STDOUT_FILENO, STDERR_FILENO) {}

    qx::cli::CliHost& Host() { return host_; }
    bool Written() const { return written_; }
    const std::optional<std::string>& ClosingMessage() const { return closing_; }

    void NoCriterion(std::string_view text) override { Tell(text); }
    // Nobody can answer the window's question here, so the search goes on
    // as after "No".
    qx::CrcAnswer AskCrcWithoutSize(std::string_view text) override
    {
        Tell(text);
        Tell(qx::Tr("quorvix-find", "going on without a size comparison (add --size to include one)."));
        return qx::CrcAnswer::WithoutSize;
    }
    void EmptyFolderList(std::string_view text) override { Tell(text); }
    void FolderProblems(const std::vector<std::string>& texts) override
    {
        for (const std::string& text : texts)
            Tell(text);
    }
    void InvalidMask(const qx::InvalidMaskReport& report) override
    {
        Tell(report.Text);
        std::cerr << "quorvix-find: " << (report.List == qx::MaskListKind::Include ? "--include" : "--exclude")
                  << " \"" << report.Mask << "\"" << qx::FormatText(qx::Tr("quorvix-find", ": the fault is at position %d.\n"), report.Position)
                  << std::flush;
    }

    void Starting() override { InstallStopHandlers(); }
    void Comparing() override { host_.BeginCompare(); }
    void TooFewFiles(std::string_view text) override { closing_ = std::string(text); }
    void Finished() override { written_ = host_.Finish(); }
    std::size_t ListedRowCount() override { return host_.Writer().RowCount(); }
    void NoDuplicates(std::string_view text) override { closing_ = std::string(text); }

private:
    qx::cli::CliHost host_;
    bool written_ = false;
    std::optional<std::string> closing_;
};

int Run(const qx::cli::CliOptions& options)
{
    // Folders absolute and normalised first, so that the nesting checks see
    // one spelling per folder.
    qx::SearchRequest request;
    std::optional<std::string> cwd;
    for (const qx::cli::FolderArgument& arg : options.Folders) {
        if (arg.Text[0] != '/' && !cwd) {
            cwd = qx::cli::WorkingFolder();
            if (!cwd) {
                std::cerr << "quorvix-find: " << qx::Tr("quorvix-find", "cannot read the working folder: ") << std::strerror(errno)
                          << "\n" << std::flush;
                return kExitUsage;
            }
        }
        request.Walk.Folders.push_back({qx::cli::NormaliseFolder(arg.Text, cwd.value_or("/")), arg.Recursive});
    }
    request.Name = options.Name;
    request.Size = options.Size;
    request.Date = options.Date;
    request.Crc = options.Crc;
    request.Walk.SkipHidden = options.SkipHidden;
    request.Walk.SkipSystem = options.SkipSystem;
    request.Walk.LimitSize = options.LimitSize;
    request.Walk.LimitOp = options.LimitOp;
    request.Walk.LimitValue = options.LimitValue;
    request.Walk.LimitUnit = options.LimitUnit;
    request.Walk.IncludeMasks = options.IncludeMasks;
    request.Walk.ExcludeMasks = options.ExcludeMasks;

    CliFrontEnd front;
    request.Walk.DetailedStatus = front.Host().WantsStatus();
    if (qx::RunSearch(std::move(request), front, front.Host()) == qx::SearchOutcome::NotStarted)
        return kExitUsage;

    if (!front.Written()) {
        std::cerr << "quorvix-find: " << qx::Tr("quorvix-find", "cannot write the results: ") << std::strerror(front.Host().Writer().Error())
                  << "\n" << std::flush;
        return kExitWriteFailed;
    }
    if (g_stopSignal != 0)
        return kExitStopped;
    if (front.ClosingMessage())
        Tell(*front.ClosingMessage());
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv)
{
    // Names, case folding and the date-time text follow the user's locale.
    std::setlocale(LC_ALL, "");
    qx::UseCatalogue(qx::SystemLanguage());
    // A reader that went away (quorvix-find ... | head) makes the next write
    // fail with EPIPE instead of ending the program: it then stops the
    // search and ends with status 1 and its message, as for any failed write.
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> args(argv + 1, argv + argc);
    const qx::cli::ParseResult parsed = qx::cli::ParseArguments(args);
    if (!parsed.Options)
        return UsageError(parsed.Error);
    const qx::cli::CliOptions& options = *parsed.Options;
    if (options.ShowHelp) {
        std::cout << qx::cli::UsageText() << std::flush;
        return kExitOk;
    }
    if (options.ShowVersion) {
        std::cout << "quorvix-find (Quorvix) " << qx::kQuorvixVersion << std::endl;
        return kExitOk;
    }
    return Run(options);
}
