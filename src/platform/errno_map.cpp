/*
 * Maps an errno value to the error code the delete and move loops act on: known errnos get fixed
 * codes, and any other number passes through unless it collides with a code.
 */
#include "platform/errno_map.h"

#include <cerrno>

namespace qx {

std::uint32_t ErrnoToCode(int err)
{
    switch (err) {
    case EACCES:
    case EPERM: return kErrAccessDenied;
    case EROFS: return kErrWriteProtect;
    case EIO: return kErrWriteFault;
    case ENOSPC:
    case EDQUOT: return kErrDiskFull;
    case ECANCELED: return kErrRequestAborted;
    case EEXIST: return kErrFileExists;
    default: break;
    }
    // Only errnos not mapped above reach this point, so an equal number here means a collision.
    auto code = static_cast<std::uint32_t>(err);
    switch (code) {
    case kErrAccessDenied:
    case kErrWriteProtect:
    case kErrNotReady:
    case kErrWriteFault:
    case kErrFileExists:
    case kErrDiskFull:
    case kErrRequestAborted: return kErrGenFailure;
    default: return code;
    }
}

}  // namespace qx
