// FindDuplicates against a plain transcription of the pairwise loop on
// random tables: same rows, same host calls, same reads, same final flags.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "matching_fakes.h"
#include "platform/dos_time.h"
#include "search/abort_flag.h"
#include "search/match_lower.h"
#include "search/matching.h"

namespace qx {
namespace {

// Every file against every later one, tests in criterion order, content
// fingerprints computed lazily: the loop the fast version must reproduce.
class PlainMatcher {
public:
    PlainMatcher(FileTable& table, const MatchOptions& options, SearchHost& host, ContentReader& reader)
        : f_(table.Files), o_(options), host_(host), reader_(reader)
    {
    }

    void Run()
    {
        const int count = static_cast<int>(f_.size());
        if (count < 2)
            return;
        LocaleLowerCaser lower;
        host_.SetProgress(0, count - 1);
        host_.SetPercentText("0%");
        if (!o_.DetailedStatus)
            host_.SetStatus(kStatusCompareNoDetail);
        int position = 0;
        for (int i = 0; i <= count - 2; ++i) {
            if (o_.DetailedStatus)
                host_.SetStatus(std::string(kStatusComparePrefix) + "\t\t" +
                                host_.FitPath(f_[i].FullPath(), PathSlot::Compare));
            host_.ProcessMessages();
            if (!(f_[i].State & fiListed)) {
                bool started = false;
                for (int j = i + 1; j <= count - 1; ++j) {
                    bool pass = !(f_[j].State & fiListed);
                    if (pass && (o_.Criteria & ccSize))
                        pass = f_[i].Size == f_[j].Size;
                    if (pass && (o_.Criteria & ccDate))
                        pass = f_[i].Time == f_[j].Time;
                    if (pass && (o_.Criteria & ccName))
                        pass = lower(f_[i].Name) == lower(f_[j].Name);
                    if (pass && (o_.Criteria & ccCRC))
                        pass = ContentEqual(i, j);
                    if (pass) {
                        if (!started) {
                            ++group_;
                            Emit(i);
                            started = true;
                        }
                        Emit(j);
                    }
                    if (AbortFlag)
                        break;
                }
                if (started)
                    toggle_ = !toggle_;
            }
            ++position;
            host_.SetProgress(position, count - 1);
            host_.SetPercentText(std::to_string(position * 100 / (count - 1)) + "%");
            if (AbortFlag)
                return;
        }
    }

private:
    bool Ensure(int k, bool crc)
    {
        if (o_.DetailedStatus)
            host_.SetStatus(std::string(kStatusCrcPrefix) + "\t" + host_.FitPath(f_[k].FullPath(), PathSlot::Crc));
        host_.ProcessMessages();
        if (digests_.size() < f_.size())
            digests_.resize(f_.size());
        // An empty file's values are known without reading it.
        const bool empty = f_[k].Size == 0;
        if (empty) {
            if (crc) {
                f_[k].CRC = 0;
                digests_[k] = DigestOf(nullptr, 0, DigestSeed.load());
            } else {
                f_[k].Sample = 0;
            }
        }
        const bool ok = empty || (crc ? reader_.Crc(f_[k], f_[k].CRC, digests_[k]) : reader_.Sample(f_[k], f_[k].Sample));
        if (ok) {
            f_[k].State |= crc ? fiCRCKnown : fiSampleKnown;
        } else {
            // Failed for good when the reader says so or on the second
            // failure; then never read again.
            const bool forGood = reader_.LastFailureForGood() || (f_[k].State & fiRetried);
            f_[k].State |= fiListed | (forGood ? fiFailed : fiRetried);
        }
        return ok;
    }
    bool ContentEqual(int i, int j)
    {
        if (!(f_[i].State & fiSampleKnown) && ((f_[i].State & fiFailed) || !Ensure(i, false)))
            return false;
        if (!(f_[j].State & fiSampleKnown) && !Ensure(j, false))
            return false;
        if (f_[i].Sample != f_[j].Sample)
            return false;
        if (!(f_[i].State & fiCRCKnown) && ((f_[i].State & fiFailed) || !Ensure(i, true)))
            return false;
        if (!(f_[j].State & fiCRCKnown) && !Ensure(j, true))
            return false;
        return f_[i].CRC == f_[j].CRC && digests_[i] == digests_[j];
    }
    void Emit(int k)
    {
        f_[k].State |= fiListed;
        ResultRow row;
        row.Name = f_[k].Name;
        row.Folder = f_[k].Path();
        row.Size = f_[k].Size;
        row.DateText = DosTimeText(f_[k].Time);
        if (o_.ShowCrc) {
            char text[9];
            std::snprintf(text, sizeof text, "%08X", f_[k].CRC);
            row.CrcText = text;
        }
        row.Parity = toggle_ ? 0 : 1;
        row.GroupId = group_;
        row.Dev = f_[k].Dev();
        row.Ino = f_[k].Ino;
        row.MtimeNs = f_[k].MtimeNs;
        row.FolderDev = f_[k].Folder->Dev;
        row.FolderIno = f_[k].Folder->Ino;
        host_.AppendRow(std::move(row));
        host_.ProcessMessages();
    }

