// The comparison: groups the collected files by the criteria of the run and
// appends every group to the result list.
#pragma once

#include <cstdint>
#include <string>

#include "search/content_digest.h"
#include "search/file_table.h"
#include "search/search_host.h"
#include "platform/tr_text.h"

namespace qx {

inline constexpr std::string_view kStatusComparePrefix = QX_TRANSLATE_NOOP("Quorvix", "准态:正在搜索相同的文件");
inline constexpr std::string_view kStatusCompareNoDetail =
    QX_TRANSLATE_NOOP("Quorvix", "Status: comparing files...\t[detailed status disabled]");
inline constexpr std::string_view kStatusCrcPrefix = QX_TRANSLATE_NOOP("Quorvix", "状态:正在计算文件的crc32校验:");

// Reads the content fingerprints of a file. The default reads the file
// itself; tests substitute one that fails on purpose and records the calls.
class ContentReader {
public:
    virtual ~ContentReader() = default;
    virtual bool Sample(const TFileInfos& file, std::uint32_t& sample) = 0;
    // The checksum and, from the same read, the content digest.
    virtual bool Crc(const TFileInfos& file, std::uint32_t& crc, ContentDigest& digest) = 0;
    // Whether the last Sample or Crc that failed would fail again however
    // often it were tried in this search (no permission, gone, no regular
    // file): such a file is not tried again.
    virtual bool LastFailureForGood() const { return false; }
};

struct MatchOptions {
    CompareCriteriaSet Criteria = ccSize | ccCRC;
    bool DetailedStatus = true;
    bool ShowCrc = true;  // rows carry the CRC-32 text (the CRC criterion is on)
    // A message-loop step (and, with the detailed status, a status text)
    // before each sample and checksum. Without it, a run of equal keys
    // whose contents were all read ahead is grouped in one step when its
    // first file is reached: the same rows and flags, fewer host calls.
    bool StepBeforeEachRead = true;
};

// Runs the comparison over `table`. `reader` null means the real files; their
// samples and checksums are then read ahead on background threads, with the
// same outcome as reading each one at the moment the comparison asks for it.
// Files are compared only with later files that share their size, date and
// lower-cased name (as far as those are criteria), and among those only with
// the ones whose sample and checksum can still make a difference, which
// gives the same groups, rows, reads and host calls, in the same order, as
// comparing every pair, at a cost that grows with the number of files
// (without StepBeforeEachRead: the same groups, rows and flags, with the
// host calls of the reads left out).
// With the content criterion, two files match only when their checksums and
// their content digests (drawn with a new seed for every run) agree.
void FindDuplicates(FileTable& table, const MatchOptions& options, SearchHost& host,
                    ContentReader* reader = nullptr);

}  // namespace qx
