// CRC-32 of memory and of whole files, and the 4-byte content sample that
// the comparison checks before it reads a file in full.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/content_file.h"
#include "search/content_digest.h"

namespace qx {

// The checksum reads a file in blocks of this size and tests AbortFlag after each.
inline constexpr std::size_t kCrcBlockSize = 32u * 1024u * 1024u;
// Files shorter than this all have the sample 0.
inline constexpr std::int64_t kMinSampledSize = 32;

// Updates the raw CRC-32 register (reflected polynomial 0xEDB88320) with
// `length` bytes. No preset, no final complement: the caller does both.
void CRC32Update(std::uint32_t& crc, const void* data, std::size_t length);
// The same for `count` zero bytes, without going through them (the holes of
// sparse files).
void CRC32UpdateZeros(std::uint32_t& crc, std::uint64_t count);

// What one FileCRC32 call did, for tests and benchmarks.
struct CrcReadStats {
    int Blocks = 0;                    // blocks read (successfully or not)
    std::size_t BufferSize = 0;        // bytes of the read buffer
    std::size_t LastBlockSize = 0;
};

// CRC-32 (standard, as zlib) of the whole file. False when the file cannot
// be opened or is not a regular file, a read fails or comes up short, or
// AbortFlag is raised (tested after every block).
bool FileCRC32(const std::string& path, std::uint32_t& crc, CrcReadStats* stats = nullptr);
// The same for a file named inside an open folder; also gives up after a
// block when `stop` (if given) is raised. With `digest`, the content digest
// (seeded with DigestSeed) comes from the same read.
// On failure `error` (if given) says why: an errno value or kNotRegularFile
// when the file could not be opened as a regular file, else EIO.
// `bytesRead` (if given) grows by every piece read (holes included), as it
// is read (a progress bar watches it from another thread).
bool FileCRC32(const ContentFileRef& file, std::uint32_t& crc, const std::atomic<bool>* stop = nullptr,
               ContentDigest* digest = nullptr, int* error = nullptr,
               std::atomic<std::uint64_t>* bytesRead = nullptr);
// The same, also giving up after a block when `stop` is raised (a read-ahead
// whose result nobody will ask for any more).
bool FileCRC32(const std::string& path, std::uint32_t& crc, const std::atomic<bool>& stop);

// The 4 bytes at (size / 2) - 2, in file order, as one 32-bit value; 0 for
// files shorter than 32 bytes. False (and 0) when the file cannot be read.
bool FileSample(const std::string& path, std::uint32_t& sample);
bool FileSample(const ContentFileRef& file, std::uint32_t& sample, int* error = nullptr);

// Both fingerprints of a file from one open: the sample as FileSample gives
// it and, when the file has at most `wholeLimit` bytes (at most 1 MiB), the
// checksum as FileCRC32 gives it, from a single read of the whole file. For
// small files the full read costs hardly more than the 4-byte one, and one
// open instead of two is most of the saving.
struct Fingerprints {
    bool SampleOk = false;
    std::uint32_t Sample = 0;
    bool CrcTried = false;  // the file was small enough to be read whole
    bool CrcOk = false;
    std::uint32_t Crc = 0;
    ContentDigest Digest;  // with the checksum, seeded with DigestSeed
    int Error = 0;         // why a value could not be had (as for FileCRC32)
    std::int64_t Size = -1;  // as the open file reported it; -1 when it could not be opened
};
Fingerprints FileFingerprints(const std::string& path, std::size_t wholeLimit);
// `expectedSize`: the size the file had when it was collected, if known. A
// small file that still has it is then read without asking the system for
// its size and type first: one read that ends exactly there says both (a
// FIFO, a folder or a file of another size reads differently and is then
// looked at as usual).
Fingerprints FileFingerprints(const ContentFileRef& file, std::size_t wholeLimit, std::int64_t expectedSize = -1);

}  // namespace qx
