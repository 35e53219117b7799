// The 128-bit digest of a file's content that makes equal checksums mean
// equal content. The CRC-32 shown in the list is linear: two files that
// differ in a few bytes can be made to share it, and among many files of
// one size some pairs share it by chance. The digest is XXH3-128, seeded
// afresh for every search with a secret nobody can know beforehand, so
// that no pair of files can be prepared to collide.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace qx {

struct ContentDigest {
    std::uint64_t Low = 0;
    std::uint64_t High = 0;
    friend bool operator==(const ContentDigest&, const ContentDigest&) = default;
};

// The seed of the running search. The comparison draws it before any file
// is read; the readers of its content take it from here.
extern std::atomic<std::uint64_t> DigestSeed;

// A seed from the system's random source.
std::uint64_t NewDigestSeed();

// The digest of bytes in memory.
ContentDigest DigestOf(const void* data, std::size_t length, std::uint64_t seed);

// The digest of bytes that arrive in pieces; the same value as DigestOf of
// all of them at once.
class DigestBuilder {
public:
    explicit DigestBuilder(std::uint64_t seed);
    ~DigestBuilder();
    DigestBuilder(const DigestBuilder&) = delete;
    DigestBuilder& operator=(const DigestBuilder&) = delete;
    void Update(const void* data, std::size_t length);
    ContentDigest Final() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qx
