// Fault-injection suite for deleting and moving checked files.
//
//   build/bench/bench_fault-injection_bench [kill-rounds]
//
// Stage 1 runs the Delete and Move commands over real temporary trees and
// makes one row fail in every way the file operations can fail (access
// denied, read-only file system, disk full, target exists, source gone,
// changed since the search) at the first, a middle and the last checked
// row, for delete, for a delete into the trash, for a move within one file
// system and for a move across file systems (where the failure strikes in
// the middle of the copy).
// Stage 1c makes the changes another program could make between the search
// and the run (a kept copy removed, rewritten, replaced by a link to the
// checked one, its folder renamed; a parent folder swapped for a link during
// the run; a link, a file or another user's folder in the destination) and
// counts groups left without any copy and files landing outside the
// destination.
// Stage 1d has two processes delete at once over the same pairs, each
// keeping the copy the other deletes; every pair must keep a copy.
// Stage 2 kills (SIGKILL) a child process in the middle of a move of a large
// file across file systems, at random moments, with the unnamed and with
// the named temporary file.
// After every run both sides are checked: no file lost, no file half
// written, and every row that is left agrees with the disk.
// Exit status 0 when all counts that must be zero are zero.
#include <fcntl.h>
#include <dirent.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "results/delete_files.h"
#include "results/move_files.h"
#include "results/result_list.h"
#include "search/abort_flag.h"
#include "support/disk_files.h"

namespace fs = std::filesystem;
using namespace qx;

