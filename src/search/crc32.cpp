#include "search/crc32.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "search/abort_flag.h"

namespace qx {

namespace {

// A block is read in pieces of this size and each piece is checksummed while
// it is still in the cache; one 32 MiB read followed by one 32 MiB checksum
// pass would stream the data through main memory twice. The block (what the
// abort test and the short-read rule see) stays 32 MiB.
constexpr std::size_t kReadPiece = 256u * 1024u;

ContentFileRef WholePath(const std::string& path)
{
    return ContentFileRef{kCurrentFolder, path.c_str(), path.size()};
}

// One reusable piece buffer per thread: allocating and faulting in fresh
// memory for every file costs more than the checksum of a small file.
unsigned char* PieceBuffer()
{
    thread_local std::unique_ptr<unsigned char[]> buffer(new unsigned char[kReadPiece]);
    return buffer.get();
}

}  // namespace

void CRC32Update(std::uint32_t& crc, const void* data, std::size_t length)
{
    // libdeflate presets and complements internally; undo both to expose the
    // raw register.
    crc = ~static_cast<std::uint32_t>(libdeflate_crc32(~crc, data, length));
}

namespace {

bool ChecksumFile(const ContentFileRef& ref, std::uint32_t& crc, CrcReadStats* stats, const std::atomic<bool>* stop,
                  std::atomic<std::uint64_t>* bytesRead = nullptr)
{
    const ContentFile file(ref, kMaxContentPath);
    if (!file.IsOpen())
        return false;
    file.ExpectSequentialReads();

    const std::int64_t size = file.Size();
    crc = 0xFFFFFFFFu;
    const std::int64_t block = static_cast<std::int64_t>(kCrcBlockSize);
    if (stats)
        stats->BufferSize = static_cast<std::size_t>(std::min(size, block));
    unsigned char* piece = PieceBuffer();
    bool readOk = true;
    std::int64_t remaining = size;
    std::int64_t offset = 0;
    do {
        const std::size_t blockLength = static_cast<std::size_t>(std::min(remaining, block));
        for (std::size_t done = 0; done < blockLength && readOk;) {
            const std::size_t n = std::min(kReadPiece, blockLength - done);
            readOk = file.ReadExactly(piece, n, offset);
            if (readOk)
                CRC32Update(crc, piece, n);
            if (bytesRead)
                bytesRead->fetch_add(n, std::memory_order_relaxed);
            done += n;
            offset += static_cast<std::int64_t>(n);
        }
        if (stats) {
            ++stats->Blocks;
            stats->LastBlockSize = blockLength;
        }
        remaining -= block;
    } while (remaining > 0 && readOk && !AbortFlag.load(std::memory_order_relaxed) &&
             !(stop && stop->load(std::memory_order_relaxed)));
    crc = ~crc;
    return readOk && !AbortFlag.load(std::memory_order_relaxed) && !(stop && stop->load(std::memory_order_relaxed));
}

}  // namespace

bool FileCRC32(const ContentFileRef& file, std::uint32_t& crc, const std::atomic<bool>* stop,
               std::atomic<std::uint64_t>* bytesRead)
{
    return ChecksumFile(file, crc, nullptr, stop, bytesRead);
}

bool FileCRC32(const std::string& path, std::uint32_t& crc, CrcReadStats* stats)
{
    return ChecksumFile(WholePath(path), crc, stats, nullptr);
}

bool FileCRC32(const std::string& path, std::uint32_t& crc, const std::atomic<bool>& stop)
{
    return ChecksumFile(WholePath(path), crc, nullptr, &stop);
}

namespace {

// Both values of a file of `size` bytes of which `got` bytes were read into `buffer`.
Fingerprints WholeFileFingerprints(const unsigned char* buffer, std::size_t got, std::int64_t size)
{
    Fingerprints result;
    result.Size = size;
    const std::int64_t samplePos = size / 2 - 2;
    if (size < kMinSampledSize) {
        result.SampleOk = true;
    } else if (got >= static_cast<std::size_t>(samplePos) + 4) {
        result.SampleOk = true;
        std::memcpy(&result.Sample, buffer + samplePos, sizeof result.Sample);
    }
    result.CrcTried = true;
    std::uint32_t crc = 0xFFFFFFFFu;
    CRC32Update(crc, buffer, got);
    result.Crc = ~crc;
    result.CrcOk = got == static_cast<std::size_t>(size) && !AbortFlag.load(std::memory_order_relaxed);
    return result;
}

Fingerprints OpenFileFingerprints(const ContentFile& file, std::size_t wholeLimit)
{
    Fingerprints result;
    const std::int64_t size = file.Size();
    result.Size = size;
    if (size > static_cast<std::int64_t>(std::min(wholeLimit, kReadPiece))) {
        unsigned char bytes[4];
        result.SampleOk = file.ReadExactly(bytes, sizeof bytes, size / 2 - 2);
        if (result.SampleOk)
            std::memcpy(&result.Sample, bytes, sizeof result.Sample);
        return result;
    }
    unsigned char* buffer = PieceBuffer();
    return WholeFileFingerprints(buffer, file.ReadUpTo(buffer, static_cast<std::size_t>(size), 0), size);
}

}  // namespace

Fingerprints FileFingerprints(const ContentFileRef& ref, std::size_t wholeLimit, std::int64_t expectedSize)
{
    if (expectedSize > 0 && expectedSize < static_cast<std::int64_t>(kReadPiece) &&
        expectedSize <= static_cast<std::int64_t>(wholeLimit)) {
        ContentFile file(ref, kMaxContentPath, ContentFile::Unchecked);
        if (!file.IsOpen())
            return {};
        // Asking for one byte more than expected: exactly the expected
        // count means the file ends there.
        unsigned char* buffer = PieceBuffer();
        const std::size_t expected = static_cast<std::size_t>(expectedSize);
        if (file.ReadOnce(buffer, expected + 1, 0) == expected)
            return WholeFileFingerprints(buffer, expected, expectedSize);
        if (!file.CheckRegular())
            return {};
        return OpenFileFingerprints(file, wholeLimit);
    }
    const ContentFile file(ref, kMaxContentPath);
    if (!file.IsOpen())
        return {};
    return OpenFileFingerprints(file, wholeLimit);
}

Fingerprints FileFingerprints(const std::string& path, std::size_t wholeLimit)
{
    return FileFingerprints(WholePath(path), wholeLimit);
}

bool FileSample(const ContentFileRef& ref, std::uint32_t& sample)
{
    const ContentFile file(ref, kMaxContentPath);
    if (!file.IsOpen())
        return false;
    sample = 0;
    if (file.Size() < kMinSampledSize)
        return true;
    unsigned char bytes[4];
    if (!file.ReadExactly(bytes, sizeof bytes, file.Size() / 2 - 2))
        return false;
    // The bytes keep their file order; equality is all that matters.
    std::memcpy(&sample, bytes, sizeof sample);
    return true;
}

bool FileSample(const std::string& path, std::uint32_t& sample)
{
    return FileSample(WholePath(path), sample);
}

}  // namespace qx
