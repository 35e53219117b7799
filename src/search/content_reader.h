// The content reader that looks at the real files, and where the content
// functions find a file of the table.
#pragma once

#include "platform/content_file.h"
#include "search/matching.h"

namespace qx {

// The file by its name in its folder when `folders` holds the folder open,
// else by its full path.
ContentFileRef ContentRefOf(const TFileInfos& file, FolderCache& folders);

class FileContentReader final : public ContentReader {
public:
    bool Sample(const TFileInfos& file, std::uint32_t& sample) override;
    bool Crc(const TFileInfos& file, std::uint32_t& crc, ContentDigest& digest) override;
    bool LastFailureForGood() const override { return FailsForGood(lastError_); }

private:
    FolderCache folders_;
    int lastError_ = 0;
};

}  // namespace qx
