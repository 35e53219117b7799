/*
 * Validates a search's folder list before the search starts. CheckFolderList goes through the
 * entries pairwise, testing that each exists and whether any is nested in another, using
 * IsSubFolder. SearchFolderProblems runs it on the paths as typed, then compares folder identities
 * to find one folder listed twice, then runs it again on the resolved paths. It stops at the first
 * stage that reports anything. CriteriaFrom and TooFewFilesMessage turn the option flags and the
 * file count into the criteria set and the notice text.
 */
#include "search/run_checks.h"

#include "platform/folder_status.h"
#include "platform/format_text.h"

namespace qx {

bool IsSubFolder(std::string_view folder, std::string_view parent)
{
    if (folder.substr(0, parent.size()) != parent)
        return false;
    // Stepping back over a trailing '/' lets "/data/" match "/data/old" at its own slash. An empty
    // parent tests folder[0], so only an absolute path lies inside it.
    std::size_t at = parent.size();
    if (!parent.empty() && parent.back() == '/')
        --at;
    return at < folder.size() && folder[at] == '/';
}

bool AnyItemChecked(const std::vector<bool>& checked)
{
    for (bool c : checked)
        if (c)
            return true;
    return false;
}

namespace {

constexpr const char* kNestedFirst =
    QX_TRANSLATE_NOOP("Quorvix", "One folder (\"%s\") is a subdirectory of \"%s\", which is also in the list and scanned "
    "recursively. So the first folder would be scanned two times. To solve this conflict, "
    "you'll either have to delete one of the folders or uncheck the second folder's checkbox "
    "(Entry %d).");
constexpr const char* kNestedSecond =
    QX_TRANSLATE_NOOP("Quorvix", "One folder (\"%s\") is a subdirectory of \"%s\", which is also in the list and scanned "
    "recursively. So the second folder would be scanned two times. To solve this conflict, "
    "you'll either have to delete one of the folders or uncheck the first folder's checkbox "
    "(Entry %d).");

}  // namespace

std::vector<FolderProblem> CheckFolderList(const std::vector<FolderItem>& folders,
                                           const std::function<bool(const std::string&)>& isDirectory)
{
    std::vector<FolderProblem> problems;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const FolderItem& fi = folders[i];
        // A missing folder ends the whole check, but nesting problems already found for earlier
        // entries stay in the list. With "/a" recursive, then "/a/b", then a missing "/c", the
        // result is InnerScannedTwice naming entry 1, then Missing.
        if (!isDirectory(fi.Path)) {
            problems.push_back({FolderProblemKind::Missing,
                                FormatText(Tr("Quorvix", "The directory \"%s\" doesn't exist."), fi.Path.c_str())});
            break;
        }
        for (std::size_t j = i + 1; j < folders.size(); ++j) {
            const FolderItem& fj = folders[j];
            // Only the first conflict per entry i is reported. The entry number is the one-based
            // place of the recursive folder, the one whose check mark the text suggests removing.
            if (fi.Recursive && IsSubFolder(fj.Path, fi.Path)) {
                problems.push_back({FolderProblemKind::InnerScannedTwice,
                                    FormatText(Tr("Quorvix", kNestedFirst), fj.Path.c_str(), fi.Path.c_str(), static_cast<int>(i + 1))});
                break;
            }
            if (fj.Recursive && IsSubFolder(fi.Path, fj.Path)) {
                problems.push_back({FolderProblemKind::OuterScannedTwice,
                                    FormatText(Tr("Quorvix", kNestedSecond), fi.Path.c_str(), fj.Path.c_str(), static_cast<int>(j + 1))});
                break;
            }
        }
    }
    return problems;
}

namespace {

std::vector<std::string> Texts(const std::vector<FolderProblem>& problems)
{
    std::vector<std::string> texts;
    texts.reserve(problems.size());
    for (const FolderProblem& problem : problems)
        texts.push_back(problem.Message);
    return texts;
}

}  // namespace

std::vector<std::string> SearchFolderProblems(const std::vector<FolderItem>& folders)
{
    std::vector<std::string> texts = Texts(CheckFolderList(folders, IsExistingDirectory));
    if (!texts.empty())
        return texts;

    std::vector<std::optional<FileIdentity>> ids;
    ids.reserve(folders.size());
    for (const FolderItem& item : folders)
        ids.push_back(IdentityOf(item.Path));
    // Folders whose identity cannot be read are skipped. Only the first repeat is reported, under
    // the later entry's path.
    for (std::size_t j = 1; j < folders.size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            if (ids[i] && ids[j] && *ids[i] == *ids[j])
                return {FormatText(Tr("Quorvix", kFmtFolderAlreadyListed), folders[j].Path.c_str())};
        }
    }

    // A path that cannot be resolved keeps its spelling, so this second pass still checks it. The
    // pass catches nesting that a link hides, such as "/x" recursive and a link "/y" leading into
    // "/x/sub".
    std::vector<FolderItem> resolved = folders;
    for (FolderItem& item : resolved) {
        if (std::optional<std::string> real = ResolvedPath(item.Path))
            item.Path = std::move(*real);
    }
    return Texts(CheckFolderList(resolved, IsExistingDirectory));
}

CompareCriteriaSet CriteriaFrom(bool name, bool size, bool date, bool crc)
{
    return static_cast<CompareCriteriaSet>((name ? ccName : 0) | (size ? ccSize : 0) |
                                           (date ? ccDate : 0) | (crc ? ccCRC : 0));
}

std::optional<std::string> TooFewFilesMessage(std::size_t fileCount)
{
    if (fileCount >= 2)
        return std::nullopt;
    // With 0 files the notice is the no-files text, with 1 file the only-one text. Either is
    // joined to kMsgCannotGoOn with no separator.
    std::string text(Tr("Quorvix", fileCount == 1 ? kMsgOnlyOneFile : kMsgNoFiles));
    text += Tr("Quorvix", kMsgCannotGoOn);
    return text;
}

}  // namespace qx