    FileVector& f_;
    const MatchOptions& o_;
    SearchHost& host_;
    ContentReader& reader_;
    bool toggle_ = false;
    std::uint32_t group_ = 0;
    std::vector<ContentDigest> digests_;
};

struct Scenario {
    FileTable Table;
    std::map<std::string, test::FakeContent> Contents;
};

// The shape of a random table: a few dozen files of a few sizes, or long
// runs of one or two sizes (hundreds of files) whose samples collide across
// different contents.
struct Shape {
    int MinCount, MaxCount;
    int MaxSizes;
    bool LongRuns;
};
constexpr Shape kSmall{2, 41, 3, false};
constexpr Shape kLongRuns{200, 900, 2, true};

Scenario RandomScenario(std::mt19937& rng, const Shape& shape = kSmall)
{
    static const char* const kNames[] = {"a.txt", "A.TXT", "b", "B", "\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89",
                                         "x\xFFy", "X\xFFY"};
    static const char* const kFolders[] = {"/one/", "/two/", "/one/deep/"};
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Scenario s;
    for (const char* folder : kFolders)
        s.Table.Folders.push_back(FolderRecord{folder});
    const int count = !shape.LongRuns && pick(4) == 0 ? pick(4)
                                                      : shape.MinCount + pick(shape.MaxCount - shape.MinCount + 1);
    const int distinctSizes = 1 + pick(shape.MaxSizes);
    // Long runs: from nearly all alike to nearly all different.
    const int distinctContents = shape.LongRuns ? 1 + pick(1 + count / (1 + pick(20))) : 1 + pick(4);
    const int sampleDivisor = shape.LongRuns ? 1 + pick(8) : 2;  // how many contents share a sample
    for (int k = 0; k < count; ++k) {
        TFileInfos f;
        // A numbered prefix keeps full paths unique; the name criterion compares
        // the name without it, so the numbers go into the folder instead.
        const int folder = pick(3);
        f.Folder = &s.Table.Folders[static_cast<std::size_t>(folder)];
        f.Name = kNames[pick(8)];
        f.Size = pick(distinctSizes) * 20;
        f.Time = 0x5A000000u + static_cast<std::uint32_t>(pick(2));
        const std::uint64_t dev = 1 + static_cast<std::uint64_t>(pick(2));
        f.Ino = 100 + static_cast<std::uint64_t>(k);
        f.MtimeNs = 1000 * k;
        // Unique paths: the same name in the same folder would be one file.
        s.Table.Folders.push_back(FolderRecord{f.Path() + "f" + std::to_string(k) + "/", 0, 0, dev});
        f.Folder = &s.Table.Folders.back();
        test::FakeContent c;
        const int content = pick(distinctContents);
        c.Sample = static_cast<std::uint32_t>(content / sampleDivisor);  // samples agree more often than checksums
        c.Crc = 0xC0000000u + static_cast<std::uint32_t>(content);
        // Now and then a checksum shared by different bytes.
        if (pick(shape.LongRuns ? 6 : 5) == 0)
            c.Variant = 1 + static_cast<std::uint32_t>(pick(2));
        const int failure = pick(shape.LongRuns ? 40 : 12);
        if (failure == 0)
            c.SampleFailures = -1;
        else if (failure == 1)
            c.SampleFailures = 1 + pick(2);
        else if (failure == 2)
            c.CrcFailures = -1;
        else if (failure == 3)
            c.CrcFailures = 1 + pick(2);
        // Both kinds of failure: ones that may pass, and ones for good.
        if (failure <= 3)
            c.FailsForGood = pick(2) == 0;
        s.Contents[f.FullPath()] = c;
        s.Table.Files.push_back(std::move(f));
    }
    return s;
}

struct Outcome {
    std::vector<std::string> Events;
    std::vector<std::string> States;
};

template <typename Run>
Outcome RunOnce(const Scenario& scenario, const MatchOptions& options, int abortAt, bool abortBefore, Run run)
{
    // The table holds pointers into its own folder deque: rebuild them in the copy.
    FileTable table;
    table.Folders = scenario.Table.Folders;
    for (const TFileInfos& original : scenario.Table.Files) {
        TFileInfos f = original;
        for (std::size_t k = 0; k < scenario.Table.Folders.size(); ++k)
            if (original.Folder == &scenario.Table.Folders[k])
                f.Folder = &table.Folders[k];
        table.Files.push_back(std::move(f));
    }
    test::EventLog log;
    test::LoggingHost host(log);
    host.AbortAtMessageStep = abortAt;
    test::FakeReader reader(log, scenario.Contents);
    AbortFlag = abortBefore;
    run(table, options, host, reader);
    log.Add(std::string("abort ") + (AbortFlag ? "raised" : "clear"));
    AbortFlag = false;
    Outcome out;
    out.Events = std::move(log.Events);
    for (const TFileInfos& f : table.Files)
        out.States.push_back(std::to_string(f.State) + " " + std::to_string(f.CRC) + " " + std::to_string(f.Sample));
    return out;
}

struct Tally {
    int WithRows = 0;
    int Aborted = 0;
};

// Runs both versions on one scenario under random options; false (with a
// test failure) when they differ.
bool SameOutcome(std::mt19937& rng, const Scenario& scenario, CompareCriteriaSet criteria, int round,
                 int maxAbortStep, Tally& tally)
{
    MatchOptions options;
    options.Criteria = criteria;
    options.DetailedStatus = rng() % 4 != 0;
    options.ShowCrc = (options.Criteria & ccCRC) != 0;
    // Abort inside a random message step (any one: both versions take the
    // same steps in the same order), sometimes already before the phase.
    const int abortAt = rng() % 3 == 0 ? 1 + static_cast<int>(rng() % static_cast<unsigned>(maxAbortStep)) : 0;
    const bool abortBefore = rng() % 40 == 0;

    Outcome fast = RunOnce(scenario, options, abortAt, abortBefore,
                           [](FileTable& t, const MatchOptions& o, SearchHost& h, ContentReader& r) {
                               FindDuplicates(t, o, h, &r);
                           });
    Outcome plain = RunOnce(scenario, options, abortAt, abortBefore,
                            [](FileTable& t, const MatchOptions& o, SearchHost& h, ContentReader& r) {
                                PlainMatcher(t, o, h, r).Run();
                            });
    if (fast.Events != plain.Events) {
        // Where the two first part, with a few events around it.
        std::size_t at = 0;
        while (at < fast.Events.size() && at < plain.Events.size() && fast.Events[at] == plain.Events[at])
            ++at;
        std::string context;
        for (std::size_t k = at >= 6 ? at - 6 : 0; k < at + 3; ++k)
            context += std::to_string(k) + ": " + (k < fast.Events.size() ? fast.Events[k] : "-") + "  |  " +
                       (k < plain.Events.size() ? plain.Events[k] : "-") + "\n";
        ADD_FAILURE() << "round " << round << " criteria " << int(options.Criteria) << ": events part at " << at
                      << " (fast | plain)\n"
                      << context;
    }
    for (std::size_t k = 0; k < fast.States.size() && k < plain.States.size(); ++k)
        EXPECT_EQ(fast.States[k], plain.States[k]) << "round " << round << ", state of file " << k;
    if (fast.Events != plain.Events || fast.States != plain.States)
        return false;
    for (const std::string& e : fast.Events) {
        if (e.rfind("row ", 0) == 0) {
            ++tally.WithRows;
            break;
        }
    }
    tally.Aborted += fast.Events.back() == "abort raised";
    return true;
}

TEST(FindDuplicatesDifferential, MatchesThePlainPairwiseLoop)
{
    const char* previous = std::setlocale(LC_CTYPE, "C.UTF-8");
    ASSERT_NE(previous, nullptr);
    std::mt19937 rng(20261212);
    Tally tally;
    for (int round = 0; round < 3000; ++round)
        ASSERT_TRUE(SameOutcome(rng, RandomScenario(rng), static_cast<CompareCriteriaSet>(1 + round % 15), round,
                                60, tally));
    // The generator must actually produce groups and aborts, or the comparison proves little.
    EXPECT_GT(tally.WithRows, 1000);
    EXPECT_GT(tally.Aborted, 300);
    std::setlocale(LC_CTYPE, "C");
}

// Long runs of equal keys, where the fast version skips most candidates:
// failed and retried reads of references and candidates, samples shared by
// files of different content, aborts deep into the run.
TEST(FindDuplicatesDifferential, LongRunsOfEqualKeysWithReadFailures)
{
    const char* previous = std::setlocale(LC_CTYPE, "C.UTF-8");
    ASSERT_NE(previous, nullptr);
    std::mt19937 rng(20261213);
    Tally tally;
    for (int round = 0; round < 120; ++round) {
        Scenario scenario = RandomScenario(rng, kLongRuns);
        // Mostly with the content criterion, where the order of reads matters.
        const auto criteria = static_cast<CompareCriteriaSet>((1 + rng() % 15) | (rng() % 4 != 0 ? ccCRC : 0));
        const int steps = 3 * static_cast<int>(scenario.Table.Files.size());
        ASSERT_TRUE(SameOutcome(rng, scenario, criteria, round, steps, tally));
    }
    EXPECT_GT(tally.WithRows, 100);
    EXPECT_GT(tally.Aborted, 20);
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace qx
