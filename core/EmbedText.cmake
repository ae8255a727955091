# Writes `header` with the bytes of `source` as the array `name` (cmake -P, at build time).
file(READ ${source} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${header} "#pragma once\n// Generated from ${source}; edit that file.\ninline constexpr unsigned char ${name}[] = {${bytes}};\n")
