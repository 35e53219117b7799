#include "search/content_digest.h"

#include <sys/random.h>

#include <chrono>

// The whole of XXH3 is compiled here, inlined into the calls below, for
// the small steps (seeding, the final value). The bulk goes through the
// library's dispatching entries, which pick the widest vector unit the
// processor has (AVX2, AVX-512) at run time: the same values, at about
// twice the speed of the SSE2 code a portable build compiles.
#define XXH_INLINE_ALL
#include <xxhash.h>

extern "C" {
XXH_errorcode XXH3_128bits_update_dispatch(XXH3_state_t* state, const void* input, size_t length);
XXH128_hash_t XXH3_128bits_withSeed_dispatch(const void* input, size_t length, XXH64_hash_t seed);
}

namespace qx {

std::atomic<std::uint64_t> DigestSeed{0};

struct DigestBuilder::State {
    XXH3_state_t Xxh;
};

std::uint64_t NewDigestSeed()
{
    std::uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed)) {
        // No random source (very early boot, a strict sandbox): the clock
        // still keeps a planted pair from knowing the seed in advance.
        seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
               0x9E3779B97F4A7C15ull;
    }
    return seed;
}

ContentDigest DigestOf(const void* data, std::size_t length, std::uint64_t seed)
{
    const XXH128_hash_t h = XXH3_128bits_withSeed_dispatch(data, length, seed);
    return {h.low64, h.high64};
}

DigestBuilder::DigestBuilder(std::uint64_t seed) : state_(std::make_unique<State>())
{
    XXH3_128bits_reset_withSeed(&state_->Xxh, seed);
}

DigestBuilder::~DigestBuilder() = default;

void DigestBuilder::Update(const void* data, std::size_t length)
{
    XXH3_128bits_update_dispatch(&state_->Xxh, data, length);
}

ContentDigest DigestBuilder::Final() const
{
    const XXH128_hash_t h = XXH3_128bits_digest(&state_->Xxh);
    return {h.low64, h.high64};
}

}  // namespace qx
