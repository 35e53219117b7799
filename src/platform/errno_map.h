// System error numbers turned into the error codes the delete and move loops
// act on (the codes the program has always used for these failures).
#pragma once

#include <cstdint>

namespace qx {

enum : std::uint32_t {
    kErrAccessDenied = 5,
    kErrWriteProtect = 19,
    kErrNotReady = 21,
    kErrWriteFault = 29,
    kErrGenFailure = 31,
    kErrFileExists = 80,
    kErrDiskFull = 112,
    kErrRequestAborted = 1235,
};

// EACCES, EPERM -> 5; EROFS -> 19; EIO -> 29; ENOSPC, EDQUOT -> 112;
// ECANCELED -> 1235; EEXIST -> 80; any other error keeps its own number,
// except the few whose numbers happen to equal one of the codes above
// (ENODEV is 19, EISDIR 21, ESPIPE 29, EHOSTDOWN 112 ...): those become
// 31, so that an unrelated error never reads as "write protected" or
// "disk full" and stops a move for the wrong reason.
std::uint32_t ErrnoToCode(int err);

}  // namespace qx
