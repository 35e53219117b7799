// Copying a file's bytes and extended attributes into another open file, as
// a move across file systems needs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace qx {

// Copies the first `size` bytes of `in` into the empty file `out` and makes
// `out` exactly `size` bytes long. Holes of `in` stay holes (SEEK_DATA and
// SEEK_HOLE), data goes through copy_file_range where the two file systems
// allow it and through read and write where not. `beforeBlock`, when set,
// runs before each block of at most `block` bytes; a non-zero result fails
// the copy with that errno. Returns 0, an errno value, or ENODATA when `in`
// ended before `size` bytes.
int CopyContent(int in, int out, std::int64_t size, std::size_t block, const std::function<int()>& beforeBlock);

// Copies the extended attributes of `in` to `out`; they carry POSIX ACLs and
// security labels. An attribute the target does not support or that the
// caller may not set is left out, except the access ACL, which must come
// along (see kAccessAclName); running out of space or an I/O error fails
// the copy. Returns 0 or an errno value.
int CopyExtendedAttributes(int in, int out);

// The extended attribute that holds a file's access ACL.
inline constexpr const char* kAccessAclName = "system.posix_acl_access";

}  // namespace qx
