#include "search/content_prefetch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "search/crc32.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

// Whatever number of readers could be started (none at all when the system
// has no thread to give), every value asked for is what reading the file
// then gives, and asking again reads again.
TEST(ContentPrefetcher, AnyNumberOfReadersGivesWhatReadingOnDemandGives)
{
    test::TempTree tree;
    struct Spec { const char* Name; std::string Content; };
    const std::vector<Spec> specs = {
        {"small-a", "same small"}, {"small-b", "same small"}, {"big-a", std::string(200 * 1024, 'x')},
        {"big-b", std::string(200 * 1024, 'x')}, {"gone", ""},
    };
    FileTable table;
    table.Folders.push_back(FolderRecord{tree.Root()});
    for (const Spec& s : specs) {
        if (std::string(s.Name) != "gone")
            tree.File(s.Name, s.Content);
        TFileInfos f;
        f.Name = s.Name;
        f.Folder = &table.Folders.back();
        f.Size = static_cast<std::int64_t>(s.Content.size());
        table.Files.push_back(std::move(f));
    }
    // One run of every file, in table order.
    const std::uint32_t n = static_cast<std::uint32_t>(specs.size());
    std::vector<std::uint32_t> order, positionOf, runEnd;
    for (std::uint32_t k = 0; k < n; ++k) {
        order.push_back(k);
        positionOf.push_back(k);
        runEnd.push_back(n);
    }
    for (int readers : {0, 1, 2, 5}) {
        std::vector<ContentDigest> digests(n);
        ContentPrefetcher prefetcher(table.Files, RunLayout{order, positionOf, runEnd}, digests.data(), readers);
        for (int round = 0; round < 2; ++round) {
            for (std::uint32_t k = 0; k < n; ++k) {
                const std::string path = table.Files[k].FullPath();
                std::uint32_t expected = 0, got = 0;
                const bool sampleOk = FileSample(path, expected);
                EXPECT_EQ(prefetcher.Sample(k, got), sampleOk) << readers << " " << path;
                EXPECT_EQ(got, expected) << readers << " " << path;
                FolderCache folders;
                ContentDigest expectedDigest, gotDigest;
                const bool crcOk = FileCRC32(folders.File(table.Files[k].Path(), table.Files[k].Name), expected,
                                             nullptr, &expectedDigest);
                got = 0;
                EXPECT_EQ(prefetcher.Crc(k, got, gotDigest), crcOk) << readers << " " << path;
                if (crcOk) {
                    EXPECT_EQ(got, expected) << readers << " " << path;
                    EXPECT_EQ(gotDigest, expectedDigest) << readers << " " << path;
                }
            }
        }
    }
}

}  // namespace
}  // namespace qx
