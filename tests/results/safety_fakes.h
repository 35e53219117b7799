// Test doubles for delete and move: a window that records what it is told
// and answers questions from a script, and file operations that fail on
// request.
#pragma once

#include <sys/stat.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "results/delete_files.h"
#include "results/move_files.h"
#include "results/result_list.h"
#include "results/safety_checks.h"
#include "results/single_entries.h"
#include "search/result_row.h"
#include "support/disk_files.h"

namespace qx::test {

class FakeUi : public FileOpsUi {
public:
    // Answers in order; once used up, questions are answered No and the
    // system-folder question Cancel.
    std::deque<Reply> replies;
    std::optional<std::string> destination;  // what the folder dialog returns
    std::vector<std::string> events;         // everything the window was told
    std::vector<std::string> questions;      // texts of the boxes, in order
    std::function<void()> onNotice;          // runs inside every box

    Reply Notice(std::string_view text, MsgKind kind) override
    {
        events.push_back("box" + std::to_string(static_cast<int>(kind)) + ":" + std::string(text));
        questions.emplace_back(text);
        if (onNotice)
            onNotice();
        if (kind != MsgKind::Question)
            return Reply::Ok;
        return Next(Reply::No);
    }
    Reply AskSystemFolders(std::string_view text) override
    {
        events.push_back("system");
        questions.emplace_back(text);
        return Next(Reply::Cancel);
    }
    void RevealRow(std::size_t index) override { events.push_back("reveal:" + std::to_string(index)); }
    void SetFormState(bool busy) override { events.push_back(busy ? "busy" : "idle"); }
    void SetBusyCursor(bool on) override { events.push_back(on ? "cursor:busy" : "cursor:default"); }
    void BeginRowsChange() override { events.push_back("begin"); }
    void EndRowsChange() override { events.push_back("end"); }
    std::optional<std::string> ChooseDestination() override
    {
        events.push_back("choose");
        return destination;
    }
    void SetStatus(std::string_view text) override { events.push_back("status:" + std::string(text)); }
    void SetPercentText(std::string_view text) override { percents.emplace_back(text); }
    void SetProgress(int position, int maximum) override
    {
        progress.push_back(std::to_string(position) + "/" + std::to_string(maximum));
    }
    void SetAnimation(Animation clip) override { events.push_back("anim:" + std::to_string(static_cast<int>(clip))); }
    void ProcessMessages() override { events.push_back("process"); }

    std::vector<std::string> percents;
    std::vector<std::string> progress;

    // The boxes shown (kind and text), without the other events.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.rfind("box", 0) == 0 || e == "system")
                out.push_back(e);
        return out;
    }
    bool Saw(const std::string& event) const
    {
        for (const std::string& e : events)
            if (e == event)
                return true;
        return false;
    }

private:
    Reply Next(Reply fallback)
    {
        if (replies.empty())
            return fallback;
        Reply r = replies.front();
        replies.pop_front();
        return r;
    }
};

// File operations that do nothing on disk: every call is recorded, and a
// path can be made to fail with a chosen errno.
class FakeFileOps : public FileOps {
public:
    std::map<std::string, int> failDelete;   // by full path
    std::map<std::string, int> failMove;     // by source path
    std::map<std::string, int> failFolder;   // by target folder
    std::map<std::string, int> failCheck;    // CheckListed, by full path
    std::optional<std::uint64_t> available;  // AvailableBytes answer
    std::vector<std::string> calls;

    int CheckListed(const std::string& path, const FileIdentity&) override
    {
        auto it = failCheck.find(path);
        return it == failCheck.end() ? 0 : it->second;
    }
    std::map<std::string, int> failKept;     // DeleteDuplicate, by kept path
    std::vector<std::string> keptCopies;     // kept path of every DeleteDuplicate, in order
    int runsEnded = 0;

    std::vector<Removal> removals;           // of every delete, in order

