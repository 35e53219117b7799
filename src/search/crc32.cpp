#include "search/crc32.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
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

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Opens a regular file for reading. Links are not followed and the open
// never blocks (a FIFO that slipped into the table would otherwise hang the
// search); anything that is not a regular file is refused after the open.
int OpenRegular(const std::string& path, std::int64_t& size)
{
    if (path.size() >= kMaxContentPath)
        return -1;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = st.st_size;
    return fd;
}

// Reads exactly `length` bytes at `offset`; a short read (the file shrank)
// is a failure.
bool ReadExactly(int fd, unsigned char* buffer, std::size_t length, std::int64_t offset)
{
    while (length > 0) {
        ssize_t got = ::pread(fd, buffer, length, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        length -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// Reads up to `length` bytes at `offset`; returns how many arrived (fewer
// only at the end of the file or on an error).
std::size_t ReadUpTo(int fd, unsigned char* buffer, std::size_t length, std::int64_t offset)
{
    std::size_t done = 0;
    while (done < length) {
        ssize_t got = ::pread(fd, buffer + done, length - done, offset + static_cast<std::int64_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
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

bool ChecksumFile(const std::string& path, std::uint32_t& crc, CrcReadStats* stats, const std::atomic<bool>* stop)
{
    std::int64_t size = 0;
    int fd = OpenRegular(path, size);
    if (fd < 0)
        return false;
    FileHandle file(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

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
            readOk = ReadExactly(fd, piece, n, offset);
            if (readOk)
                CRC32Update(crc, piece, n);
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

bool FileCRC32(const std::string& path, std::uint32_t& crc, CrcReadStats* stats)
{
    return ChecksumFile(path, crc, stats, nullptr);
}

bool FileCRC32(const std::string& path, std::uint32_t& crc, const std::atomic<bool>& stop)
{
    return ChecksumFile(path, crc, nullptr, &stop);
}

Fingerprints FileFingerprints(const std::string& path, std::size_t wholeLimit)
{
    Fingerprints result;
    std::int64_t size = 0;
    int fd = OpenRegular(path, size);
    if (fd < 0)
        return result;
    FileHandle file(fd);
    result.Size = size;
    const std::int64_t samplePos = size / 2 - 2;
    if (size > static_cast<std::int64_t>(std::min(wholeLimit, kReadPiece))) {
        unsigned char bytes[4];
        result.SampleOk = ReadExactly(fd, bytes, sizeof bytes, samplePos);
        if (result.SampleOk)
            std::memcpy(&result.Sample, bytes, sizeof result.Sample);
        return result;
    }
    unsigned char* buffer = PieceBuffer();
    const std::size_t length = static_cast<std::size_t>(size);
    const std::size_t got = ReadUpTo(fd, buffer, length, 0);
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
    result.CrcOk = got == length && !AbortFlag.load(std::memory_order_relaxed);
    return result;
}

bool FileSample(const std::string& path, std::uint32_t& sample)
{
    std::int64_t size = 0;
    int fd = OpenRegular(path, size);
    if (fd < 0)
        return false;
    FileHandle file(fd);
    sample = 0;
    if (size < kMinSampledSize)
        return true;
    unsigned char bytes[4];
    if (!ReadExactly(fd, bytes, sizeof bytes, size / 2 - 2))
        return false;
    // The bytes keep their file order; equality is all that matters.
    std::memcpy(&sample, bytes, sizeof sample);
    return true;
}

}  // namespace qx
