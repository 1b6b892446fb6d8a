# Turns a binary file into a C++ source file holding its bytes, so the build
# needs no outside tool (xxd) to carry data files.
# Usage: cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -P embed_file.cmake
# The .cpp defines tav::data::embedded::<SYMBOL> (the bytes) and <SYMBOL>_size.
if(NOT DEFINED INPUT OR NOT DEFINED OUTPUT OR NOT DEFINED SYMBOL)
  message(FATAL_ERROR "embed_file.cmake needs INPUT, OUTPUT and SYMBOL")
endif()

file(READ "${INPUT}" _hex HEX)
string(LENGTH "${_hex}" _len)
math(EXPR _size "${_len} / 2")

# 32 bytes a line: first cut the hex text into lines, then each byte into 0xNN.
string(REPEAT "[0-9a-f]" 64 _line_pattern)
string(REGEX REPLACE "(${_line_pattern})" "\\1\n" _hex "${_hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _hex "${_hex}")

if(_size EQUAL 0)
  set(_hex "0x00,")  # an array cannot be empty; the size below stays 0
endif()

file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from ${INPUT}; do not edit.
#include <cstddef>

namespace tav::data::embedded {
extern const unsigned char ${SYMBOL}[];
extern const std::size_t ${SYMBOL}_size;
alignas(8) const unsigned char ${SYMBOL}[] = {
${_hex}
};
const std::size_t ${SYMBOL}_size = ${_size};
}  // namespace tav::data::embedded
")
# Only touch the output when it changed, so dependants do not rebuild needlessly.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
