// quorvix-find: the duplicate search of Quorvix on the command line. It makes
// the window's checks, runs the same walk and comparison, and prints the
// result list as the window would export it.
#include <sys/stat.h>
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
#include "search/abort_flag.h"
#include "search/file_table.h"
#include "search/mask.h"
#include "search/matching.h"
#include "search/run_checks.h"
#include "search/walk.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitWriteFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStopped = 130;

constexpr std::string_view kVersion = "quorvix-find (Quorvix) 0.1.0\n";

// The window's texts carry Windows line ends; a terminal wants "\n".
void Tell(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 1);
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
    std::cerr << "quorvix-find: " << error << "\nTry 'quorvix-find --help'.\n" << std::flush;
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

// The checked masks must compile before anything is walked; the message
// names the mask and where in it the fault lies.
bool MasksValid(const std::vector<std::string>& masks, const char* option)
{
    for (const std::string& mask : masks) {
        try {
            qx::TMask compiled(mask);
        } catch (const qx::EMaskException& e) {
            Tell(qx::InvalidMaskText(mask));
            std::cerr << "quorvix-find: " << option << " \"" << mask << "\": the fault is at position "
                      << e.Position() << ".\n" << std::flush;
            return false;
        }
    }
    return true;
}

bool ReportProblems(const std::vector<qx::FolderProblem>& problems)
{
    for (const qx::FolderProblem& problem : problems)
        Tell(problem.Message);
    return problems.empty();
}

// The window's folder checks, and two more that the window gets from its
// folder list editing or does not need: a folder named twice, and a folder
// that reaches into another through a symbolic link. Both would let the walk
// collect the same file twice, and a file listed as its own duplicate is one
// that a clean-up would delete for good.
bool FoldersAcceptable(const std::vector<qx::FolderItem>& folders)
{
    if (!ReportProblems(qx::CheckFolderList(folders, qx::IsExistingDirectory)))
        return false;

    std::vector<struct stat> ids(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i)
        ::stat(folders[i].Path.c_str(), &ids[i]);
    for (std::size_t j = 1; j < folders.size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            if (ids[i].st_dev == ids[j].st_dev && ids[i].st_ino == ids[j].st_ino) {
                Tell(qx::FormatText(qx::kFmtFolderAlreadyListed, folders[j].Path.c_str()));
                return false;
            }
        }
    }

    std::vector<qx::FolderItem> resolved = folders;
    for (qx::FolderItem& item : resolved) {
        if (char* real = ::realpath(item.Path.c_str(), nullptr)) {
            item.Path = real;
            std::free(real);
        }
    }
    return ReportProblems(qx::CheckFolderList(resolved, qx::IsExistingDirectory));
}

int Run(const qx::cli::CliOptions& options)
{
    // 1. Criteria.
    const qx::CompareCriteriaSet criteria =
        qx::CriteriaFrom(options.Name, options.Size, options.Date, options.Crc);
    if (criteria == 0) {
        Tell(qx::kMsgNoCriterion);
        return kExitUsage;
    }
    // 2. CRC-32 without size: nobody can answer the window's question here,
    // so the search goes on as after "No".
    if (options.Crc && !options.Size) {
        Tell(qx::kMsgCrcWithoutSize);
        Tell("quorvix-find: going on without a size comparison (add --size to include one).");
    }
    if (!MasksValid(options.IncludeMasks, "--include") || !MasksValid(options.ExcludeMasks, "--exclude"))
        return kExitUsage;

    // 3. Folders: absolute and normalised first, so that the nesting checks
    // see one spelling per folder.
    std::optional<std::string> cwd;
    std::vector<qx::FolderItem> folders;
    for (const qx::cli::FolderArgument& arg : options.Folders) {
        if (arg.Text[0] != '/' && !cwd) {
            cwd = qx::cli::WorkingFolder();
            if (!cwd) {
                std::cerr << "quorvix-find: cannot read the working folder: " << std::strerror(errno)
                          << "\n" << std::flush;
                return kExitUsage;
            }
        }
        folders.push_back({qx::cli::NormaliseFolder(arg.Text, cwd.value_or("/")), arg.Recursive});
    }
    if (!FoldersAcceptable(folders))
        return kExitUsage;

    // 4. The run.
    InstallStopHandlers();
    qx::AbortFlag.store(false);
    qx::CompareCriteria = criteria;
    qx::cli::CliHost host(STDOUT_FILENO, STDERR_FILENO);

    qx::WalkOptions walk;
    walk.Folders = folders;
    walk.SkipHidden = options.SkipHidden;
    walk.SkipSystem = options.SkipSystem;
    walk.LimitSize = options.LimitSize;
    walk.LimitOp = options.LimitOp;
    walk.LimitValue = options.LimitValue;
    walk.LimitUnit = options.LimitUnit;
    walk.IncludeMasks = options.IncludeMasks;
    walk.ExcludeMasks = options.ExcludeMasks;
    walk.DetailedStatus = host.WantsStatus();

    qx::FileTable table;
    qx::BuildFileList(walk, table, host);

    std::optional<std::string> tooFew;
    if (!qx::AbortFlag.load()) {
        tooFew = qx::TooFewFilesMessage(table.FileCount());
        if (!tooFew) {
            qx::MatchOptions match;
            match.Criteria = criteria;
            match.DetailedStatus = host.WantsStatus();
            match.ShowCrc = options.Crc;
            host.BeginCompare();
            qx::FindDuplicates(table, match, host);
        }
    }
    const bool written = host.Finish();

    if (!written) {
        std::cerr << "quorvix-find: cannot write the results: " << std::strerror(host.Writer().Error())
                  << "\n" << std::flush;
        return kExitWriteFailed;
    }
    if (g_stopSignal != 0)
        return kExitStopped;
    if (tooFew) {
        Tell(*tooFew);
        return kExitOk;
    }
    if (host.Writer().RowCount() == 0 && !qx::AbortFlag.load())
        Tell(qx::kMsgNoDuplicates);
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv)
{
    // Names, case folding and the date-time text follow the user's locale.
    std::setlocale(LC_ALL, "");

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
        std::cout << kVersion << std::flush;
        return kExitOk;
    }
    return Run(options);
}
