#include "search/content_reader.h"

#include "search/crc32.h"

namespace qx {

bool FileContentReader::Sample(const TFileInfos& file, std::uint32_t& sample)
{
    return FileSample(file.FullPath(), sample);
}

bool FileContentReader::Crc(const TFileInfos& file, std::uint32_t& crc)
{
    return FileCRC32(file.FullPath(), crc);
}

}  // namespace qx
