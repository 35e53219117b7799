// One row of the result list, as plain data: what a search appends and what
// the result list, its commands and quorvix-find work on.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

struct ResultRow {
    std::string Name;       // Caption
    std::string Folder;     // SubItems[0], ends in '/'
    std::int64_t Size = 0;  // Data; SubItems[1] is its decimal text
    std::string DateText;   // SubItems[2]
    std::uint32_t Time = 0; // the DOS stamp DateText was made from (0: not known)
    std::string CrcText;    // SubItems[3]: 8 upper-case hex digits, empty without the CRC criterion
    std::uint8_t Parity = 0;   // ImageIndex, 0 or 1
    bool Checked = false;      // StateIndex = Parity * 2 + Checked
    // The group the search put the row in, numbered from 1; 0 for rows
    // that did not come from a search. Parity only shows the groups apart;
    // delete and move decide by group (see SameGroup).
    std::uint32_t GroupId = 0;

    // What the file was when the search listed it; delete and move check it
    // again right before touching the file.
    std::uint64_t Dev = 0;
    std::uint64_t Ino = 0;
    std::int64_t MtimeNs = 0;
    // The folder the search found it in; delete and move act inside that
    // folder only, wherever its path may lead by then.
    std::uint64_t FolderDev = 0;
    std::uint64_t FolderIno = 0;

    int StateIndex() const { return Parity * 2 + (Checked ? 1 : 0); }
    std::string FullPath() const { return Folder + Name; }
};

// Whether two neighbouring rows belong to one group: the same group of the
// search and the same parity. Either difference starts a new group, so a
// group is never taken for larger than it is: rows without a group number
// fall back to the runs of equal parity, and two groups of the search that
// end up next to each other with the same parity stay two.
inline bool SameGroup(const ResultRow& a, const ResultRow& b)
{
    return a.GroupId == b.GroupId && a.Parity == b.Parity;
}

}  // namespace qx
