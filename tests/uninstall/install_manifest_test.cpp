// The install manifest: what it accepts, and when a program counts as
// installed by its own install step.
#include "uninstall/install_manifest.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "support/temp_tree.h"
#include "support_gui/installed_tree.h"
#include "uninstall/uninstall_files.h"

namespace qx {
namespace {

const std::string kHash(64, 'a');

TEST(InstallManifest, ReadsItsThreeKindsOfLineAndRefusesTheRest)
{
    const std::optional<InstallManifest> m = ParseInstallManifest(
        "# comment\n\nmanifest lib/quorvix/install-manifest.txt\nfile 12 " + kHash +
        " lib/quorvix/my program\nlink bin/quorvix\nfolder lib/quorvix\n");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Self, "lib/quorvix/install-manifest.txt");
    ASSERT_EQ(m->Files.size(), 1u);
    EXPECT_EQ(m->Files[0], (ManifestFile{"lib/quorvix/my program", 12, kHash}));
    EXPECT_EQ(m->Links, std::vector<std::string>{"bin/quorvix"});
    EXPECT_EQ(m->Folders, std::vector<std::string>{"lib/quorvix"});

    const std::string self = "manifest lib/quorvix/install-manifest.txt\n";
    for (const std::string& bad : {
             std::string("file 1 " + kHash + " a\n"),              // no manifest line
             self + self,                                             // two of them
             self + "file 1 " + kHash + " ../etc/passwd\n",           // leaves the prefix
             self + "file 1 " + kHash + " /etc/passwd\n",             // absolute
             self + "file 1 " + kHash + " lib//x\n",                  // empty part
             self + "file 1 " + kHash + " lib/./x\n",
             self + "file x " + kHash + " lib/x\n",                   // size
             self + "file 1 " + kHash.substr(1) + " lib/x\n",         // hash
             self + "file 1 " + std::string(64, 'A') + " lib/x\n",
             self + "folder lib/\n",
             self + "link ../bin/quorvix\n",
             self + "folder \n",
             self + "delete lib/x\n",                                  // unknown word
         })
        EXPECT_FALSE(ParseInstallManifest(bad)) << bad;
}

TEST(InstallManifest, AProgramIsInstalledOnlyWithAManifestThatListsIt)
{
    test::TempTree tree;
    const std::string prefix = tree.Dir("prefix");
    const std::string program = tree.File("prefix/lib/quorvix/quorvix", "program");
    tree.File("prefix/share/applications/q.desktop", "entry");
    // A build tree: no manifest.
    EXPECT_FALSE(FindInstallManifest(program));

    test::WriteManifest(prefix, {"lib/quorvix/quorvix", "share/applications/q.desktop"}, {"lib/quorvix", "lib"});
    const std::optional<InstalledCopy> copy = FindInstallManifest(program);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Prefix, prefix);
    EXPECT_EQ(copy->ManifestPath(), prefix + "lib/quorvix/install-manifest.txt");

    // The plan: the files, the manifest, then the folders deepest first.
    const UninstallPlan plan = PlanUninstall(*copy, 42);
    EXPECT_EQ(plan.ProcessId, 42u);
    EXPECT_EQ(plan.Files, (std::vector<std::string>{program, prefix + "share/applications/q.desktop",
                                                    prefix + "lib/quorvix/install-manifest.txt"}));
    EXPECT_EQ(plan.Folders, (std::vector<std::string>{prefix + "lib/quorvix/", prefix + "lib/"}));

    // Another program in the same folder is not what the manifest installed.
    EXPECT_FALSE(FindInstallManifest(tree.File("prefix/lib/quorvix/other", "x")));
    // A manifest that places itself elsewhere than where it lies.
    tree.File("prefix/lib/quorvix/install-manifest.txt",
              "manifest share/install-manifest.txt\n" + test::ManifestFileLine(prefix, "lib/quorvix/quorvix"));
    EXPECT_FALSE(FindInstallManifest(program));
    // A manifest that is a link, a FIFO, or no valid text.
    ::unlink((prefix + "lib/quorvix/install-manifest.txt").c_str());
    const std::string elsewhere = tree.Dir("elsewhere") + kManifestName;
    test::WriteManifest(prefix, {"lib/quorvix/quorvix"}, {});
    ASSERT_EQ(::rename((prefix + "lib/quorvix/install-manifest.txt").c_str(), elsewhere.c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), (prefix + "lib/quorvix/install-manifest.txt").c_str()), 0);
    EXPECT_FALSE(FindInstallManifest(program));
    ::unlink((prefix + "lib/quorvix/install-manifest.txt").c_str());
    ASSERT_EQ(::mkfifo((prefix + "lib/quorvix/install-manifest.txt").c_str(), 0600), 0);
    EXPECT_FALSE(FindInstallManifest(program));  // and returns at once
}

TEST(InstallManifest, Sha256OfWhatADescriptorReads)
{
    test::TempTree tree;
    const std::string path = tree.File("f", "abc");
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_EQ(Sha256OfDescriptor(fd), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    ::close(fd);
}

}  // namespace
}  // namespace qx
