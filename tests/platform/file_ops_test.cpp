/*
 * Tests RealFileOps. It deletes, checks or moves a file only while the file still matches the
 * identity recorded when it was listed: device, inode, size, modification time and the folder it
 * was found in. A move is done by a rename that never replaces a file, by a link-then-unlink
 * fallback, or by a copy through an unnamed or a named temporary file. The Fault hook in Options
 * returns an errno at a chosen FileStep to drive each failure path, and 0 for no fault. Tests that
 * need root privileges or a second file system skip themselves when these are not at hand.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/errno_map.h"
#include "platform/file_ops.h"
#include "support/temp_tree.h"
#include "platform/file_identity.h"
#include "support/disk_files.h"

namespace qx {
namespace {

using test::Content;
using test::Entries;
using test::Exists;
using test::TempTree;

// The identity of the file at `path` and of its folder, as the search
// records them.
FileIdentity IdentityOf(const std::string& path)
{
    // lstat describes a link itself rather than its target, which is how a path turned into a link
    // gets caught. The folder is stat'd through the path up to and including the last slash.
    // Return values go unchecked; the structs start zeroed.
    struct stat st{}, folder{};
    ::lstat(path.c_str(), &st);
    ::stat(path.substr(0, path.rfind('/') + 1).c_str(), &folder);
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), st.st_size,
                        MtimeNsOf(st), static_cast<std::uint64_t>(folder.st_dev),
                        static_cast<std::uint64_t>(folder.st_ino)};
}

std::string FolderOf(const std::string& path)
{
    // Keeps the trailing slash, so "/r/t/a" gives "/r/t/". A path with no slash gives an empty
    // string, because npos + 1 wraps to 0.
    return path.substr(0, path.rfind('/') + 1);
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b)
{
    // Leaves out the folder fields: the tests use this only to see that a source is still the same
    // file in the same place.
    return a.Dev == b.Dev && a.Ino == b.Ino && a.Size == b.Size && a.MtimeNs == b.MtimeNs;
}

TEST(FileOpsErrno, MapTable)
{
    struct Case {
        int err;
        std::uint32_t code;
    } cases[] = {
        {EACCES, 5}, {EPERM, 5}, {EROFS, 19}, {EIO, 29}, {ENOSPC, 112}, {EDQUOT, 112}, {ECANCELED, 1235},
        {EEXIST, 80}, {ENOENT, 2}, {ESTALE, static_cast<std::uint32_t>(ESTALE)},
        // Unrelated errors whose numbers equal a code that stops a move.
        {ENODEV, 31}, {EISDIR, 31}, {ESPIPE, 31}, {EHOSTDOWN, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrnoToCode(c.err), c.code) << c.err;
}

TEST(FileOpsTempName, OwnerTable)
{
    struct Case {
        const char* name;
        std::optional<long> pid;
    } cases[] = {
        {".quorvix-move-1234-aB3xYz", 1234},
        {".quorvix-move-1234-aB3xY", std::nullopt},
        {".quorvix-move--aB3xYz", std::nullopt},
        {".quorvix-move-12x4-aB3xYz", std::nullopt},
        {"quorvix-move-1234-aB3xYz", std::nullopt},
        {"a.mp3", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TempFileOwner(c.name), c.pid) << c.name;
}

TEST(FileOpsDelete, OnlyTheListedFile)
{
    TempTree tree;
    RealFileOps ops;

    std::string plain = tree.File("a", "x");
    const FileIdentity plainListed = IdentityOf(plain);
    EXPECT_EQ(ops.CheckListed(plain, plainListed), 0);
    EXPECT_EQ(ops.DeleteListed(plain, plainListed, Removal::Unlink), 0);
    EXPECT_FALSE(Exists(plain));
    // Once the file is gone, both the check and the delete report ENOENT rather than a changed
    // identity.
    EXPECT_EQ(ops.CheckListed(plain, plainListed), ENOENT);
    EXPECT_EQ(ops.DeleteListed(plain, plainListed, Removal::Unlink), ENOENT);

    // Rewritten since it was listed.
    std::string grown = tree.File("b", "x");
    FileIdentity listed = IdentityOf(grown);
    // The longer content changes the size, so the recorded identity no longer matches.
    tree.File("b", "xy");
    EXPECT_EQ(ops.DeleteListed(grown, listed, Removal::Unlink), kChangedSinceListed);
    EXPECT_TRUE(Exists(grown));

    // Replaced by another file of the same size and time.
    std::string swapped = tree.File("c", "x");
    tree.SetMtime("c", 1000000000);
    listed = IdentityOf(swapped);
    std::string other = tree.File("c2", "x");
    // Equal size and modification time leave only the inode to tell the two files apart after the
    // rename.
    tree.SetMtime("c2", 1000000000);
    ASSERT_EQ(::rename(other.c_str(), swapped.c_str()), 0);
    EXPECT_EQ(ops.DeleteListed(swapped, listed, Removal::Unlink), kChangedSinceListed);
    EXPECT_TRUE(Exists(swapped));

    // Turned into a link to the listed file: the link is not followed.
    std::string real = tree.File("d", "x");
    listed = IdentityOf(real);
    std::string moved = tree.Root() + "d-real";
    ASSERT_EQ(::rename(real.c_str(), moved.c_str()), 0);
    // The old path now names a link to the very file that was listed; since identity comes from
    // lstat, the link does not match.
    ASSERT_EQ(::symlink(moved.c_str(), real.c_str()), 0);
    EXPECT_EQ(ops.DeleteListed(real, listed, Removal::Unlink), kChangedSinceListed);
    EXPECT_TRUE(Exists(real));
    EXPECT_TRUE(Exists(moved));
}

TEST(FileOpsMove, WithinOneFileSystem)
{
    TempTree tree;
    RealFileOps ops;
    std::string src = tree.File("s/a", "data");
    std::string to = tree.Dir("t") + "a";
    FileIdentity listed = IdentityOf(src);
    EXPECT_EQ(ops.MoveListed(src, listed, FolderOf(to), ""), 0);
    EXPECT_FALSE(Exists(src));
    EXPECT_EQ(Content(to), "data");
    // An unchanged inode shows that the file was renamed, not copied and removed.
    EXPECT_EQ(IdentityOf(to).Ino, listed.Ino);  // renamed, not copied

    // Never over an existing file, nor over a link (dangling or not).
    std::string src2 = tree.File("s/b", "new");
    std::string existing = tree.File("t/b", "old");
    EXPECT_EQ(ops.MoveListed(src2, IdentityOf(src2), FolderOf(existing), ""), EEXIST);
    EXPECT_EQ(Content(existing), "old");
    EXPECT_EQ(Content(src2), "new");
    std::string dangling = tree.Dir("u") + "b";
    ASSERT_EQ(::symlink("/nonexistent", dangling.c_str()), 0);
    // Even a link whose target is missing counts as an existing target.
    EXPECT_EQ(ops.MoveListed(src2, IdentityOf(src2), FolderOf(dangling), ""), EEXIST);
    EXPECT_EQ(Content(src2), "new");

    // Onto itself (the root as destination of a file in the root's own
    // path): refused as an existing target, the file stays.
    EXPECT_EQ(ops.MoveListed(src2, IdentityOf(src2), FolderOf(src2), ""), EEXIST);
    EXPECT_EQ(Content(src2), "new");
    RealFileOps copying(RealFileOps::Options{.UnnamedTemp = true, .AlwaysCopy = true, .Fault = {}});
    // The forced copy path refuses the same self-move before touching the file.
    EXPECT_EQ(copying.MoveListed(src2, IdentityOf(src2), FolderOf(src2), ""), EEXIST);
    EXPECT_EQ(Content(src2), "new");

    // Changed since listed.
    FileIdentity stale = IdentityOf(src2);
    stale.Size += 1;
    // The target t/b already exists, so getting kChangedSinceListed rather than EEXIST shows that
    // the identity is checked before the target.
    EXPECT_EQ(ops.MoveListed(src2, stale, FolderOf(tree.Root() + "t/d"), ""), kChangedSinceListed);
    EXPECT_FALSE(Exists(tree.Root() + "t/d"));
}

// The folders below the destination are entered one level at a time: what
// stands in the way fails the move, and nothing reaches any other place.
// The destination itself may be a link: the user chose it.
TEST(FileOpsMove, TargetFoldersAreNeverEnteredThroughLinksOrStrangersFolders)
{
    enum class Way { Missing, Link, File, Stranger, DotDot, DestinationIsLink, MakeFolderFails };
    struct Case {
        const char* name;
        Way way;
        int err;
    } cases[] = {
        {"levels missing: created", Way::Missing, 0},
        {"a link on the way", Way::Link, kUnsafeTargetFolder},
        {"a file on the way", Way::File, ENOTDIR},
        {"another user's folder on the way", Way::Stranger, kUnsafeTargetFolder},
        {"a level named ..", Way::DotDot, EINVAL},
        {"the destination itself a link", Way::DestinationIsLink, 0},
        {"a folder cannot be made", Way::MakeFolderFails, EROFS},
    };
    // Each case gets a fresh tree, so no case sees another's links or folders.
    for (const Case& c : cases) {
        TempTree tree;
        const std::string src = tree.File("s/a", "data");
        const FileIdentity listed = IdentityOf(src);
        const std::string elsewhere = tree.Dir("elsewhere");
        std::string destination = tree.Dir("dest");
        std::string relative = "x/y/";
        switch (c.way) {
        case Way::Missing: break;
        case Way::Link:
            tree.Dir("dest/x");
            // x/y is a link to a folder outside the destination; following it would drop the file
            // in elsewhere.
            ASSERT_EQ(::symlink(elsewhere.c_str(), (destination + "x/y").c_str()), 0);
            break;
        case Way::File: tree.File("dest/x", "in the way"); break;
        case Way::Stranger:
            tree.Dir("dest/x");
            // Giving the folder to uid 12345 needs root. Elsewhere the case is skipped without a
            // failure.
            if (::chown((destination + "x").c_str(), 12345, 12345) != 0)
                continue;  // only root can make such a folder
            break;
        // This relative path would climb out of the destination into elsewhere; the move must
        // refuse it with EINVAL.
        case Way::DotDot: relative = "x/../../elsewhere/"; break;
        case Way::DestinationIsLink:
            ASSERT_EQ(::symlink(elsewhere.c_str(), (tree.Root() + "chosen").c_str()), 0);
            // The user-chosen destination is a link, so here the file is expected to land in
            // elsewhere/x/y/a.
            destination = tree.Root() + "chosen/";
            break;
        case Way::MakeFolderFails: break;
        }
        RealFileOps ops(RealFileOps::Options{
            .Fault = [&](FileStep s) { return c.way == Way::MakeFolderFails && s == FileStep::MakeFolder ? EROFS : 0; }});
        EXPECT_EQ(ops.MoveListed(src, listed, destination, relative), c.err) << c.name;
        if (c.err == 0) {
            EXPECT_FALSE(Exists(src)) << c.name;
            EXPECT_EQ(Content(destination + relative + "a"), "data") << c.name;
        } else {
            EXPECT_EQ(Content(src), "data") << c.name;
            // The fixed x/y path is checked, so for the DotDot case this also shows that nothing
            // was made under the destination.
            EXPECT_FALSE(Exists(destination + "x/y/a")) << c.name;
        }
        EXPECT_EQ(Exists(elsewhere + "x/y/a"), c.way == Way::DestinationIsLink) << c.name;
        // Elsewhere may gain entries only when the destination itself leads there.
        EXPECT_EQ(Entries(elsewhere).empty(), c.way != Way::DestinationIsLink) << c.name;
    }
}

// The folder of a listed file must be the folder the search walked, also
// when the path now leads elsewhere through a link.
TEST(FileOpsDelete, OnlyInTheFolderTheSearchWalked)
{
    TempTree tree;
    RealFileOps ops;
    const std::string file = tree.File("two/a", "x");
    const FileIdentity listed = IdentityOf(file);
    const std::string folder = tree.Root() + "two";
    ASSERT_EQ(::rename(folder.c_str(), (folder + "-real").c_str()), 0);
    const std::string decoy = tree.File("decoy/a", "x");
    // The folder path now leads to decoy through a link, so the same file path names another file.
    ASSERT_EQ(::symlink((tree.Root() + "decoy").c_str(), folder.c_str()), 0);
    // Copying the decoy's device, inode and time, with the size already equal, leaves only the
    // folder fields to differ. The refusal can therefore come only from the folder check.
    FileIdentity sameFile = listed;  // even a file that looks the same
    sameFile.Dev = IdentityOf(decoy).Dev;
    sameFile.Ino = IdentityOf(decoy).Ino;
    sameFile.MtimeNs = IdentityOf(decoy).MtimeNs;
    for (const FileIdentity& id : {listed, sameFile}) {
        EXPECT_EQ(ops.CheckListed(file, id), kChangedSinceListed);
        EXPECT_EQ(ops.DeleteListed(file, id, Removal::Unlink), kChangedSinceListed);
        EXPECT_EQ(ops.MoveListed(file, id, tree.Dir("dest"), ""), kChangedSinceListed);
    }
    EXPECT_EQ(Content(decoy), "x");
    EXPECT_EQ(Content(folder + "-real/a"), "x");
}

TEST(FileOpsMove, LinkFallbackWhenNoReplaceRenameIsUnsupported)
{
    TempTree tree;
    int unlinkFault = 0;
    // EINVAL at the rename step stands for a file system without no-replace rename and sends the
    // move to the link-then-unlink fallback.
    RealFileOps ops(RealFileOps::Options{.Fault = [&](FileStep s) {
        if (s == FileStep::Rename)
            return EINVAL;
        return s == FileStep::UnlinkSource ? unlinkFault : 0;
    }});
    std::string src = tree.File("s/a", "data");
    std::string existing = tree.File("t/a", "old");
    // The link step cannot replace an existing name either.
    EXPECT_EQ(ops.MoveListed(src, IdentityOf(src), FolderOf(existing), ""), EEXIST);
    EXPECT_EQ(Content(existing), "old");

    std::string to = tree.Dir("u") + "a";
    unlinkFault = EACCES;  // the source cannot be removed: no second name left behind
    // When the source cannot be unlinked, the new name is removed again and the error comes back,
    // so the file keeps a single name.
    EXPECT_EQ(ops.MoveListed(src, IdentityOf(src), FolderOf(to), ""), EACCES);
    EXPECT_TRUE(Exists(src));
    EXPECT_FALSE(Exists(to));

    unlinkFault = 0;
    EXPECT_EQ(ops.MoveListed(src, IdentityOf(src), FolderOf(to), ""), 0);
    EXPECT_FALSE(Exists(src));
    EXPECT_EQ(Content(to), "data");

    // Another program deletes the source between the link and the unlink:
    // the new name is all that is left of the file, and stays.
    std::string src2 = tree.File("s/c", "other data");
    std::string to2 = tree.Root() + "t/c";
    // At the unlink step this hook deletes the source itself and reports no fault, so the move's
    // own unlink finds nothing left to remove.
    RealFileOps racing(RealFileOps::Options{.Fault = [&](FileStep s) {
        if (s == FileStep::Rename)
            return EINVAL;
        if (s == FileStep::UnlinkSource)
            ::unlink(src2.c_str());
        return 0;
    }});
    EXPECT_EQ(racing.MoveListed(src2, IdentityOf(src2), FolderOf(to2), ""), 0);
    EXPECT_FALSE(Exists(src2));
    EXPECT_EQ(Content(to2), "other data");
}

// The copy path, forced within one file system, through an unnamed and a
// named temporary file.
class FileOpsCopy : public ::testing::TestWithParam<bool> {};

TEST_P(FileOpsCopy, KeepsContentModeAndTimes)
{
    TempTree tree;
    // With 4096-byte blocks the 100000-byte content takes 25 writes, the last one partial.
    RealFileOps ops(RealFileOps::Options{.UnnamedTemp = GetParam(), .AlwaysCopy = true, .Fault = {}, .BlockSize = 4096});
    std::string content(100000, '\0');
    // i * 7 truncated to a char gives varying bytes, zeros included, so a shifted or short copy
    // shows.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    std::string src = tree.File("s/a", content);
    ::chmod(src.c_str(), 0640);
    // times[0] is the access time and times[1] the modification time. The nanoseconds check that
    // the copy keeps full precision.
    struct timespec times[2] = {{1500000000, 123456789}, {1600000000, 987654321}};
    ::utimensat(AT_FDCWD, src.c_str(), times, 0);
    FileIdentity listed = IdentityOf(src);
    std::string folder = tree.Dir("t");
    EXPECT_EQ(ops.MoveListed(src, listed, FolderOf(folder + "a"), ""), 0);
    EXPECT_FALSE(Exists(src));
    EXPECT_EQ(Content(folder + "a"), content);
    struct stat st;
    ASSERT_EQ(::stat((folder + "a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1600000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
    // Only the target is left in the folder, with no temporary file beside it.
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"a"});
}

TEST_P(FileOpsCopy, AFailureAtAnyStepLeavesTheSourceAndNoFile)
{
    const FileStep steps[] = {FileStep::OpenSource, FileStep::CreateTemp, FileStep::Write,       FileStep::Attributes,
                              FileStep::Fsync,      FileStep::Publish,    FileStep::UnlinkSource};
    const int errors[] = {ENOSPC, EIO, EACCES};
    // Seven steps times three errors make 21 runs, each in a fresh tree with its own write
    // counter.
    for (FileStep step : steps) {
        for (int err : errors) {
            TempTree tree;
            int writes = 0;
            RealFileOps ops(RealFileOps::Options{
                .UnnamedTemp = GetParam(), .AlwaysCopy = true,
                .Fault = [&](FileStep s) {
                    if (s != step)
                        return 0;
                    // Fail the third block, after some data went out.
                    return s == FileStep::Write && ++writes < 3 ? 0 : err;
                },
                .BlockSize = 4096});
            std::string src = tree.File("s/a", std::string(20000, 'q'));
            FileIdentity listed = IdentityOf(src);
            std::string folder = tree.Dir("t");
            EXPECT_EQ(ops.MoveListed(src, listed, FolderOf(folder + "a"), ""), err) << static_cast<int>(step);
            // The source keeps its inode, size and time, so a failed copy never rewrote or
            // replaced it.
            EXPECT_TRUE(SameIdentity(IdentityOf(src), listed)) << static_cast<int>(step);
            EXPECT_EQ(Content(src), std::string(20000, 'q'));
            // No temporary file and no partial target may remain after any failing step.
            EXPECT_TRUE(Entries(folder).empty()) << static_cast<int>(step) << " " << err;
        }
    }
}

TEST_P(FileOpsCopy, ASourceChangedDuringTheCopyIsNotRemoved)
{
    TempTree tree;
    std::string src = tree.File("s/a", std::string(20000, 'q'));
    RealFileOps ops(RealFileOps::Options{.UnnamedTemp = GetParam(), .AlwaysCopy = true,
                                         .Fault = [&](FileStep s) {
                                             // Each block written appends to the source, so its
                                             // size moves away from the identity taken before the
                                             // move.
                                             if (s == FileStep::Write)
                                                 std::ofstream(src, std::ios::app) << "more";
                                             return 0;
                                         },
                                         .BlockSize = 4096});
    std::string folder = tree.Dir("t");
    EXPECT_EQ(ops.MoveListed(src, IdentityOf(src), FolderOf(folder + "a"), ""), kChangedSinceListed);
    EXPECT_TRUE(Exists(src));
    EXPECT_TRUE(Entries(folder).empty());
}

// Another program deletes the source while it is copied: the finished copy
// may be all that is left of the file, so it stays, and the move has done
// what it was asked. A source that changed instead keeps its place (above).
TEST_P(FileOpsCopy, ASourceDeletedDuringTheCopyKeepsTheCopy)
{
    TempTree tree;
    std::string src = tree.File("s/a", std::string(20000, 'q'));
    FileIdentity listed = IdentityOf(src);
    RealFileOps ops(RealFileOps::Options{.UnnamedTemp = GetParam(), .AlwaysCopy = true,
                                         .Fault = [&](FileStep s) {
                                             // The source vanishes just before the copy is
                                             // published. The move still reports success and the
                                             // copy stays as the file's only name.
                                             if (s == FileStep::Publish)
                                                 ::unlink(src.c_str());
                                             return 0;
                                         }});
    std::string folder = tree.Dir("t");
    EXPECT_EQ(ops.MoveListed(src, listed, FolderOf(folder + "a"), ""), 0);
    EXPECT_FALSE(Exists(src));
    EXPECT_EQ(Content(folder + "a"), std::string(20000, 'q'));
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"a"});
}

TEST_P(FileOpsCopy, TargetAppearingDuringTheCopyIsNotReplaced)
{
    TempTree tree;
    std::string folder = tree.Dir("t");
    std::string src = tree.File("s/a", "new");
    RealFileOps ops(RealFileOps::Options{.UnnamedTemp = GetParam(), .AlwaysCopy = true,
                                         .Fault = [&](FileStep s) {
                                             if (s == FileStep::Publish)
                                                 tree.File("t/a", "theirs");
                                             return 0;
                                         }});
    EXPECT_EQ(ops.MoveListed(src, IdentityOf(src), FolderOf(folder + "a"), ""), EEXIST);
    EXPECT_EQ(Content(folder + "a"), "theirs");
    EXPECT_EQ(Content(src), "new");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"a"});
}

// Runs each copy test once with a named and once with an unnamed temporary file.
INSTANTIATE_TEST_SUITE_P(UnnamedAndNamedTemp, FileOpsCopy, ::testing::Bool());

TEST(FileOpsMove, StaleTemporaryFilesOfDeadProcessesAreCleanedUp)
{
    TempTree tree;
    // The child exits at once and is reaped, so its pid names a process that is no longer running.
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    std::string folder = tree.Dir("t");
    std::string dead = ".quorvix-move-" + std::to_string(child) + "-abcdef";
    std::string live = ".quorvix-move-" + std::to_string(::getpid()) + "-ghijkl";
    tree.File("t/" + dead, "half");
    tree.File("t/" + live, "busy");
    tree.File("t/.quorvix-move-notes", "someone else's");
    std::string src = tree.File("s/a", "data");
    // Uses named temporary files, the kind the stale ones in the folder are.
    RealFileOps ops(RealFileOps::Options{.UnnamedTemp = false, .AlwaysCopy = true, .Fault = {}});
    EXPECT_EQ(ops.MoveListed(src, IdentityOf(src), FolderOf(folder + "a"), ""), 0);
    std::vector<std::string> expected = {".quorvix-move-notes", live, "a"};
    // Sorted because the folder's entries are compared with it in order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(folder), expected);
}

std::string XattrOf(const std::string& path, const char* name)
{
    char value[256];
    // lgetxattr reads the attribute of a link itself. The 256-byte buffer bounds the value, and
    // any error yields an empty string, the same as an empty value.
    ssize_t n = ::lgetxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string() : std::string(value, static_cast<std::size_t>(n));
}

// A POSIX ACL as the kernel stores it: owner rw-, user 12345 r--, group
// r--, mask r--, others none.
std::string AclGivingUser12345Read()
{
    std::string acl;
    // Appends four bytes in host byte order; each entry below takes eight bytes: tag, permissions
    // and id.
    auto put32 = [&](std::uint32_t v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
    auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        put32(id);
    };
    put32(2);
    entry(0x01, 6, 0xFFFFFFFF);
    entry(0x02, 4, 12345);
    entry(0x04, 4, 0xFFFFFFFF);
    entry(0x10, 4, 0xFFFFFFFF);
    entry(0x20, 0, 0xFFFFFFFF);
    return acl;
}

// Across file systems the copy keeps the content with its holes, the
// extended attributes with the ACL they carry, mode and times.
TEST(FileOpsMove, AcrossFileSystemsForReal)
{
    struct stat a, b;
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpDir = tmp && *tmp ? tmp : "/tmp";
    // The test needs TMPDIR (or /tmp) and /dev/shm on different devices, so that a rename cannot
    // work and the move must copy.
    if (::stat(tmpDir.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    TempTree tree;
    // mkdtemp replaces the X's in place, making a fresh folder on the second file system.
    char shm[] = "/dev/shm/quorvix-test-XXXXXX";
    ASSERT_NE(::mkdtemp(shm), nullptr);

    // 8 MiB with data at both ends only, and a run of data in the middle.
    const std::int64_t size = 8 << 20;
    std::string src = tree.File("s/a", "");
    {
        int fd = ::open(src.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "head", 4, 0), 4);
        const std::string middle(300000, 'z');
        // The middle run starts at 3 << 20, 3145728 bytes, well away from both ends.
        ASSERT_EQ(::pwrite(fd, middle.data(), middle.size(), 3 << 20), static_cast<ssize_t>(middle.size()));
        ASSERT_EQ(::pwrite(fd, "tail", 4, size - 4), 4);
        ::close(fd);
    }
    const std::string expected = Content(src);
    ASSERT_EQ(::lsetxattr(src.c_str(), "user.quorvix.note", "kept", 4, 0), 0);
    const std::string acl = AclGivingUser12345Read();
    // Setting the ACL may fail where the file system takes none; the ACL check further down is
    // then skipped.
    const bool withAcl = ::lsetxattr(src.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    FileIdentity listed = IdentityOf(src);
    struct stat before;
    ASSERT_EQ(::stat(src.c_str(), &before), 0);

    std::string to = std::string(shm) + "/a";
    RealFileOps ops;
    EXPECT_EQ(ops.MoveListed(src, listed, std::string(shm) + "/", ""), 0);
    EXPECT_FALSE(Exists(src));
    EXPECT_EQ(Content(to), expected);
    struct stat after;
    ASSERT_EQ(::stat(to.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, size);
    // Data of about 300 KB must take far less than 2 MiB, a quarter of the size, so the holes must
    // have stayed holes.
    EXPECT_LT(after.st_blocks * 512, size / 4) << "the holes were filled";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(IdentityOf(to).MtimeNs, listed.MtimeNs);
    EXPECT_EQ(XattrOf(to, "user.quorvix.note"), "kept");
    if (withAcl) {
        EXPECT_EQ(XattrOf(to, "system.posix_acl_access"), acl);
    }
    ::unlink(to.c_str());
    ::rmdir(shm);
}

TEST(FileOpsMove, DiskFullForRealLeavesNothingBehind)
{
    TempTree tree;
    std::string mnt = tree.Dir("small");
    // Mounting needs privileges; the 64 KiB tmpfs cannot hold the 256 KiB file, so the copy must
    // run out of space.
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    std::string src = tree.File("s/big", std::string(256 * 1024, 'b'));
    FileIdentity listed = IdentityOf(src);
    RealFileOps ops;
    int err = ops.MoveListed(src, listed, FolderOf(mnt + "big"), "");
    // Read before unmounting, since the entries disappear with the mount.
    std::vector<std::string> left = Entries(mnt);
    ::umount(mnt.c_str());
    EXPECT_EQ(err, ENOSPC);
    EXPECT_EQ(ErrnoToCode(err), kErrDiskFull);
    EXPECT_TRUE(SameIdentity(IdentityOf(src), listed));
    EXPECT_TRUE(left.empty());
}

// A target that cannot hold the source's access ACL (ramfs keeps no
// extended attributes): the move fails and the source stays, rather than
// arriving with the ACL's mask turned into group rights. Without an ACL
// the same move goes through.
TEST(FileOpsMove, AnAclTheTargetCannotHoldFailsTheMove)
{
    TempTree tree;
    const std::string mnt = tree.Dir("ramfs");
    if (::mount("ramfs", mnt.c_str(), "ramfs", 0, nullptr) != 0)
        GTEST_SKIP() << "cannot mount a file system without extended attributes here";
    const std::string plain = tree.File("s/plain", "no acl");
    const std::string guarded = tree.File("s/guarded", "acl");
    ::chmod(guarded.c_str(), 0640);
    const std::string acl = AclGivingUser12345Read();
    const bool withAcl = ::lsetxattr(guarded.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    RealFileOps ops;
    // Identities are taken before any move, so they describe the files as they were listed.
    const FileIdentity plainId = IdentityOf(plain), guardedId = IdentityOf(guarded);
    const int plainErr = ops.MoveListed(plain, plainId, mnt, "");
    // The guarded move is tried only when its ACL could be set; otherwise it counts as a success.
    const int guardedErr = withAcl ? ops.MoveListed(guarded, guardedId, mnt, "") : 0;
    const std::vector<std::string> left = Entries(mnt);
    ::umount(mnt.c_str());
    EXPECT_EQ(plainErr, 0);
    if (!withAcl)
        GTEST_SKIP() << "this file system takes no ACL";
    EXPECT_EQ(guardedErr, EOPNOTSUPP);
    EXPECT_TRUE(SameIdentity(IdentityOf(guarded), guardedId));
    // Only the plain file may have arrived; nothing of the guarded one is left on the ramfs.
    EXPECT_EQ(left, std::vector<std::string>{"plain"});
}

TEST(FileOpsSpace, AvailableBytes)
{
    TempTree tree;
    RealFileOps ops;
    auto bytes = ops.AvailableBytes(tree.Root());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 0u);
    // A folder that does not exist gives no value rather than zero.
    EXPECT_FALSE(ops.AvailableBytes(tree.Root() + "missing/").has_value());
}

}  // namespace
}  // namespace qx
