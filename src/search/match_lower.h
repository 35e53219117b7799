// Lower-casing of file names by the current locale, for the name criterion.
#pragma once

#include <string>
#include <string_view>

namespace qx {

// Converts `text` (bytes in the locale's multibyte charset) to lower case
// with the wide-character case mapping of the current LC_CTYPE. Bytes that
// do not form a valid character are kept as they are, so no name is ever
// mangled or cut.
class LocaleLowerCaser {
public:
    LocaleLowerCaser();
    std::string operator()(std::string_view text) const;

private:
    // Lower-case form of each single-byte character, worked out once: names
    // are mostly ASCII and this spares a library round trip per byte.
    std::string singleByte_[128];
    bool singleByteValid_[128] = {};
};

}  // namespace qx
