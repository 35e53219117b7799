#include "search/content_reader.h"

#include "search/crc32.h"

namespace qx {

ContentFileRef ContentRefOf(const TFileInfos& file, FolderCache& folders)
{
    return folders.File(file.Path(), file.Name, kMaxContentPath);
}

bool FileContentReader::Sample(const TFileInfos& file, std::uint32_t& sample)
{
    return FileSample(ContentRefOf(file, folders_), sample);
}

bool FileContentReader::Crc(const TFileInfos& file, std::uint32_t& crc)
{
    return FileCRC32(ContentRefOf(file, folders_), crc);
}

}  // namespace qx
