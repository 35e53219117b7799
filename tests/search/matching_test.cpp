#include "search/matching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "matching_fakes.h"
#include "platform/dos_time.h"
#include "search/abort_flag.h"
#include "search/content_reader.h"
#include "search/match_lower.h"
#include "support/crc_twin.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

struct FileSpec {
    std::string Folder;
    std::string Name;
    std::int32_t Size = 0;
    std::uint32_t Time = 0x5A000000u;
};

FileTable MakeTable(const std::vector<FileSpec>& specs)
{
    FileTable table;
    for (const FileSpec& s : specs) {
        auto folder = std::find_if(table.Folders.begin(), table.Folders.end(),
                                   [&s](const FolderRecord& f) { return f.Path == s.Folder; });
        if (folder == table.Folders.end()) {
            table.Folders.push_back(FolderRecord{s.Folder});
            folder = table.Folders.end() - 1;
        }
        TFileInfos f;
        f.Name = s.Name;
        f.Folder = &*folder;
        f.Size = s.Size;
        f.Time = s.Time;
        table.Files.push_back(std::move(f));
    }
    return table;
}

std::vector<std::string> RowsOf(const test::LoggingHost& host)
{
    std::vector<std::string> rows;
    for (const ResultRow& r : host.Rows)
        rows.push_back(r.FullPath() + " " + std::to_string(r.Parity));
    return rows;
}

std::vector<std::string> Matching(const std::vector<std::string>& events, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& e : events)
        if (e.rfind(prefix, 0) == 0)
            out.push_back(e);
    return out;
}

struct AbortReset {
    ~AbortReset() { AbortFlag = false; }
};

TEST(FindDuplicates, GroupsOrderAndParities)
{
    // Criteria size only. Sizes: A 1, B 2, C 1, D 5, E 3, F 3, G 4, H 4 -> groups
    // A C (parity 1), E F (0), G H (1); B and D match nothing and keep the alternation.
    FileTable table = MakeTable({{"/d/", "A", 1}, {"/d/", "B", 2}, {"/d/", "C", 1}, {"/d/", "D", 5},
                                 {"/e/", "E", 3}, {"/d/", "F", 3}, {"/d/", "G", 4}, {"/d/", "H", 4}});
    test::EventLog log;
    test::LoggingHost host(log);
    test::FakeReader reader(log, {});
    FindDuplicates(table, MatchOptions{ccSize, true, false}, host, &reader);
    EXPECT_EQ(RowsOf(host), (std::vector<std::string>{"/d/A 1", "/d/C 1", "/e/E 0", "/d/F 0", "/d/G 1", "/d/H 1"}));
    for (const TFileInfos& f : table.Files)
        EXPECT_EQ(f.State, (f.Name == "B" || f.Name == "D") ? 0 : fiListed) << f.Name;
}

TEST(FindDuplicates, ThreeOfOneSizeFormOneGroupReferenceFirst)
{
    FileTable table = MakeTable({{"/d/", "A", 7}, {"/d/", "B", 7}, {"/d/", "C", 7}});
    test::EventLog log;
    test::LoggingHost host(log);
    FindDuplicates(table, MatchOptions{ccSize, false, false}, host, nullptr);
    EXPECT_EQ(RowsOf(host), (std::vector<std::string>{"/d/A 1", "/d/B 1", "/d/C 1"}));
    // Detailed status off: the one fixed text, never a path.
    EXPECT_EQ(Matching(log.Events, "status"),
              std::vector<std::string>{"status " + std::string(kStatusCompareNoDetail)});
    EXPECT_EQ(Matching(log.Events, "percent"), (std::vector<std::string>{"percent 0%", "percent 50%", "percent 100%"}));
    EXPECT_EQ(Matching(log.Events, "progress"),
              (std::vector<std::string>{"progress 0/2", "progress 1/2", "progress 2/2"}));
}

TEST(FindDuplicates, NameCriterionIgnoresCaseFoldersSizesAndContent)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    FileTable table = MakeTable({{"/a/", "Readme.TXT", 1}, {"/b/", "other", 1}, {"/c/", "README.txt", 99},
                                 {"/d/", "\xC3\x89T\xC3\x89", 1}, {"/e/", "\xC3\xA9t\xC3\xA9", 2}});
    test::EventLog log;
    test::LoggingHost host(log);
    FindDuplicates(table, MatchOptions{ccName, true, false}, host, nullptr);
    EXPECT_EQ(RowsOf(host), (std::vector<std::string>{"/a/Readme.TXT 1", "/c/README.txt 1",
                                                      "/d/\xC3\x89T\xC3\x89 0", "/e/\xC3\xA9t\xC3\xA9 0"}));
    std::setlocale(LC_CTYPE, "C");
}

