#include "search/content_reader.h"

#include "search/crc32.h"

namespace qx {

ContentFileRef ContentRefOf(const TFileInfos& file, FolderCache& folders)
{
    const std::size_t length = file.Path->size() + file.Name.size();
    if (length >= kMaxContentPath)
        return ContentFileRef{-1, file.Name.c_str(), length};
    return ContentFileRef{folders.Open(*file.Path), file.Name.c_str(), length};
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
