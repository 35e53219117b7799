# Turns a file into a C++ source that carries its bytes, so that programs
# without Qt's resource system can have files built in:
#   cmake -DINPUT=file -DSYMBOL=name -DOUTPUT=file.cpp -P embed-bytes.cmake
# defines `extern const unsigned char qx::embedded::SYMBOL[]` and
# `extern const std::size_t qx::embedded::SYMBOL_size`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# Sixteen bytes a line, each as 0xHH.
string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// The bytes of ${name}, made at build time; not to be edited.
#include <cstddef>

namespace qx::embedded {

extern const unsigned char ${SYMBOL}[];
extern const std::size_t ${SYMBOL}_size;
// One byte more than the file: an empty file still makes an array.
const unsigned char ${SYMBOL}[] = {
${hex}0x00};
const std::size_t ${SYMBOL}_size = ${size};

}  // namespace qx::embedded
")