    int DeleteListed(const std::string& path, const FileIdentity&, Removal removal) override
    {
        removals.push_back(removal);
        calls.push_back("delete " + path);
        auto it = failDelete.find(path);
        return it == failDelete.end() ? 0 : it->second;
    }
    int DeleteDuplicate(const std::string& path, const FileIdentity& listed, const std::string& keptPath,
                        const FileIdentity&, Removal removal) override
    {
        keptCopies.push_back(keptPath);
        if (auto it = failCheck.find(keptPath); it != failCheck.end())
            return kKeptCopyChanged;
        if (auto it = failKept.find(keptPath); it != failKept.end())
            return it->second;
        return DeleteListed(path, listed, removal);
    }
    void EndRun() override { ++runsEnded; }
    // Recorded as the real one works: the target folder first, then the
    // file.
    int MoveListed(const std::string& from, const FileIdentity&, const std::string& destination,
                   const std::string& relative) override
    {
        const std::string folder = destination + relative;
        calls.push_back("mkdir " + folder);
        if (auto it = failFolder.find(folder); it != failFolder.end())
            return it->second;
        calls.push_back("move " + from + " -> " + folder + from.substr(from.rfind('/') + 1));
        auto it = failMove.find(from);
        return it == failMove.end() ? 0 : it->second;
    }
    std::optional<std::uint64_t> AvailableBytes(const std::string&) override { return available; }
};

// Rows without files, from a compact picture: one string per group, one
// letter per row, upper case checked ("aA" is a group of two with the second
// checked). Names are the group's letter and the row's number in it ("a2");
// folder "/data/"; groups alternate parity starting with 1.
inline std::vector<ResultRow> RowsFromPicture(const std::vector<std::string>& groups, std::int64_t size = 1024)
{
    std::vector<ResultRow> rows;
    std::uint8_t parity = 1;
    for (const std::string& g : groups) {
        for (std::size_t i = 0; i < g.size(); ++i) {
            ResultRow row;
            row.Name = std::string(1, static_cast<char>(g[i] | 0x20)) + std::to_string(i + 1);
            row.Folder = "/data/";
            row.Size = size;
            row.Parity = parity;
            row.Checked = g[i] >= 'A' && g[i] <= 'Z';
            rows.push_back(row);
        }
        parity ^= 1;
    }
    return rows;
}

// The rows as a picture again: groups are runs of parity, separated by
// spaces, each row its name with '*' when checked, e.g. "a1 a2* | b1".
inline std::string Picture(RowsView rows)
{
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            out += rows[i].Parity != rows[i - 1].Parity ? " | " : " ";
        out += rows[i].Name + (rows[i].Checked ? "*" : "");
    }
    return out;
}

// The commands run on a list made of `rows`; `rows` becomes the list after.
inline ResultList ToList(const std::vector<ResultRow>& rows)
{
    ResultList list;
    list.Append(std::vector<ResultRow>(rows));
    return list;
}
inline FileRunOutcome DeleteRows(std::vector<ResultRow>& rows, FileOpsUi& ui, FileOps& ops,
                                 const std::vector<std::string>& systemFolders)
{
    ResultList list = ToList(rows);
    FileRunOutcome out = DeleteCheckedFiles(list, ui, ops, systemFolders);
    rows.assign(list.Rows().begin(), list.Rows().end());
    return out;
}
inline FileRunOutcome MoveRows(std::vector<ResultRow>& rows, FileOpsUi& ui, FileOps& ops,
                               const std::vector<std::string>& systemFolders)
{
    ResultList list = ToList(rows);
    FileRunOutcome out = MoveCommand(list, ui, ops, systemFolders);
    rows.assign(list.Rows().begin(), list.Rows().end());
    return out;
}
inline void RemoveSingleRows(std::vector<ResultRow>& rows, FileOpsUi& ui)
{
    ResultList list = ToList(rows);
    RemoveSingleEntries(list, ui);
    rows.assign(list.Rows().begin(), list.Rows().end());
}
inline void RemoveRowsKeepingGroups(std::vector<ResultRow>& rows, const std::vector<bool>& remove)
{
    ResultList list = ToList(rows);
    FakeUi ui;
    qx::RemoveRowsKeepingGroups(list, remove, ui);
    rows.assign(list.Rows().begin(), list.Rows().end());
}

}  // namespace qx::test
