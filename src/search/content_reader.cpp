/*
 * Reads a table file's content sample or checksum through the shared folder cache, and keeps each
 * call's error code for LastFailureForGood.
 */
#include "search/content_reader.h"

#include "search/crc32.h"

namespace qx {

ContentFileRef ContentRefOf(const TFileInfos& file, FolderCache& folders)
{
    return folders.File(file.Path(), file.Name);
}

bool FileContentReader::Sample(const TFileInfos& file, std::uint32_t& sample)
{
    return FileSample(ContentRefOf(file, folders_), sample, &lastError_);
}

bool FileContentReader::Crc(const TFileInfos& file, std::uint32_t& crc, ContentDigest& digest)
{
    // No stop flag is passed, so only AbortFlag can end this read early.
    return FileCRC32(ContentRefOf(file, folders_), crc, nullptr, &digest, &lastError_);
}

}  // namespace qx
