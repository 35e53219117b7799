#include "search/crc32.h"

#include <libdeflate.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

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
    return ContentFileRef{kCurrentFolder, path.c_str()};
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

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

// a(x) * b(x) modulo the CRC polynomial, bit-reflected as the register is.
std::uint32_t MultiplyModP(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t product = 0;
    for (std::uint32_t m = 1u << 31; m != 0; m >>= 1) {
        if (a & m)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ kPolynomial : b >> 1;
    }
    return product;
}

// x^(2^k) modulo the polynomial, for k = 0..63.
const std::uint32_t* PowersOfTwo()
{
    static const auto table = [] {
        std::array<std::uint32_t, 64> t{};
        std::uint32_t p = 1u << 30;  // x^1
        for (std::uint32_t& entry : t) {
            entry = p;
            p = MultiplyModP(p, p);
        }
        return t;
    }();
    return table.data();
}

}  // namespace

void CRC32UpdateZeros(std::uint32_t& crc, std::uint64_t count)
{
    // Feeding zero bytes multiplies the register by x^(8 * count).
    std::uint32_t power = 1u << 31;  // x^0
    const std::uint32_t* squares = PowersOfTwo();
    for (unsigned k = 3; count != 0; count >>= 1, ++k)
        if (count & 1)
            power = MultiplyModP(squares[k & 63], power);
    crc = MultiplyModP(power, crc);
}

namespace {

// Zero bytes to feed the digest for the holes of sparse files.
const unsigned char* Zeros()
{
    static const std::unique_ptr<unsigned char[]> zeros(new unsigned char[kReadPiece]());
    return zeros.get();
}

bool ChecksumFile(const ContentFileRef& ref, std::uint32_t& crc, CrcReadStats* stats, const std::atomic<bool>* stop,
                  ContentDigest* digest, int* error, std::atomic<std::uint64_t>* bytesRead = nullptr)
{
    const ContentFile file(ref);
    if (!file.IsOpen()) {
        if (error)
            *error = file.Error();
        return false;
    }
    if (error)
        *error = EIO;  // a read that fails or comes up short may pass another time
    file.ExpectSequentialReads();

    const std::int64_t size = file.Size();
    crc = 0xFFFFFFFFu;
    const std::int64_t block = static_cast<std::int64_t>(kCrcBlockSize);
    if (stats)
        stats->BufferSize = static_cast<std::size_t>(std::min(size, block));
    unsigned char* piece = PieceBuffer();
    std::optional<DigestBuilder> digester;
    if (digest)
        digester.emplace(DigestSeed.load(std::memory_order_relaxed));
    bool readOk = true;
    std::int64_t remaining = size;
    std::int64_t offset = 0;
    // Holes of a sparse file are not read: their bytes are zero. The data
    // found ends at dataEnd; -1 means the file system cannot tell holes.
    std::int64_t dataEnd = 0;
    bool sparseKnown = size > static_cast<std::int64_t>(kReadPiece);
    do {
        const std::size_t blockLength = static_cast<std::size_t>(std::min(remaining, block));
        const std::int64_t blockEnd = offset + static_cast<std::int64_t>(blockLength);
        while (offset < blockEnd && readOk) {
            if (sparseKnown && offset >= dataEnd) {
                const std::int64_t data = file.NextData(offset, size);
                const std::int64_t hole = data == offset ? file.NextHole(data, size) : 0;
                if (data < 0 || hole < 0) {
                    sparseKnown = false;  // read everything
                } else if (data > offset) {
                    const std::int64_t zeros = std::min(data, blockEnd) - offset;
                    CRC32UpdateZeros(crc, static_cast<std::uint64_t>(zeros));
                    for (std::int64_t fed = 0; digester && fed < zeros;) {
                        const std::size_t n = static_cast<std::size_t>(
                            std::min<std::int64_t>(static_cast<std::int64_t>(kReadPiece), zeros - fed));
                        digester->Update(Zeros(), n);
                        fed += static_cast<std::int64_t>(n);
                    }
                    offset += zeros;
                    if (bytesRead)
                        bytesRead->fetch_add(static_cast<std::uint64_t>(zeros), std::memory_order_relaxed);
                    continue;
                } else {
                    dataEnd = hole;
                }
            }
            const std::int64_t limit = sparseKnown ? std::min(blockEnd, dataEnd) : blockEnd;
            const std::size_t n = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(kReadPiece), limit - offset));
            readOk = file.ReadExactly(piece, n, offset);
            if (readOk) {
                CRC32Update(crc, piece, n);
                if (digester)
                    digester->Update(piece, n);
            }
            if (bytesRead)
                bytesRead->fetch_add(n, std::memory_order_relaxed);
            offset += static_cast<std::int64_t>(n);
        }
        if (stats) {
            ++stats->Blocks;
            stats->LastBlockSize = blockLength;
        }
        remaining -= block;
    } while (remaining > 0 && readOk && !AbortFlag.load(std::memory_order_relaxed) &&
             !(stop && stop->load(std::memory_order_relaxed)));
    // A file that shrank meanwhile shows its lost end as a hole: only its
    // size tells.
    if (readOk && sparseKnown) {
        struct stat st;
        readOk = ::fstat(file.Descriptor(), &st) == 0 && st.st_size >= size;
    }
    crc = ~crc;
    if (digester)
        *digest = digester->Final();
    return readOk && !AbortFlag.load(std::memory_order_relaxed) && !(stop && stop->load(std::memory_order_relaxed));
}

}  // namespace

