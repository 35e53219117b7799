/*
 * Tests the CRC-32 routines and the file readers built on them. The raw register update is checked
 * against a bitwise reference, including split updates and runs of zeros. Whole-file checksums are
 * checked for refused paths, for reading in 32 MiB blocks, and for aborts through the global
 * AbortFlag or a per-call stop flag. Also covered are the four-byte sample from the middle of a
 * file, the seeded content digest, fingerprints taken with or without an expected size, and sparse
 * files whose holes count as zeros. Files come from test::TempTree, and tests that change the
 * global DigestSeed put it back to 0 at their end.
 */
#include "search/crc32.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "search/abort_flag.h"
#include "search/content_reader.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

// The textbook byte-at-a-time register update, to check the fast one against.
std::uint32_t ReferenceUpdate(std::uint32_t crc, const std::string& data)
{
    // No preset and no final complement, matching the raw contract of CRC32Update that is checked
    // against it.
    for (unsigned char b : data) {
        crc ^= b;
        // (0u - (crc & 1u)) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for a 1 bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// The destructor clears AbortFlag even when an ASSERT leaves the test early, so later tests never
// start with an abort pending.
struct AbortReset {
    ~AbortReset() { AbortFlag = false; }
};

TEST(CRC32Update, RawRegisterMatchesBytewiseRule)
{
    // CRC32Update only advances the register, so the caller presets it to all ones and complements
    // the result to get the expected CRC-32 of the nine digits.
    std::uint32_t crc = 0xFFFFFFFFu;
    CRC32Update(crc, "123456789", 9);
    EXPECT_EQ(~crc, 0xCBF43926u);

    // No preset and no complement: any start value, any split, odd lengths.
    std::mt19937 rng(7);
    for (std::size_t length : {0u, 1u, 2u, 3u, 17u, 1000u, 4099u}) {
        std::string data(length, '\0');
        for (char& c : data)
            c = static_cast<char>(rng());
        const std::uint32_t start = rng();
        std::uint32_t whole = start;
        CRC32Update(whole, data.data(), data.size());
        EXPECT_EQ(whole, ReferenceUpdate(start, data)) << length;
        std::uint32_t split = start;
        // The split falls at length / 3; for 17 bytes that is 5 then 12. Equal results show that
        // the register carries all of the state between calls.
        CRC32Update(split, data.data(), length / 3);
        CRC32Update(split, data.data() + length / 3, length - length / 3);
        EXPECT_EQ(split, whole) << length;
    }
}

TEST(FileCRC32, StandardVectorsAndRefusals)
{
    test::TempTree tree;
    // Starting at 1 shows that FileCRC32 sets the result rather than continuing from it. The empty
    // file gives 0: the all-ones preset, complemented with no bytes fed, is zero.
    std::uint32_t crc = 1;
    EXPECT_TRUE(FileCRC32(tree.File("digits", "123456789"), crc));
    EXPECT_EQ(crc, 0xCBF43926u);
    EXPECT_TRUE(FileCRC32(tree.File("empty", ""), crc));
    EXPECT_EQ(crc, 0u);

    // Missing paths and folders are refused with false.
    EXPECT_FALSE(FileCRC32(tree.Root() + "missing", crc));
    EXPECT_FALSE(FileCRC32(tree.Dir("folder"), crc));
    // A link is not followed, even to a readable file.
    ASSERT_EQ(::symlink((tree.Root() + "digits").c_str(), (tree.Root() + "link").c_str()), 0);
    EXPECT_FALSE(FileCRC32(tree.Root() + "link", crc));
    // A FIFO must neither block the open nor be read.
    ASSERT_EQ(::mkfifo((tree.Root() + "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(FileCRC32(tree.Root() + "fifo", crc));
    std::uint32_t sample = 0;
    EXPECT_FALSE(FileSample(tree.Root() + "fifo", sample));
    EXPECT_FALSE(FileSample(tree.Root() + "link", sample));
}

TEST(FileCRC32, PathsOfAnyLengthAreRead)
{
    // Paths of 259 and 260 bytes, and one far beyond what the system takes
    // in one call (40 levels of 200-byte names: over 8,000 bytes).
    test::TempTree tree;
    // The folder stays under 250 bytes, so the names below can bring each full path to exactly 259
    // and 260 bytes.
    const std::string folder = tree.Dir(std::string(100, 'd') + "/" + std::string(100, 'e'));
    ASSERT_LT(folder.size(), 250u);
    // 40 levels of 200-byte names with their separators come to over 8,000 bytes.
    const std::string deep = tree.DeepDir("", std::string(200, 'x'), 40);
    ASSERT_GT(deep.size(), 8000u);
    const std::vector<std::pair<std::string, std::string>> files = {
        {folder, std::string(259 - folder.size(), 'f')},
        {folder, std::string(260 - folder.size(), 'f')},
        {deep, "data"},
    };
    // One reader serves all three files, so what it keeps between reads must not tie it to an
    // earlier folder.
    FileContentReader reader;
    for (const auto& [dir, name] : files) {
        const std::string path = tree.FileIn(dir, name, "123456789");
        std::uint32_t crc = 0, sample = 0;
        EXPECT_TRUE(FileCRC32(path, crc)) << path.size();
        EXPECT_EQ(crc, 0xCBF43926u);
        EXPECT_TRUE(FileSample(path, sample)) << path.size();

        // Files of the table, read by name inside their folder.
        TFileInfos file;
        // The record lives only for this iteration, and file.Folder points at it just while the
        // reads below use it.
        const FolderRecord record{dir};
        file.Folder = &record;
        file.Name = name;
        crc = 0;
        ContentDigest digest;
        EXPECT_TRUE(reader.Sample(file, sample)) << path.size();
        EXPECT_TRUE(reader.Crc(file, crc, digest)) << path.size();
        EXPECT_EQ(crc, 0xCBF43926u);
    }
}

TEST(ContentDigest, SameInPiecesAndWholeAndFromTheFileRead)
{
    std::mt19937 rng(7);
    // 3 MiB + 17 bytes in 100,000-byte pieces gives 31 full pieces and a last one of 45,745 bytes,
    // so a short final piece is covered.
    std::string data(3 * 1024 * 1024 + 17, '\0');
    for (char& c : data)
        c = static_cast<char>(rng());
    const ContentDigest whole = DigestOf(data.data(), data.size(), 42);
    DigestBuilder pieces(42);
    for (std::size_t pos = 0; pos < data.size(); pos += 100000)
        pieces.Update(data.data() + pos, std::min<std::size_t>(100000, data.size() - pos));
    EXPECT_EQ(pieces.Final(), whole);
    EXPECT_NE(DigestOf(data.data(), data.size(), 43), whole);  // the seed counts

    // The file read gives the same digest, for a file read in pieces and
    // for a small one read whole with its sample.
    test::TempTree tree;
    const std::string big = tree.File("big", data);
    const std::string small = tree.File("small", data.substr(0, 1000));
    // The file reads take their seed from the global DigestSeed, so it must equal the 42 given to
    // DigestOf; it is reset to 0 at the end.
    DigestSeed = 42;
    FolderCache folders;
    std::uint32_t crc = 0;
    ContentDigest fromFile;
    ASSERT_TRUE(FileCRC32(folders.File(tree.Root(), "big"), crc, nullptr, &fromFile));
    EXPECT_EQ(fromFile, whole);
    // The 1000-byte file is under the 1 MiB limit, so its checksum and digest are computed along
    // with the sample.
    const Fingerprints f = FileFingerprints(small, 1 << 20);
    ASSERT_TRUE(f.CrcOk);
    EXPECT_EQ(f.Digest, DigestOf(data.data(), 1000, 42));
    DigestSeed = 0;
}

TEST(FileCRC32, BlocksOf32MiB)
{
    test::TempTree tree;
    const std::string path = tree.File("sparse", "");
    // Blocks are at most 32 MiB (33,554,432 bytes), and the buffer is sized to the file when the
    // file is smaller: 1 byte gives a 1-byte buffer, exactly 32 MiB gives one full block, and one
    // byte more gives a second block of 1 byte.
    struct Case { off_t size; int blocks; std::size_t buffer; std::size_t last; };
    const Case cases[] = {
        {1, 1, 1, 1},
        {33554432, 1, 33554432, 33554432},
        {33554433, 2, 33554432, 1},
    };
    for (const Case& c : cases) {
        // truncate makes the file all zeros without writing them, so the expected CRC is computed
        // over a zero buffer of the same size.
        ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
        CrcReadStats stats;
        std::uint32_t crc = 0;
        ASSERT_TRUE(FileCRC32(path, crc, &stats)) << c.size;
        EXPECT_EQ(stats.Blocks, c.blocks) << c.size;
        EXPECT_EQ(stats.BufferSize, c.buffer) << c.size;
        EXPECT_EQ(stats.LastBlockSize, c.last) << c.size;
        std::vector<char> zeros(static_cast<std::size_t>(c.size), '\0');
        std::uint32_t expected = 0xFFFFFFFFu;
        CRC32Update(expected, zeros.data(), zeros.size());
        EXPECT_EQ(crc, ~expected) << c.size;
    }
}

TEST(FileCRC32, AbortStopsAfterTheFirstBlockAndFails)
{
    AbortReset reset;
    test::TempTree tree;
    const std::string big = tree.File("big", "");
    // Three full blocks plus 5 bytes. With AbortFlag already set, Blocks == 1 shows that the flag
    // is checked after a block is read, not before the first.
    ASSERT_EQ(::truncate(big.c_str(), 3 * 33554432 + 5), 0);
    AbortFlag = true;
    CrcReadStats stats;
    std::uint32_t crc = 0;
    EXPECT_FALSE(FileCRC32(big, crc, &stats));
    EXPECT_EQ(stats.Blocks, 1);
    // Even a file that fits in one block counts as failed once aborted.
    EXPECT_FALSE(FileCRC32(tree.File("small", "abc"), crc));

    // A read-ahead's own stop flag works the same way, without AbortFlag.
    AbortFlag = false;
    // This overload stops on its own flag and ignores AbortFlag, which is cleared just above.
    std::atomic<bool> stop{true};
    EXPECT_FALSE(FileCRC32(big, crc, stop));
    stop = false;
    EXPECT_TRUE(FileCRC32(tree.Root() + "small", crc, stop));
    EXPECT_EQ(crc, 0x352441C2u);  // CRC-32 of "abc"
}

TEST(FileSample, BytesFromTheMiddleInFileOrder)
{
    test::TempTree tree;
    // Byte k of each file holds k, so the sample's bytes reveal their offset.
    auto numbered = [](std::size_t size) {
        std::string s(size, '\0');
        for (std::size_t k = 0; k < size; ++k)
            s[k] = static_cast<char>(k);
        return s;
    };
    auto bytesAt = [](unsigned first) {
        const unsigned char b[4] = {static_cast<unsigned char>(first), static_cast<unsigned char>(first + 1),
                                    static_cast<unsigned char>(first + 2), static_cast<unsigned char>(first + 3)};
        std::uint32_t v;
        std::memcpy(&v, b, 4);
        return v;
    };
    struct Case { std::size_t size; std::uint32_t sample; };
    // The sample is the four bytes at offset size / 2 - 2: 32 gives 14, 33 gives 14 (33 / 2 is
    // 16), and 100 gives 48. Files under 32 bytes succeed with a sample of 0.
    const Case cases[] = {{0, 0}, {31, 0}, {32, bytesAt(14)}, {33, bytesAt(14)}, {100, bytesAt(48)}};
    for (const Case& c : cases) {
        // The nonzero start shows that short files set the sample to 0 rather than leaving it
        // untouched.
        std::uint32_t sample = 0xDEADBEEFu;
        EXPECT_TRUE(FileSample(tree.File("f" + std::to_string(c.size), numbered(c.size)), sample)) << c.size;
        EXPECT_EQ(sample, c.sample) << c.size;
    }
    std::uint32_t sample = 0;
    EXPECT_FALSE(FileSample(tree.Root() + "missing", sample));
}

TEST(FileSample, MiddleOfAFileBeyondFourGibibytes)
{
    // A sparse file of 10 GiB + 8 bytes: the sample sits at 5 GiB + 2, which
    // a 32-bit offset would turn into 1 GiB + 2 (zeros there).
    test::TempTree tree;
    const std::string path = tree.File("huge", "");
    // 10 GiB + 8 bytes, sparse; only the four bytes written at size / 2 - 2 are not zero.
    const off_t size = (10LL << 30) + 8;
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "WXYZ", 4, size / 2 - 2), 4);
    ::close(fd);

    std::uint32_t expected = 0;
    std::memcpy(&expected, "WXYZ", 4);
    std::uint32_t sample = 0;
    EXPECT_TRUE(FileSample(path, sample));
    EXPECT_EQ(sample, expected);
    const Fingerprints f = FileFingerprints(path, 1u << 20);
    EXPECT_TRUE(f.SampleOk);
    EXPECT_EQ(f.Sample, expected);
    // At over 10 GiB the file exceeds the 1 MiB limit, so no checksum is tried, yet Size still
    // reports the full length.
    EXPECT_FALSE(f.CrcTried);
    EXPECT_EQ(f.Size, size);
}

// A file read with the size it had when collected must give exactly what
// reading it after asking for its size gives, whether or not it still has
// that size, and whatever now stands at its name.
TEST(FileFingerprints, ExpectedSizeChangesNothingButTheWayOfReading)
{
    test::TempTree tree;
    const std::string body(5000, 'b');
    tree.File("same", body);
    tree.File("grown", body + "more");
    tree.File("shrunk", body.substr(0, 4000));
    tree.File("big", std::string(200 * 1024, 'g'));
    ASSERT_EQ(::mkfifo((tree.Root() + "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((tree.Root() + "folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("same", (tree.Root() + "link").c_str()), 0);
    struct Case { const char* name; std::int64_t expected; };
    // Expected sizes that are right, zero, too small or too large, along with a FIFO, a folder, a
    // link and a missing name, must all give the same fingerprints as a read without an expected
    // size.
    const Case cases[] = {
        {"same", 5000},   {"same", 0},     {"same", 4999},  {"grown", 5000}, {"shrunk", 5000},
        {"big", 1000},    {"fifo", 10},    {"fifo", 0},     {"folder", 4096}, {"link", 5000},
        {"missing", 5000}, {"same", 200 * 1024},
    };
    auto same = [](const Fingerprints& a, const Fingerprints& b) {
        return a.SampleOk == b.SampleOk && a.Sample == b.Sample && a.CrcTried == b.CrcTried &&
               a.CrcOk == b.CrcOk && a.Crc == b.Crc && a.Digest == b.Digest && a.Size == b.Size;
    };
    for (const Case& c : cases) {
        // A limit of 0 and a limit of 128 KiB are both tried, so the outcome without a checksum is
        // compared as well.
        for (std::size_t limit : {std::size_t{0}, std::size_t{128 * 1024}}) {
            const std::string path = tree.Root() + c.name;
            // kCurrentFolder with a full path reads the file by that path.
            const ContentFileRef ref{kCurrentFolder, path.c_str()};
            const Fingerprints plain = FileFingerprints(ref, limit);
            EXPECT_TRUE(same(FileFingerprints(ref, limit, c.expected), plain)) << c.name << " " << c.expected;
        }
    }
    // And the values themselves, for the file that kept its size.
    const std::string path = tree.Root() + "same";
    // The file is 5000 bytes, under the 128 KiB limit, so sample and checksum are both taken, and
    // the checksum equals the preset-and-complement CRC of its body.
    const Fingerprints f = FileFingerprints(ContentFileRef{kCurrentFolder, path.c_str()}, 128 * 1024, 5000);
    std::uint32_t crc = 0xFFFFFFFFu;
    CRC32Update(crc, body.data(), body.size());
    EXPECT_TRUE(f.SampleOk && f.CrcTried && f.CrcOk);
    EXPECT_EQ(f.Crc, ~crc);
    EXPECT_EQ(f.Size, 5000);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST(CRC32UpdateZeros, SameAsFeedingZeroBytes)
{
    const std::string zeros(70000, '\0');
    // Each start value, including 0, which zero bytes leave at 0, must come out as if the zeros
    // had been fed one by one.
    for (std::uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u}) {
        for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4096},
                                  std::size_t{65537}, std::size_t{70000}}) {
            std::uint32_t fed = start, combined = start;
            CRC32Update(fed, zeros.data(), count);
            CRC32UpdateZeros(combined, count);
            EXPECT_EQ(combined, fed) << start << " " << count;
        }
    }
}

// Holes are not read but count as the zeros they are: a sparse file gives
// the checksum, digest and sample of the same bytes written out in full.
TEST(FileCRC32, HolesCountAsZerosWithoutBeingRead)
{
    test::TempTree tree;
    // The seed must match the 7 given to DigestOf below.
    DigestSeed = 7;
    // 40 MiB spans two blocks of reading: one of 32 MiB and one of 8 MiB.
    const std::int64_t size = 40 << 20;  // two blocks
    struct Case {
        const char* name;
        std::vector<std::pair<std::int64_t, std::string>> data;  // at offset
    } cases[] = {
        {"hole at the start", {{size - 5000, std::string(5000, 'e')}}},
        {"hole in the middle", {{0, std::string(9000, 's')}, {size - 9000, std::string(9000, 'e')}}},
        {"hole at the end", {{0, std::string(300000, 's')}}},
        {"all hole", {}},
        {"data across the block boundary", {{(32 << 20) - 4096, std::string(8192, 'b')}}},
        {"sample inside a hole", {{0, "head"}, {size - 4, "tail"}}},
    };
    for (const Case& c : cases) {
        const std::string sparse = tree.File(std::string("sparse-") + c.name, "");
        const std::string dense = tree.File(std::string("dense-") + c.name, "");
        std::string whole(static_cast<std::size_t>(size), '\0');
        for (const auto& [at, bytes] : c.data)
            whole.replace(static_cast<std::size_t>(at), bytes.size(), bytes);
        {
            const int fd = ::open(sparse.c_str(), O_WRONLY);
            for (const auto& [at, bytes] : c.data)
                ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
            // ftruncate extends the file past its last write, leaving the rest as a hole; the
            // dense copy holds the same bytes written out in full.
            ASSERT_EQ(::ftruncate(fd, size), 0);
            ::close(fd);
            std::ofstream(dense, std::ios::binary) << whole;
        }
        FolderCache folders;
        std::uint32_t crcSparse = 0, crcDense = 0, sampleSparse = 1, sampleDense = 2;
        ContentDigest digestSparse, digestDense;
        // The name relative to the root is passed, so the file is read within its folder.
        ASSERT_TRUE(FileCRC32(folders.File(tree.Root(), sparse.substr(tree.Root().size())), crcSparse, nullptr,
                              &digestSparse))
            << c.name;
        ASSERT_TRUE(FileCRC32(folders.File(tree.Root(), dense.substr(tree.Root().size())), crcDense, nullptr,
                              &digestDense))
            << c.name;
        EXPECT_EQ(crcSparse, crcDense) << c.name;
        EXPECT_EQ(digestSparse, digestDense) << c.name;
        EXPECT_EQ(digestSparse, DigestOf(whole.data(), whole.size(), 7)) << c.name;
        ASSERT_TRUE(FileSample(sparse, sampleSparse));
        ASSERT_TRUE(FileSample(dense, sampleDense));
        EXPECT_EQ(sampleSparse, sampleDense) << c.name;
        ::unlink(dense.c_str());
    }
    DigestSeed = 0;
}

}  // namespace
}  // namespace qx
