#include "support/crc_twin.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "search/crc32.h"

namespace qx::test {

namespace {

std::uint32_t Crc(const std::string& s)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    CRC32Update(crc, s.data(), s.size());
    return ~crc;
}

}  // namespace

std::string CrcTwin(const std::string& data)
{
    constexpr std::size_t kChanged = 100, kSolved = 200;
    if (data.size() < kSolved + 4 || data.size() / 2 - 2 <= kSolved + 3)
        throw std::invalid_argument("CrcTwin: data too short");
    std::string twin = data;
    twin[kChanged] = static_cast<char>(twin[kChanged] ^ 0x5A);
    // For messages of one length, crc(a ^ d) = crc(a) ^ crc(d) ^ crc(0):
    // each bit of the solved bytes toggles a fixed pattern of the checksum.
    const std::string zeros(data.size(), '\0');
    const std::uint32_t base = Crc(zeros);
    std::array<std::uint32_t, 32> column{};
    for (int bit = 0; bit < 32; ++bit) {
        std::string e = zeros;
        e[kSolved + bit / 8] = static_cast<char>(1 << (bit % 8));
        column[bit] = Crc(e) ^ base;
    }
    const std::uint32_t target = Crc(data) ^ Crc(twin);  // what the solved bits must toggle
    // Gaussian elimination over GF(2): rows are checksum bits, columns the
    // 32 solved bits; the augmented bit 32 is the target.
    std::array<std::uint64_t, 32> rows{};
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c)
            rows[r] |= std::uint64_t{(column[c] >> r) & 1u} << c;
        rows[r] |= std::uint64_t{(target >> r) & 1u} << 32;
    }
    std::array<int, 32> pivotOf{};
    pivotOf.fill(-1);
    int rank = 0;
    for (int c = 0; c < 32 && rank < 32; ++c) {
        int p = rank;
        while (p < 32 && !((rows[p] >> c) & 1u))
            ++p;
        if (p == 32)
            continue;
        std::swap(rows[p], rows[rank]);
        for (int r = 0; r < 32; ++r)
            if (r != rank && ((rows[r] >> c) & 1u))
                rows[r] ^= rows[rank];
        pivotOf[c] = rank++;
    }
    std::uint32_t solution = 0;
    for (int c = 0; c < 32; ++c)
        if (pivotOf[c] >= 0 && ((rows[pivotOf[c]] >> 32) & 1u))
            solution |= 1u << c;
    for (int b = 0; b < 4; ++b)
        twin[kSolved + b] = static_cast<char>(twin[kSolved + b] ^ ((solution >> (8 * b)) & 0xFF));
    if (Crc(twin) != Crc(data) || twin == data)
        throw std::logic_error("CrcTwin: no solution");
    return twin;
}

}  // namespace qx::test