TEST(LocaleLowerCaser, WideCaseMappingKeepsInvalidBytes)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    LocaleLowerCaser lower;
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"ReadMe.TXT", "readme.txt"},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},          // ÉTÉ -> été
        {"\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8"},  // ПРИ -> при
        {"A\xFF" "B", "a\xFF" "b"},                          // invalid byte kept, the rest still mapped
        {"Z\xC3", "z\xC3"},                                  // cut-off character at the end kept
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},  // no case: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(lower(c.in), c.out) << c.in;
    std::setlocale(LC_CTYPE, "C");
    LocaleLowerCaser plain;
    EXPECT_EQ(plain("\xC3\x89X"), "\xC3\x89x");  // the C locale maps ASCII only
}

TEST(FindDuplicates, ContentReadsOnlyWhatTheCheaperTestsCannotDecide)
{
    test::TempTree tree;
    std::string hundred(100, 'x');
    std::string differsInSample = hundred;
    differsInSample[49] = 'y';
    std::string differsElsewhere = hundred;
    differsElsewhere[90] = 'y';
    tree.File("a20", std::string(20, 'a'));
    tree.File("b20", std::string(20, 'b'));
    tree.File("c100", hundred);
    tree.File("d100", differsInSample);
    tree.File("e100", differsElsewhere);
    tree.File("f100", hundred);
    FileTable table = MakeTable({{tree.Root(), "a20", 20}, {tree.Root(), "b20", 20}, {tree.Root(), "c100", 100},
                                 {tree.Root(), "d100", 100}, {tree.Root(), "e100", 100}, {tree.Root(), "f100", 100}});

    // Counts the real reads while passing them through.
    class Counting final : public ContentReader {
    public:
        explicit Counting(test::EventLog& log) : log_(log) {}
        bool Sample(const TFileInfos& f, std::uint32_t& s) override
        {
            log_.Add("sample " + f.Name);
            return real_.Sample(f, s);
        }
        bool Crc(const TFileInfos& f, std::uint32_t& c, ContentDigest& d) override
        {
            log_.Add("crc " + f.Name);
            return real_.Crc(f, c, d);
        }

    private:
        test::EventLog& log_;
        FileContentReader real_;
    };
    test::EventLog log;
    Counting reader(log);
    test::LoggingHost host(log);
    FindDuplicates(table, MatchOptions{ccSize | ccCRC, true, true}, host, &reader);

    const std::vector<std::string> expectedReads = {
        "sample a20", "sample b20", "crc a20", "crc b20",  // short files: sample 0 for both, checksums differ
        "sample c100", "sample d100",                      // told apart by the sample alone
        "sample e100", "crc c100", "crc e100",             // same sample, checksums differ
        "sample f100", "crc f100",                         // same as c100: a group
    };
    std::vector<std::string> inOrder;
    for (const std::string& e : log.Events)
        if (e.rfind("sample ", 0) == 0 || e.rfind("crc ", 0) == 0)
            inOrder.push_back(e);
    EXPECT_EQ(inOrder, expectedReads);
    ASSERT_EQ(host.Rows.size(), 2u);
    EXPECT_EQ(host.Rows[0].Name, "c100");
    EXPECT_EQ(host.Rows[1].Name, "f100");
    // The CRC text is that of the content, upper-case hex.
    char expected[9];
    std::snprintf(expected, sizeof expected, "%08X", table.Files[2].CRC);
    EXPECT_EQ(host.Rows[0].CrcText, expected);
    // Every content computation is announced with its own status text and message step.
    EXPECT_EQ(Matching(log.Events, "status " + std::string(kStatusCrcPrefix)).size(), inOrder.size());
}

