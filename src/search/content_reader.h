// The content reader that looks at the real files.
#pragma once

#include "search/matching.h"

namespace qx {

class FileContentReader final : public ContentReader {
public:
    bool Sample(const TFileInfos& file, std::uint32_t& sample) override;
    bool Crc(const TFileInfos& file, std::uint32_t& crc) override;
};

}  // namespace qx