bool FileCRC32(const ContentFileRef& file, std::uint32_t& crc, const std::atomic<bool>* stop, ContentDigest* digest,
               int* error, std::atomic<std::uint64_t>* bytesRead)
{
    return ChecksumFile(file, crc, nullptr, stop, digest, error, bytesRead);
}

bool FileCRC32(const std::string& path, std::uint32_t& crc, CrcReadStats* stats)
{
    return ChecksumFile(WholePath(path), crc, stats, nullptr, nullptr, nullptr);
}

bool FileCRC32(const std::string& path, std::uint32_t& crc, const std::atomic<bool>& stop)
{
    return ChecksumFile(WholePath(path), crc, nullptr, &stop, nullptr, nullptr);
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
    result.Digest = DigestOf(buffer, got, DigestSeed.load(std::memory_order_relaxed));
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

Fingerprints Unopened(const ContentFile& file)
{
    Fingerprints result;
    result.Error = file.Error();
    return result;
}

Fingerprints FileFingerprints(const ContentFileRef& ref, std::size_t wholeLimit, std::int64_t expectedSize)
{
    if (expectedSize > 0 && expectedSize < static_cast<std::int64_t>(kReadPiece) &&
        expectedSize <= static_cast<std::int64_t>(wholeLimit)) {
        ContentFile file(ref, ContentFile::Unchecked);
        if (!file.IsOpen())
            return Unopened(file);
        // Asking for one byte more than expected: exactly the expected
        // count means the file ends there.
        unsigned char* buffer = PieceBuffer();
        const std::size_t expected = static_cast<std::size_t>(expectedSize);
        if (file.ReadOnce(buffer, expected + 1, 0) == expected)
            return WholeFileFingerprints(buffer, expected, expectedSize);
        if (!file.CheckRegular())
            return Unopened(file);
        return OpenFileFingerprints(file, wholeLimit);
    }
    const ContentFile file(ref);
    if (!file.IsOpen())
        return Unopened(file);
    return OpenFileFingerprints(file, wholeLimit);
}

Fingerprints FileFingerprints(const std::string& path, std::size_t wholeLimit)
{
    return FileFingerprints(WholePath(path), wholeLimit);
}

bool FileSample(const ContentFileRef& ref, std::uint32_t& sample, int* error)
{
    const ContentFile file(ref);
    if (!file.IsOpen()) {
        if (error)
            *error = file.Error();
        return false;
    }
    if (error)
        *error = EIO;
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