TEST(FindDuplicates, UnreadableReferenceIsRetriedByLaterCandidates)
{
    // R fails its first sample read: candidate X is passed over, Y retries R and matches it.
    // X stays unlisted and becomes a reference itself, matching Z.
    FileTable table = MakeTable({{"/d/", "R", 1}, {"/d/", "X", 1}, {"/d/", "Y", 1}, {"/d/", "Z", 1},
                                 {"/d/", "U", 1}, {"/d/", "V", 1}});
    test::EventLog log;
    test::LoggingHost host(log);
    test::FakeContent same{7, 70, 0, 0};
    test::FakeContent failOnce = same;
    failOnce.SampleFailures = 1;
    test::FakeContent other{7, 71, 0, 0};
    test::FakeContent neverReadable = same;
    neverReadable.CrcFailures = -1;
    test::FakeReader reader(log, {{"/d/R", failOnce}, {"/d/X", other}, {"/d/Y", same}, {"/d/Z", other},
                                  {"/d/U", neverReadable}, {"/d/V", same}});
    FindDuplicates(table, MatchOptions{ccSize | ccCRC, true, true}, host, &reader);
    EXPECT_EQ(RowsOf(host), (std::vector<std::string>{"/d/R 1", "/d/Y 1", "/d/V 1", "/d/X 0", "/d/Z 0"}));
    // U failed its checksum once, as a candidate of R, and was never offered again.
    EXPECT_EQ(Matching(log.Events, "crc /d/U"), std::vector<std::string>{"crc /d/U failed"});
    EXPECT_EQ(table.Files[4].State & fiListed, fiListed);
    EXPECT_EQ(Matching(log.Events, "sample /d/R"),
              (std::vector<std::string>{"sample /d/R failed", "sample /d/R ok"}));
}

TEST(FindDuplicates, RowCarriesTheRecordsValues)
{
    FileTable table = MakeTable({{"/x/", "one", 12, 0x5A1B2C3Du}, {"/y/", "two", 12, 0x5A1B2C3Du}});
    table.Folders[0].FilesDev = 3;
    table.Files[0].Ino = 44;
    table.Files[0].MtimeNs = 555;
    table.Folders[0].Dev = 6;
    table.Folders[0].Ino = 77;
    test::EventLog log;
    test::LoggingHost host(log);
    FindDuplicates(table, MatchOptions{ccSize | ccDate, true, false}, host, nullptr);
    ASSERT_EQ(host.Rows.size(), 2u);
    const ResultRow& r = host.Rows[0];
    EXPECT_EQ(r.Name, "one");
    EXPECT_EQ(r.Folder, "/x/");
    EXPECT_EQ(r.Size, 12);
    EXPECT_EQ(r.DateText, DosTimeText(0x5A1B2C3Du));
    EXPECT_EQ(r.CrcText, "");
    EXPECT_EQ(r.Parity, 1);
    EXPECT_FALSE(r.Checked);
    EXPECT_EQ(r.Dev, 3u);
    EXPECT_EQ(r.Ino, 44u);
    EXPECT_EQ(r.MtimeNs, 555);
    EXPECT_EQ(r.FolderDev, 6u);
    EXPECT_EQ(r.FolderIno, 77u);
    // Two files: maximum 1, one step, ending at 100%; detailed status names each reference.
    EXPECT_EQ(Matching(log.Events, "percent"), (std::vector<std::string>{"percent 0%", "percent 100%"}));
    EXPECT_EQ(Matching(log.Events, "status"),
              std::vector<std::string>{"status " + std::string(kStatusComparePrefix) + "\t\t<2>/x/one"});
}

TEST(FindDuplicates, AbortWhileAGroupIsEmittedKeepsTheRowsSoFar)
{
    AbortReset reset;
    FileTable table = MakeTable({{"/d/", "A", 1}, {"/d/", "B", 1}, {"/d/", "C", 1}, {"/d/", "D", 1},
                                 {"/d/", "E", 2}, {"/d/", "F", 2}});
    test::EventLog log;
    test::LoggingHost host(log);
    // Message steps: 1 reference A, 2 row A, 3 row B -> Cancel confirmed there.
    host.AbortAtMessageStep = 3;
    FindDuplicates(table, MatchOptions{ccSize, true, false}, host, nullptr);
    EXPECT_EQ(RowsOf(host), (std::vector<std::string>{"/d/A 1", "/d/B 1"}));
    EXPECT_EQ(Matching(log.Events, "percent"), (std::vector<std::string>{"percent 0%", "percent 20%"}));
}

