// Which entries the walk passes over by their attributes alone: shared by the
// walk and by the threads that read its folders ahead of it.
#pragma once

#include <cstdint>

#include "platform/dir_reader.h"

namespace qx {

// Accounts below this uid belong to the system.
inline constexpr std::uint32_t kFirstUserUid = 1000;

struct AttributeRules {
    bool SkipSystem = false;
    std::uint32_t MyUid = 0;  // the running user's own files are never the system's

    // Neither collected nor entered. Hidden names (those with a leading dot)
    // are already left out by the reader.
    bool PassedOver(const DirEntry& e, bool withSubfolders) const
    {
        if (e.Kind == EntryKind::Other)
            return true;
        if (e.Kind == EntryKind::Directory && !withSubfolders)
            return true;
        return SkipSystem && e.Uid < kFirstUserUid && e.Uid != MyUid;
    }
};

}  // namespace qx
