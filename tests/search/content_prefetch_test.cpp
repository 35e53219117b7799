#include "search/content_prefetch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "search/crc32.h"
#include "search/search_host.h"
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


// The progress of the reading: the whole starts as every value that might be
// read and shrinks to what is read once the checksums are planned; when the
// comparison has what it asks for, the work done has reached the whole.
TEST(ContentPrefetcher, WorkDoneReachesTheWholeThatIsActuallyRead)
{
    test::TempTree tree;
    const std::string big(300 * 1024, 'b');
    std::string otherSample = big;
    otherSample[big.size() / 2] = 'c';
    struct Spec { const char* Name; std::string Content; };
    const std::vector<Spec> specs = {
        {"small-a", "same small"}, {"small-b", "same small"}, {"big-a", big}, {"big-b", big}, {"big-c", otherSample},
    };
    FileTable table;
    table.Folders.push_back(FolderRecord{tree.Root()});
    for (const Spec& s : specs) {
        tree.File(s.Name, s.Content);
        TFileInfos f;
        f.Name = s.Name;
        f.Folder = &table.Folders.back();
        f.Size = static_cast<std::int64_t>(s.Content.size());
        table.Files.push_back(std::move(f));
    }
    // Runs by size: the two small files, the three big ones.
    const std::vector<std::uint32_t> order = {0, 1, 2, 3, 4}, positionOf = {0, 1, 2, 3, 4}, runEnd = {2, 2, 5, 5, 5};
    constexpr std::uint64_t open = ContentPrefetcher::kOpenCost;
    const std::uint64_t bigSize = big.size();
    std::vector<ContentDigest> digests(table.Files.size());
    ContentPrefetcher prefetcher(table.Files, RunLayout{order, positionOf, runEnd}, digests.data(), 2);
    const std::uint64_t upperBound = 5 * open + 2 * 10 + 3 * (open + bigSize);
    const std::uint64_t planned = 5 * open + 2 * 10 + 2 * (open + bigSize);
    const std::uint64_t before = prefetcher.WorkTotal();  // the plan may be made already
    EXPECT_TRUE(before == upperBound || before == planned) << before;
    std::uint32_t value = 0;
    for (std::uint32_t k = 0; k < 5; ++k)
        prefetcher.Sample(k, value);
    ContentDigest digest;
    for (std::uint32_t k : {0u, 1u, 2u, 3u})  // big-c's sample is its own: its checksum is never read
        prefetcher.Crc(k, value, digest);
    EXPECT_EQ(prefetcher.WorkTotal(), planned);
    EXPECT_GE(prefetcher.WorkDone(), prefetcher.WorkTotal());
}

TEST(CombinedProgress, ReferencesAndReadingTogether)
{
    struct Case { int Position, Maximum; std::uint64_t Done, Total; int Expected; };
    const std::vector<Case> cases = {
        {0, 10, 0, 0, 0},          {5, 10, 0, 0, 5000},        {10, 10, 0, 0, 10000},
        {0, 10, 40960, 40960, 5000},  // every byte read, no reference passed yet: half way
        {0, 1, 0, 1 << 20, 0},     {1, 1, 1 << 20, 1 << 20, 10000},
        {10, 10, 100, 50, 10000},  // more done than the whole (a file read again) counts as the whole
        {0, 0, 0, 0, 10000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombinedProgress(c.Position, c.Maximum, c.Done, c.Total), c.Expected)
            << c.Position << "/" << c.Maximum << " " << c.Done << "/" << c.Total;
}

}  // namespace
}  // namespace qx
