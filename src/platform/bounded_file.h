// Reading a whole file that outside hands may have put in place (settings,
// the help file, the install manifest): only a regular file of bounded
// size is read, and opening it never blocks, so a FIFO, a device or a huge
// file under its name cannot stall or swamp the program.
#pragma once

#include <cstddef>
#include <string>

namespace qx {

enum class BoundedRead {
    Read,        // `bytes` holds the whole file
    Missing,     // nothing of that name
    NotAFile,    // a FIFO, device, folder ... (or a link, when links are not followed)
    TooLarge,    // over the limit, also when it grew past it while being read
    Unreadable,  // any other failure
};

// Reads the file at `path` into `bytes` if it is a regular file of at most
// `maxBytes` bytes. With `followLink` false, a link in its last component
// is not followed (it counts as NotAFile). `bytes` is left empty unless the
// result is Read.
BoundedRead ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                            bool followLink = true);

}  // namespace qx
