# Writes one resource file as a C++ source of its bytes: cmake -DINPUT=file -DOUTPUT=file.cpp
# -DSYMBOL=name -P EmbedResource.cmake. A zero byte follows the data, so that an empty file
# still makes a valid array and a text resource ends like a C string; the size leaves it out.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Twenty bytes a line keep the generated file readable in a diff or a debugger.
string(REGEX REPLACE "((0x..,){20})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}"
"// Generated from ${INPUT}; do not edit.
#include <cstddef>

extern const unsigned char ${SYMBOL}[];
extern const std::size_t ${SYMBOL}Size;
const unsigned char ${SYMBOL}[] = {
    ${bytes}0x00};
const std::size_t ${SYMBOL}Size = ${size};
")