// Many pieces of read-ahead over several folders, small files read whole and
// larger ones whose checksums are read in a second step (some sharing their
// sample but not their content), files that vanished or became unreadable
// after the walk, and runs spread over the whole table: reading ahead must
// give exactly what reading on demand gives.
TEST(FindDuplicates, ReadAheadOverManyPiecesAndFoldersIsIndistinguishable)
{
    AbortReset reset;
    test::TempTree tree;
    std::vector<FileSpec> specs;
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const std::string big(140 * 1024, 'b');
    for (int k = 0; k < 1400; ++k) {
        const std::string folder = "f" + std::to_string(next() % 7) + "/";
        const std::string name = "n" + std::to_string(k);
        std::string content;
        const std::uint32_t kind = next() % 10;
        if (kind < 6) {
            content = std::string(100 + next() % 40, 'a' + static_cast<char>(next() % 3));
        } else if (kind < 9) {
            content = big;
            content[1000 + next() % 5] = static_cast<char>('0' + next() % 4);  // same sample, maybe not same content
        } else {
            content = "tiny" + std::to_string(next() % 3);
        }
        tree.File(folder + name, content);
        specs.push_back({tree.Root() + folder, name, static_cast<std::int32_t>(content.size())});
    }
    // In the table but not readable as collected.
    std::remove((specs[10].Folder + specs[10].Name).c_str());
    std::remove((specs[700].Folder + specs[700].Name).c_str());
    ASSERT_EQ(::mkfifo((specs[700].Folder + specs[700].Name).c_str(), 0600), 0);
    std::ofstream(specs[900].Folder + specs[900].Name, std::ios::binary | std::ios::app) << "grown";

    auto run = [&](bool readAhead) {
        FileTable table = MakeTable(specs);
        test::EventLog log;
        test::LoggingHost host(log);
        FileContentReader direct;
        FindDuplicates(table, MatchOptions{ccSize | ccCRC, false, true}, host, readAhead ? nullptr : &direct);
        for (const TFileInfos& f : table.Files)
            log.Add(f.Name + " " + std::to_string(f.State) + " " + std::to_string(f.CRC) + " " +
                    std::to_string(f.Sample));
        return log.Events;
    };
    const std::vector<std::string> onDemand = run(false);
    EXPECT_GT(Matching(onDemand, "row ").size(), 1000u);
    for (int round = 0; round < 3; ++round)
        ASSERT_EQ(run(true), onDemand) << "round " << round;
}