namespace {

struct Counts {
    long operations = 0;   // file operations tried
    long faults = 0;       // faults injected
    long lost = 0;         // files gone from both sides
    long halfWritten = 0;  // files in a target that are not a complete copy
    long disagree = 0;     // rows whose state disagrees with the disk
    long kills = 0;
    long killedBothSides = 0;   // complete copy at the target and the source still there
    long killedTempsLeft = 0;   // our named temporary files left by a kill
    long killedTempsCleaned = 0;
    long outsideRuns = 0;
    long groupsWithoutCopy = 0;  // duplicate groups of which no copy is left anywhere
    long landedOutside = 0;      // files that ended up outside the destination
};
Counts g;

std::string Pattern(std::size_t size, unsigned seed)
{
    std::string s(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = static_cast<char>(x >> 24);
    }
    return s;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string MakeTempDir(const std::string& base)
{
    std::string p = base + "/quorvix-fault-XXXXXX";
    if (!::mkdtemp(p.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return p;
}

// Answers Yes to every question (confirmations, write access), Yes to the
// system-folder question, and No to removing single rows, so that rows stay
// to be compared with the disk.
class ScriptUi : public FileOpsUi {
public:
    std::string destination;
    int errorBoxes = 0;
    Reply Notice(std::string_view text, MsgKind kind) override
    {
        errorBoxes += kind == MsgKind::Error;
        if (kind != MsgKind::Question)
            return Reply::Ok;
        return text == "现在列表结果中留下一些单个文件(由于某些设置已有文件被删除或移动).\r\n你想从列表结果中删除这些项吗?"
                   ? Reply::No
                   : Reply::Yes;
    }
    Reply AskSystemFolders(std::string_view) override { return Reply::Yes; }
    std::optional<std::string> ChooseDestination() override { return destination; }
};

enum class Kind { AccessDenied, ReadOnly, DiskFull, TargetExists, SourceGone, Changed, RealDiskFull };
const char* KindName(Kind k)
{
    switch (k) {
    case Kind::AccessDenied: return "access denied";
    case Kind::ReadOnly: return "read-only fs";
    case Kind::DiskFull: return "disk full";
    case Kind::TargetExists: return "target exists";
    case Kind::SourceGone: return "source gone";
    case Kind::Changed: return "changed since listed";
    case Kind::RealDiskFull: return "a real small file system filling up";
    }
    return "?";
}

// Trash: a delete into the desktop's trash, whose home trash lies below the
// run's "destination" folder (on the source's file system).
enum class Op { Delete, Trash, MoveSameFs, MoveAcross };
const char* OpName(Op o)
{
    switch (o) {
    case Op::Delete: return "delete";
    case Op::Trash: return "delete to the trash";
    case Op::MoveSameFs: return "move, one file system";
    case Op::MoveAcross: return "move, across file systems";
    }
    return "?";
}

// Delete or Move over `rows` (moving into `dst`), every question answered
// by the script; `list` holds the rows afterwards.
FileRunOutcome RunCommand(Op op, const std::vector<ResultRow>& rows, const std::string& dst, ResultList& list,
                          ScriptUi& ui, FileOps& ops)
{
    list.Append(std::vector<ResultRow>(rows));
    ui.destination = dst;
    AbortFlag = false;
    if (op == Op::Delete || op == Op::Trash)
        return DeleteCheckedFiles(list, ui, ops, {}, op == Op::Trash ? Removal::Trash : Removal::Unlink);
    return MoveCommand(list, ui, ops, {});
}

// Real operations; the call for `failPath` fails: injected errors strike at
// the step where the system would report them (the unlink, the rename, or a
// block in the middle of a copy).
class InjectingOps : public FileOps {
public:
    // `across`: the move crosses file systems, and the failure strikes in
    // the middle of the copy rather than at the rename.
    InjectingOps(bool across, bool forceCopy, const std::string& dataHome = {})
        : across_(across), real_(MakeOptions(forceCopy, dataHome))
    {
    }
    std::string failPath;
    int failErr = 0;

    int DeleteListed(const std::string& path, const FileIdentity& id, Removal removal) override
    {
        ++g.operations;
        armed_ = path == failPath;
        int r = real_.DeleteListed(path, id, removal);
        armed_ = false;
        return r;
    }
    int DeleteDuplicate(const std::string& path, const FileIdentity& id, const std::string& kept,
                        const FileIdentity& keptId, Removal removal) override
    {
        ++g.operations;
        armed_ = path == failPath;
        int r = real_.DeleteDuplicate(path, id, kept, keptId, removal);
        armed_ = false;
        return r;
    }
    void EndRun() override { real_.EndRun(); }
    int CheckListed(const std::string& path, const FileIdentity& id) override { return real_.CheckListed(path, id); }
    int MoveListed(const std::string& from, const FileIdentity& id, const std::string& destination,
                   const std::string& relative) override
    {
        ++g.operations;
        armed_ = from == failPath;
        writes_ = 0;
        int r = real_.MoveListed(from, id, destination, relative);
        armed_ = false;
        return r;
    }
    std::optional<std::uint64_t> AvailableBytes(const std::string& folder) override { return real_.AvailableBytes(folder); }

private:
    RealFileOps::Options MakeOptions(bool copy, const std::string& dataHome)
    {
        RealFileOps::Options o;
        o.AlwaysCopy = copy;
        o.BlockSize = 4096;
        o.Trash.DataHome = dataHome;
        o.Fault = [this](FileStep step) {
            if (!armed_ || failErr == 0)
                return 0;
            switch (step) {
            case FileStep::Unlink: return failErr;
            case FileStep::Rename: return across_ ? 0 : failErr;
            case FileStep::Write: return ++writes_ == 3 ? failErr : 0;  // mid-copy
            default: return 0;
            }
        };
        return o;
    }
    bool across_ = false;
    RealFileOps real_;
    bool armed_ = false;
    int writes_ = 0;
};

// Every regular file below `root`, by path.
std::vector<std::string> FilesBelow(const std::string& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() || it->is_symlink())
            out.push_back(it->path().string());
    return out;
}

void FaultRun(Op op, Kind kind, int position, const std::string& srcBase, const std::string& dstBase)
{
    const int pairs = 5;
    std::string src = MakeTempDir(srcBase);
    std::string dst = op == Op::Delete ? std::string() : MakeTempDir(dstBase);

    // Five pairs; the second copy of each is checked.
    std::vector<ResultRow> rows;
    std::map<std::string, std::string> content;  // source path -> bytes
    for (int p = 0; p < pairs; ++p) {
        std::string data = Pattern(20000 + static_cast<std::size_t>(p) * 1000, static_cast<unsigned>(p + 1));
        for (int copy = 1; copy <= 2; ++copy) {
            std::string path = src + "/c" + std::to_string(copy) + "/f" + std::to_string(p);
            WriteAll(path, data);
            content[path] = data;
            rows.push_back(test::RowForFile(path, static_cast<std::uint8_t>((p + 1) & 1), copy == 2));
        }
    }
    const int failRow = position == 0 ? 1 : position == 1 ? 5 : 9;  // first, middle, last checked row
    const std::string failPath = rows[failRow].FullPath();
    // Where a file ends up: below the destination (a move) or in the trash.
    auto targetOf = [&](const ResultRow& r) {
        return op == Op::Delete ? std::string()
               : op == Op::Trash ? (r.Checked ? dst + "/Trash/files/" + r.Name : std::string())
                                 : TargetFolderFor(dst, r.Folder) + r.Name;
    };
    const std::string failTarget = targetOf(rows[failRow]);

    InjectingOps ops(op == Op::MoveAcross, op == Op::MoveAcross && srcBase == dstBase, op == Op::Trash ? dst : "");
    std::string preexisting;  // content of a target that was there before
    switch (kind) {
    case Kind::AccessDenied: ops.failPath = failPath; ops.failErr = EACCES; break;
    case Kind::ReadOnly: ops.failPath = failPath; ops.failErr = EROFS; break;
    case Kind::DiskFull: ops.failPath = failPath; ops.failErr = ENOSPC; break;
    case Kind::TargetExists:
        if (op == Op::Delete || op == Op::Trash) {
            ops.failPath = failPath;  // a delete fails with EEXIST nowhere; inject it
            ops.failErr = EEXIST;
        } else {
            preexisting = "someone else's file";
            WriteAll(failTarget, preexisting);
        }
        break;
    case Kind::SourceGone:
        ::unlink(failPath.c_str());
        content.erase(failPath);
        break;
    case Kind::Changed:
        std::ofstream(failPath, std::ios::app) << "edited after the search";
        content[failPath] = ReadAll(failPath);
        break;
    case Kind::RealDiskFull: break;  // the destination is a small file system
    }
    ++g.faults;

    ResultList list;
    ScriptUi ui;
    FileRunOutcome outcome = RunCommand(op, rows, dst, list, ui, ops);
    if (kind == Kind::RealDiskFull)
        std::printf("  %zu files moved, %zu failed, disk-full message %s\n", outcome.Done, outcome.Failed,
                    ui.errorBoxes ? "shown" : "NOT shown");

    // Both sides against what was there.
    std::map<std::string, bool> rowLeft;
    for (const ResultRow& r : list.Rows())
        rowLeft[r.FullPath()] = true;
    long lost = 0, half = 0, disagree = 0;
    for (const ResultRow& r : rows) {
        const std::string path = r.FullPath();
        auto it = content.find(path);
        const bool atSource = test::Exists(path);
        const std::string target = targetOf(r);
        const bool atTarget = !target.empty() && test::Exists(target) && !(target == failTarget && !preexisting.empty());
        if (it != content.end()) {
            const bool intactSource = atSource && ReadAll(path) == it->second;
            const bool intactTarget = atTarget && ReadAll(target) == it->second;
            // Only a file the search listed, unchanged, may go for good.
            const bool meantToGo = r.Checked && op == Op::Delete && !(kind == Kind::Changed && path == failPath);
            if (!intactSource && !intactTarget && !(meantToGo && !rowLeft.count(path)))
                ++lost;
            if (atTarget && !intactTarget)
                ++half;
            // A row left must still name its file as it was; a row gone must
            // have taken its file away (to the target, for a move).
            if (rowLeft.count(path)) {
                if (!intactSource || atTarget)
                    ++disagree;
            } else if (atSource || (op != Op::Delete && !intactTarget)) {
                ++disagree;
            }
        } else if (!rowLeft.count(path) && atTarget) {
            ++disagree;  // a vanished source cannot have been moved
        }
    }
    if (!preexisting.empty() && ReadAll(failTarget) != preexisting)
        ++lost;  // the file that was already there has been replaced
    // Nothing else in the target: no temporary file, no partial copy.
    if (!dst.empty())
        for (const std::string& f : FilesBelow(dst)) {
            bool known = f == failTarget && !preexisting.empty();
            for (const ResultRow& r : rows)
                known = known || f == targetOf(r) ||
                        (op == Op::Trash && f == dst + "/Trash/info/" + r.Name + ".trashinfo" && test::Exists(targetOf(r)));
            if (!known)
                ++half;
        }
    if (lost || half || disagree)
        std::printf("  FAULT RUN %s / %s / row %d: lost %ld, half-written %ld, rows disagreeing %ld\n", OpName(op),
                    KindName(kind), failRow, lost, half, disagree);
    g.lost += lost;
    g.halfWritten += half;
    g.disagree += disagree;
    fs::remove_all(src);
    if (!dst.empty())
        fs::remove_all(dst);
}

// ---------------------------------------------------------------- outside changes

// Changes another program makes between the search and the button press
// (the parent swap: during the run, right before the file's turn).
enum class Outside { KeptRemoved, KeptRewritten, KeptRewrittenTimesKept, KeptLinkToChecked, KeptFolderRenamed, ParentSwapped,
                     DestinationLink, DestinationFile, DestinationStranger };
const char* OutsideName(Outside o)
{
    switch (o) {
    case Outside::KeptRemoved: return "kept copy removed";
    case Outside::KeptRewritten: return "kept copy rewritten at the same size";
    case Outside::KeptRewrittenTimesKept: return "kept copy rewritten in place, size and times restored";
    case Outside::KeptLinkToChecked: return "kept copy replaced by a link to the checked one";
    case Outside::KeptFolderRenamed: return "kept copy's folder renamed";
    case Outside::ParentSwapped: return "parent swapped for a link during the run";
    case Outside::DestinationLink: return "destination holding a link";
    case Outside::DestinationFile: return "destination holding a file";
    case Outside::DestinationStranger: return "destination holding a stranger's folder";
    }
    return "?";
}

// Real operations that run `before` once, right before the file at `path`
// is deleted or moved.
class SwappingOps : public FileOps {
public:
    explicit SwappingOps(bool forceCopy, const std::string& dataHome = {}) : real_(MakeOptions(forceCopy, dataHome)) {}
    std::string path;
    std::function<void()> before;

    int CheckListed(const std::string& p, const FileIdentity& id) override { return real_.CheckListed(p, id); }
    int DeleteListed(const std::string& p, const FileIdentity& id, Removal removal) override
    {
        ++g.operations;
        Before(p);
        return real_.DeleteListed(p, id, removal);
    }
    int DeleteDuplicate(const std::string& p, const FileIdentity& id, const std::string& kept,
                        const FileIdentity& keptId, Removal removal) override
    {
        ++g.operations;
        Before(p);
        return real_.DeleteDuplicate(p, id, kept, keptId, removal);
    }
    void EndRun() override { real_.EndRun(); }
    int MoveListed(const std::string& from, const FileIdentity& id, const std::string& destination,
                   const std::string& relative) override
    {
        ++g.operations;
        Before(from);
        return real_.MoveListed(from, id, destination, relative);
    }
    std::optional<std::uint64_t> AvailableBytes(const std::string& folder) override { return real_.AvailableBytes(folder); }

private:
    static RealFileOps::Options MakeOptions(bool copy, const std::string& dataHome)
    {
        RealFileOps::Options o;
        o.AlwaysCopy = copy;
        o.Trash.DataHome = dataHome;
        return o;
    }
    void Before(const std::string& p)
    {
        if (p == path && before)
            std::exchange(before, nullptr)();
    }
    RealFileOps real_;
};

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void OutsideRun(Op op, Outside change, int position, const std::string& srcBase, const std::string& dstBase)
{
    const int pairs = 5;
    std::string src = MakeTempDir(srcBase);
    std::string dst = op == Op::Delete ? std::string() : MakeTempDir(dstBase);
    std::string elsewhere = MakeTempDir(srcBase);

    // Five pairs, kept in c1/, checked in c2/.
    std::vector<ResultRow> rows;
    std::vector<std::string> data;
    for (int p = 0; p < pairs; ++p) {
        data.push_back(Pattern(20000 + static_cast<std::size_t>(p) * 1000, static_cast<unsigned>(p + 11)));
        for (int copy = 1; copy <= 2; ++copy) {
            std::string path = src + "/c" + std::to_string(copy) + "/f" + std::to_string(p);
            WriteAll(path, data.back());
            rows.push_back(test::RowForFile(path, static_cast<std::uint8_t>((p + 1) & 1), copy == 2));
        }
    }
    const int failRow = position == 0 ? 1 : position == 1 ? 5 : 9;
    const std::string checkedPath = rows[failRow].FullPath();
    const std::string keptPath = rows[failRow - 1].FullPath();
    const std::string targetFolder =
        op == Op::Delete || op == Op::Trash ? "" : TargetFolderFor(dst, rows[failRow].Folder);
    std::vector<std::string> staleRows;  // rows whose file the change itself replaced

    SwappingOps ops(op == Op::MoveAcross && srcBase == dstBase, op == Op::Trash ? dst : "");
    switch (change) {
    case Outside::KeptRemoved: ::unlink(keptPath.c_str()); break;
    case Outside::KeptRewritten:
        WriteAll(keptPath, std::string(data[failRow / 2].size(), 'X'));
        staleRows.push_back(keptPath);
        break;
    case Outside::KeptRewrittenTimesKept:
        test::RewriteKeepingTimes(keptPath, std::string(data[failRow / 2].size(), 'Y'));
        break;
    case Outside::KeptLinkToChecked:
        ::unlink(keptPath.c_str());
        ::symlink(checkedPath.c_str(), keptPath.c_str());
        staleRows.push_back(keptPath);
        break;
    case Outside::KeptFolderRenamed:
        ::rename((src + "/c1").c_str(), (src + "/c1-old").c_str());
        for (int p = 0; p < pairs; ++p) {
            WriteAll(src + "/c1/f" + std::to_string(p), data[static_cast<std::size_t>(p)]);
            staleRows.push_back(rows[static_cast<std::size_t>(p) * 2].FullPath());
        }
        break;
    case Outside::ParentSwapped:
        ops.path = checkedPath;
        ops.before = [&] {
            ::rename((src + "/c2").c_str(), (src + "/c2-real").c_str());
            WriteAll(elsewhere + "/f" + std::to_string(failRow / 2), data[static_cast<std::size_t>(failRow / 2)]);
            ::symlink(elsewhere.c_str(), (src + "/c2").c_str());
        };
        for (int p = 0; p < pairs; ++p)
            staleRows.push_back(rows[static_cast<std::size_t>(p) * 2 + 1].FullPath());
        break;
    case Outside::DestinationLink:
        fs::create_directories(fs::path(targetFolder).parent_path().parent_path());
        ::symlink(elsewhere.c_str(), targetFolder.substr(0, targetFolder.size() - 1).c_str());
        break;
    case Outside::DestinationFile:
        WriteAll(targetFolder.substr(0, targetFolder.size() - 1), "in the way");
        break;
    case Outside::DestinationStranger:
        fs::create_directories(targetFolder);
        ::chown(targetFolder.c_str(), 12345, 12345);
        break;
    }
    ++g.faults;
    ++g.outsideRuns;

    ResultList list;
    ScriptUi ui;
    RunCommand(op, rows, dst, list, ui, ops);

    // Every group keeps a copy: its content is still in some regular file
    // below the source or the destination (not counting what the change
    // itself put elsewhere).
    std::vector<std::string> files = FilesBelow(src);
    if (!dst.empty()) {
        std::vector<std::string> more = FilesBelow(dst);
        files.insert(files.end(), more.begin(), more.end());
    }
    std::vector<std::string> contents;
    for (const std::string& f : files)
        if (IsRegularFile(f))
            contents.push_back(ReadAll(f));
    long without = 0;
    for (const std::string& d : data)
        if (std::find(contents.begin(), contents.end(), d) == contents.end())
            ++without;
    // Nothing lands outside the destination: "elsewhere" holds at most what
    // the change put there.
    long outside = 0;
    for (const std::string& f : FilesBelow(elsewhere))
        if (change != Outside::ParentSwapped || f != elsewhere + "/f" + std::to_string(failRow / 2) ||
            ReadAll(f) != data[static_cast<std::size_t>(failRow / 2)])
            ++outside;
    if (change == Outside::DestinationStranger)
        for (const std::string& f : FilesBelow(targetFolder))
            (void)f, ++outside;
    // Rows left name their files as listed; rows gone took their files away.
    long disagree = 0;
    std::map<std::string, bool> rowLeft;
    for (const ResultRow& r : list.Rows()) {
        rowLeft[r.FullPath()] = true;
        if (std::find(staleRows.begin(), staleRows.end(), r.FullPath()) != staleRows.end() ||
            (change == Outside::KeptRemoved && r.FullPath() == keptPath))
            continue;
        const ResultRow now = test::RowForFile(r.FullPath(), 0, false);
        if (!IsRegularFile(r.FullPath()) || now.Dev != r.Dev || now.Ino != r.Ino || now.Size != r.Size ||
            now.MtimeNs != r.MtimeNs)
            ++disagree;
    }
    for (const ResultRow& r : rows)
        if (!rowLeft.count(r.FullPath()) && r.Checked && IsRegularFile(r.FullPath()) &&
            std::find(staleRows.begin(), staleRows.end(), r.FullPath()) == staleRows.end())
            ++disagree;
    if (without || outside || disagree)
        std::printf("  OUTSIDE RUN %s / %s / row %d: groups without a copy %ld, outside the destination %ld, rows disagreeing %ld\n",
                    OpName(op), OutsideName(change), failRow, without, outside, disagree);
    g.groupsWithoutCopy += without;
    g.landedOutside += outside;
    g.disagree += disagree;
    fs::remove_all(src);
    fs::remove_all(elsewhere);
    if (!dst.empty())
        fs::remove_all(dst);
}

// ---------------------------------------------------------------- two deleters

// Two processes delete at once over the same pairs, each keeping the copy
// the other deletes (two Quorvix windows over one tree). Released together
// from a pipe; afterwards every pair must still have a copy.
void RivalDeleters(const std::string& srcBase, int pairs)
{
    std::string src = MakeTempDir(srcBase);
    std::vector<std::string> data;
    std::vector<ResultRow> first, second;  // the same rows, checked the other way round
    for (int p = 0; p < pairs; ++p) {
        data.push_back(Pattern(4096 + static_cast<std::size_t>(p) * 97, static_cast<unsigned>(p + 101)));
        std::vector<ResultRow> pair;
        for (int copy = 1; copy <= 2; ++copy) {
            std::string path = src + "/c" + std::to_string(copy) + "/f" + std::to_string(p);
            WriteAll(path, data.back());
            pair.push_back(test::RowForFile(path, static_cast<std::uint8_t>((p + 1) & 1), false));
            pair.back().GroupId = static_cast<std::uint32_t>(p + 1);
        }
        pair[1].Checked = true;
        first.insert(first.end(), pair.begin(), pair.end());
        pair[0].Checked = true;
        pair[1].Checked = false;
        second.insert(second.end(), pair.begin(), pair.end());
    }
    int go[2];
    if (::pipe(go) != 0)
        return;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        if (children[c] == 0) {
            ::close(go[1]);
            char byte;
            if (::read(go[0], &byte, 1) < 0)
                ::_exit(2);
            ResultList list;
            ScriptUi ui;
            RealFileOps ops;
            RunCommand(Op::Delete, c == 0 ? first : second, "", list, ui, ops);
            ::_exit(0);
        }
    }
    ::close(go[0]);
    ::close(go[1]);  // both start at once
    for (pid_t child : children)
        ::waitpid(child, nullptr, 0);
    g.operations += 2 * pairs;
    ++g.faults;
    long without = 0;
    std::vector<std::string> contents;
    for (const std::string& f : FilesBelow(src))
        if (IsRegularFile(f))
            contents.push_back(ReadAll(f));
    for (const std::string& d : data)
        if (std::find(contents.begin(), contents.end(), d) == contents.end())
            ++without;
    if (without)
        std::printf("  RIVAL DELETERS: %ld pairs without a copy\n", without);
    g.groupsWithoutCopy += without;
    fs::remove_all(src);
}

// ---------------------------------------------------------------- kill

void KillRound(const std::string& srcBase, const std::string& dstBase, bool unnamed, std::size_t size,
               double maxDelayMs, std::mt19937& rng)
{
    std::string src = MakeTempDir(srcBase);
    std::string dst = MakeTempDir(dstBase);
    std::string from = src + "/big.bin";
    std::string data = Pattern(size, 7);
    WriteAll(from, data);
    ResultRow row = test::RowForFile(from, 1, true);
    std::string to = dst + "/big.bin";

    std::uniform_real_distribution<double> delay(0.0, maxDelayMs);
    const double ms = delay(rng);
    pid_t child = ::fork();
    if (child == 0) {
        RealFileOps::Options o;
        o.UnnamedTemp = unnamed;
        o.AlwaysCopy = srcBase == dstBase;
        RealFileOps ops(o);
        ::_exit(ops.MoveListed(from, ListedIdentity(row), dst, "") == 0 ? 0 : 1);
    }
    struct timespec ts = {static_cast<time_t>(ms / 1000), static_cast<long>(std::fmod(ms, 1000.0) * 1e6)};
    ::nanosleep(&ts, nullptr);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ++g.kills;
    ++g.operations;
    ++g.faults;

    const bool atSource = test::Exists(from);
    const bool atTarget = test::Exists(to);
    const bool intactSource = atSource && ReadAll(from) == data;
    const bool intactTarget = atTarget && ReadAll(to) == data;
    if (!intactSource && !intactTarget)
        ++g.lost;
    if (atTarget && !intactTarget)
        ++g.halfWritten;
    if (intactSource && intactTarget)
        ++g.killedBothSides;
    std::vector<std::string> temps;
    for (const std::string& f : FilesBelow(dst)) {
        std::string name = f.substr(f.rfind('/') + 1);
        if (f == to)
            continue;
        if (TempFileOwner(name))
            temps.push_back(f);
        else
            ++g.halfWritten;  // something that is not ours and not the file
    }
    if (!temps.empty()) {
        ++g.killedTempsLeft;
        // The next move into that folder takes them away.
        std::string other = src + "/other.bin";
        WriteAll(other, "next");
        RealFileOps::Options o;
        o.UnnamedTemp = false;
        o.AlwaysCopy = srcBase == dstBase;
        RealFileOps ops(o);
        ops.MoveListed(other, ListedIdentity(test::RowForFile(other, 1, true)), dst, "");
        bool gone = true;
        for (const std::string& t : temps)
            gone = gone && !test::Exists(t);
        if (gone)
            ++g.killedTempsCleaned;
    }
    fs::remove_all(src);
    fs::remove_all(dst);
}

double TimeOneMove(const std::string& srcBase, const std::string& dstBase, std::size_t size)
{
    std::string src = MakeTempDir(srcBase);
    std::string dst = MakeTempDir(dstBase);
    std::string from = src + "/big.bin";
    WriteAll(from, Pattern(size, 7));
    ResultRow row = test::RowForFile(from, 1, true);
    RealFileOps::Options o;
    o.AlwaysCopy = srcBase == dstBase;
    RealFileOps ops(o);
    auto t0 = std::chrono::steady_clock::now();
    ops.MoveListed(from, ListedIdentity(row), dst, "");
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    fs::remove_all(src);
    fs::remove_all(dst);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    const int killRounds = argc > 1 ? std::atoi(argv[1]) : 40;
    const char* tmp = std::getenv("TMPDIR");
    const std::string srcBase = tmp && *tmp ? tmp : "/tmp";

    // A second file system for the moves across: /dev/shm when it is one,
    // else a tmpfs mounted for the purpose, else copies forced on one.
    std::string otherBase = srcBase;
    std::string mounted;
    struct stat a, b;
    if (::stat(srcBase.c_str(), &a) == 0 && ::stat("/dev/shm", &b) == 0 && a.st_dev != b.st_dev) {
        otherBase = "/dev/shm";
    } else {
        mounted = MakeTempDir(srcBase);
        if (::mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=1g") == 0) {
            otherBase = mounted;
        } else {
            ::rmdir(mounted.c_str());
            mounted.clear();
        }
    }
    std::printf("source file system: %s; other file system: %s%s\n", srcBase.c_str(), otherBase.c_str(),
                otherBase == srcBase ? " (copy forced on the same one)" : "");

    const Kind kinds[] = {Kind::AccessDenied, Kind::ReadOnly, Kind::DiskFull, Kind::TargetExists, Kind::SourceGone, Kind::Changed};
    for (Op op : {Op::Delete, Op::Trash, Op::MoveSameFs, Op::MoveAcross})
        for (Kind kind : kinds)
            for (int position = 0; position < 3; ++position)
                FaultRun(op, kind, position, srcBase, op == Op::MoveAcross ? otherBase : srcBase);
    std::printf("stage 1: fault matrix: 4 operations x 6 failure kinds x 3 rows = %d runs\n", 4 * 6 * 3);

    const Outside keptChanges[] = {Outside::KeptRemoved, Outside::KeptRewritten, Outside::KeptRewrittenTimesKept,
                                   Outside::KeptLinkToChecked,
                                   Outside::KeptFolderRenamed, Outside::ParentSwapped};
    const Outside destinationChanges[] = {Outside::DestinationLink, Outside::DestinationFile, Outside::DestinationStranger};
    for (Op op : {Op::Delete, Op::Trash, Op::MoveSameFs, Op::MoveAcross}) {
        for (int position = 0; position < 3; ++position) {
            const std::string other = op == Op::MoveAcross ? otherBase : srcBase;
            for (Outside change : keptChanges)
                OutsideRun(op, change, position, srcBase, other);
            if (op != Op::Delete && op != Op::Trash)
                for (Outside change : destinationChanges)
                    OutsideRun(op, change, position, srcBase, other);
        }
    }
    std::printf("stage 1c: outside changes between the search and the run: %ld runs\n", g.outsideRuns);

    const int rivalRounds = 40;
    for (int round = 0; round < rivalRounds; ++round)
        RivalDeleters(srcBase, 50);
    std::printf("stage 1d: two processes deleting opposite copies of 50 pairs at once: %d rounds\n", rivalRounds);

    // A destination that really fills up: a 48 kB tmpfs takes about two of
    // the five files.
    std::string small = MakeTempDir(srcBase);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=48k") == 0) {
        FaultRun(Op::MoveAcross, Kind::RealDiskFull, 0, srcBase, small);
        ::umount(small.c_str());
        std::printf("stage 1b: a move into a 48 kB file system that fills up\n");
    } else {
        std::printf("stage 1b: skipped (cannot mount a small file system)\n");
    }
    ::rmdir(small.c_str());

    const std::size_t size = 96u << 20;
    double ms = TimeOneMove(srcBase, otherBase, size);
    std::printf("stage 2: one move of %zu MiB across file systems takes %.0f ms; %d kills at random moments in [0, %.0f ms]\n",
                size >> 20, ms, killRounds, ms * 1.2);
    std::mt19937 rng(12345);
    for (int i = 0; i < killRounds; ++i)
        KillRound(srcBase, otherBase, /*unnamed=*/i % 2 == 0, size, ms * 1.2, rng);

    if (!mounted.empty()) {
        ::umount(mounted.c_str());
        ::rmdir(mounted.c_str());
    }

    std::printf("\noperations tried           %ld\n", g.operations);
    std::printf("faults injected            %ld (of which kills %ld)\n", g.faults, g.kills);
    std::printf("files lost                 %ld\n", g.lost);
    std::printf("groups left without a copy %ld\n", g.groupsWithoutCopy);
    std::printf("files outside destination  %ld\n", g.landedOutside);
    std::printf("files left half-written    %ld\n", g.halfWritten);
    std::printf("rows disagreeing with disk %ld\n", g.disagree);
    std::printf("kills with a complete copy on both sides  %ld\n", g.killedBothSides);
    std::printf("kills leaving our named temporary file    %ld, cleaned by the next move %ld\n", g.killedTempsLeft,
                g.killedTempsCleaned);
    const bool ok = g.lost == 0 && g.groupsWithoutCopy == 0 && g.landedOutside == 0 && g.halfWritten == 0 && g.disagree == 0 && g.killedTempsCleaned == g.killedTempsLeft;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