// A host with no message loop lets the comparison group a run at once when
// every value in it was read ahead without a failure; a run with a failed
// read goes value by value. Either way the rows and the final flags are
// those of reading each file at the moment the comparison asks for it, and
// a cancel keeps the rows listed so far.
TEST(FindDuplicates, RunsGroupedAtOnceGiveTheRowsAndFlagsOfReadingOnDemand)
{
    AbortReset reset;
    test::TempTree tree;
    std::vector<FileSpec> specs;
    std::uint32_t seed = 777;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const std::string big(140 * 1024, 'b');  // its checksum is read apart from its sample
    for (int k = 0; k < 900; ++k) {
        std::string content;
        const std::uint32_t kind = next() % 12;
        if (kind < 5) {
            content = std::string(60 + next() % 4, static_cast<char>('a' + next() % 3));
        } else if (kind < 7) {
            content = std::string(64, 's');  // one sample, different checksums
            content[next() % 8] = static_cast<char>('0' + next() % 3);
        } else if (kind < 9) {
            content = big;
            content[1000 + next() % 3] = static_cast<char>('0' + next() % 2);
        } else if (kind == 9) {
            content.clear();
        } else if (kind == 10) {
            content = std::string(4, '\0');  // the sample of an empty file
        } else {
            content = "t" + std::to_string(next() % 2);
        }
        // Each name in six folders, in two cases.
        const std::string folder = "f" + std::to_string(k / 150) + "/";
        const std::string name = (k / 150 % 2 ? "N" : "n") + std::to_string(k % 150);
        tree.File(folder + name, content);
        specs.push_back({tree.Root() + folder, name, static_cast<std::int32_t>(content.size()),
                         0x5A000000u + 2 * (next() % 2)});
    }

    auto run = [&](CompareCriteriaSet criteria, bool onDemand, int abortAt, int* steps = nullptr) {
        FileTable table = MakeTable(specs);
        test::EventLog log;
        test::LoggingHost host(log);
        host.AbortAtMessageStep = abortAt;
        FileContentReader direct;
        MatchOptions options{criteria, false, true};
        options.StepBeforeEachRead = onDemand;
        AbortFlag = false;
        FindDuplicates(table, options, host, onDemand ? &direct : nullptr);
        AbortFlag = false;
        if (steps)
            *steps = host.MessageSteps;
        std::vector<std::string> out = Matching(log.Events, "row ");
        for (const TFileInfos& f : table.Files)
            out.push_back(f.Name + " " + std::to_string(f.State) + " " + std::to_string(f.CRC) + " " +
                          std::to_string(f.Sample));
        return out;
    };
    auto rowsOnly = [](std::vector<std::string> events) { return Matching(events, "row "); };
    const CompareCriteriaSet criteriaList[] = {ccSize | ccCRC, ccCRC, ccSize | ccDate | ccCRC, ccName | ccCRC};

    for (int broken = 0; broken < 2; ++broken) {
        if (broken == 1) {
            // In the table but not readable as collected: their runs go value by value.
            std::remove((specs[10].Folder + specs[10].Name).c_str());
            std::remove((specs[400].Folder + specs[400].Name).c_str());
            ASSERT_EQ(::mkfifo((specs[400].Folder + specs[400].Name).c_str(), 0600), 0);
            std::ofstream(specs[600].Folder + specs[600].Name, std::ios::binary | std::ios::app) << "grown";
        }
        for (CompareCriteriaSet criteria : criteriaList) {
            int fastSteps = 0;
            int plainSteps = 0;
            const std::vector<std::string> fast = run(criteria, false, 0, &fastSteps);
            const std::vector<std::string> plain = run(criteria, true, 0, &plainSteps);
            ASSERT_EQ(fast, plain) << "criteria " << int(criteria) << (broken ? ", with unreadable files" : "");
            EXPECT_GT(rowsOnly(plain).size(), 100u) << "criteria " << int(criteria);
            if (!broken) {
                EXPECT_LT(fastSteps, plainSteps) << "criteria " << int(criteria) << ": no run was grouped at once";
            }
        }
    }
    const std::vector<std::string> full = rowsOnly(run(ccSize | ccCRC, false, 0));
    for (int abortAt : {1, 2, 7, 60, 300, 700}) {
        const std::vector<std::string> cut = rowsOnly(run(ccSize | ccCRC, false, abortAt));
        ASSERT_LE(cut.size(), full.size());
        EXPECT_TRUE(std::equal(cut.begin(), cut.end(), full.begin())) << "cancel at message step " << abortAt;
        EXPECT_LT(cut.size(), full.size()) << "cancel at message step " << abortAt;
    }
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// The real files, read ahead on background threads, must give exactly what
// reading each file at the moment it is asked for gives: same rows, same
// host calls, same flags, wherever Cancel is confirmed.
TEST(FindDuplicates, ReadAheadIsIndistinguishableFromReadingOnDemand)
{
    AbortReset reset;
    test::TempTree tree;
    std::vector<FileSpec> specs;
    auto add = [&](const std::string& name, const std::string& content) {
        tree.File(name, content);
        specs.push_back({tree.Root(), name, static_cast<std::int32_t>(content.size())});
    };
    const std::string big(300 * 1024, 'q');  // read in pieces, not with its sample
    std::string bigOther = big;
    bigOther[1000] = 'r';
    std::string bigOtherSample = big;
    bigOtherSample[big.size() / 2] = 'r';
    for (int round = 0; round < 2; ++round) {
        const std::string r = std::to_string(round);
        add("small-a" + r, "same small");
        add("small-b" + r, "diff small");
        add("mid-a" + r, std::string(5000, 'm'));
        add("big-a" + r, big);
        add("big-b" + r, bigOther);
        add("big-c" + r, bigOtherSample);
    }
    add("big-late", big);
    // In the table but gone from disk, and a FIFO of the same size: both unreadable.
    specs.push_back({tree.Root(), "vanished", static_cast<std::int32_t>(big.size())});
    ASSERT_EQ(::mkfifo((tree.Root() + "fifo").c_str(), 0600), 0);
    specs.push_back({tree.Root(), "fifo", 10});
    // Appears on disk only after its first failed read: a file that was gone
    // counts as gone for the rest of the search and is not read again.
    specs.insert(specs.begin(), {tree.Root(), "late-ref", 5000});

    auto run = [&](int abortAt, bool readAhead) {
        FileTable table = MakeTable(specs);
        test::EventLog log;
        test::LoggingHost host(log);
        const std::string lateFile = tree.Root() + "late-ref";
        std::remove(lateFile.c_str());
        // Message steps: 1 reference, 2 first read of late-ref (fails), 3 its read for
        // the second candidate; the file exists from then on.
        host.OnMessageStep = [&](int step) {
            if (step == 3)
                std::ofstream(lateFile, std::ios::binary) << std::string(5000, 'm');
        };
        host.AbortAtMessageStep = abortAt;
        FileContentReader direct;
        AbortFlag = false;
        FindDuplicates(table, MatchOptions{ccSize | ccCRC, true, true}, host, readAhead ? nullptr : &direct);
        log.Add(AbortFlag ? "aborted" : "finished");
        AbortFlag = false;
        for (const TFileInfos& f : table.Files)
            log.Add(f.Name + " " + std::to_string(f.State) + " " + std::to_string(f.CRC) + " " +
                    std::to_string(f.Sample));
        return log.Events;
    };
    const std::vector<std::string> full = run(0, false);
    EXPECT_EQ(run(0, true), full);
    // late-ref failed its first read for good and was not read again; the
    // vanished file and the FIFO were never listed as rows either.
    std::vector<std::string> rows = Matching(full, "row ");
    auto listed = [&](const std::string& prefix) {
        return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(listed("row mid-a0|") && listed("row mid-a1|"));
    const std::string lateState = "late-ref " + std::to_string(fiListed | fiFailed) + " ";
    EXPECT_TRUE(std::any_of(full.begin(), full.end(), [&](const std::string& e) { return e.rfind(lateState, 0) == 0; }));
    for (const std::string& r : rows)
        EXPECT_TRUE(r.find("vanished") == std::string::npos && r.find("fifo") == std::string::npos &&
                    r.find("late-ref") == std::string::npos)
            << r;
    const auto steps = std::count(full.begin(), full.end(), "messages");
    for (int k = 1; k <= steps; ++k)
        ASSERT_EQ(run(k, true), run(k, false)) << "abort at message step " << k;
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// Files whose CRC-32 and sample agree but whose bytes differ are never a
// group, whether small (read whole with the sample), large (read in pieces)
// or read ahead; true copies still are.
TEST(FindDuplicates, ACrcCollisionIsNoMatch)
{
    for (std::size_t size : {std::size_t{1000}, std::size_t{300 * 1024}}) {
        test::TempTree tree;
        std::string data(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>(i * 131 + i / 7);
        const std::string twin = test::CrcTwin(data);
        ASSERT_NE(twin, data);
        tree.File("a/original", data);
        tree.File("b/forged", twin);
        tree.File("c/copy", data);
        tree.File("d/forged-copy", twin);
        for (bool readAhead : {false, true}) {
            FileTable table = MakeTable({{tree.Root() + "a/", "original", static_cast<std::int32_t>(size)},
                                         {tree.Root() + "b/", "forged", static_cast<std::int32_t>(size)},
                                         {tree.Root() + "c/", "copy", static_cast<std::int32_t>(size)},
                                         {tree.Root() + "d/", "forged-copy", static_cast<std::int32_t>(size)}});
            test::EventLog log;
            test::LoggingHost host(log);
            FileContentReader direct;
            FindDuplicates(table, MatchOptions{ccSize | ccCRC, true, true}, host, readAhead ? nullptr : &direct);
            EXPECT_EQ(RowsOf(host), (std::vector<std::string>{tree.Root() + "a/original 1", tree.Root() + "c/copy 1",
                                                              tree.Root() + "b/forged 0",
                                                              tree.Root() + "d/forged-copy 0"}))
                << size << " " << readAhead;
            // Both groups show the same CRC-32: the column cannot tell them apart.
            ASSERT_EQ(host.Rows.size(), 4u);
            EXPECT_EQ(host.Rows[0].CrcText, host.Rows[2].CrcText);
            EXPECT_NE(host.Rows[0].GroupId, host.Rows[2].GroupId);
        }
    }
}

}  // namespace
}  // namespace qx
