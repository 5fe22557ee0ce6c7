# Script mode: writes OUT_CPP/OUT_HPP holding the bytes of INPUT as orvak::embedded::SYMBOL.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR size "${hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n" body "${body}")
file(WRITE "${OUT_HPP}" "#pragma once\n#include <string_view>\nnamespace orvak::embedded {\nextern const std::string_view ${SYMBOL};\n}\n")
file(WRITE "${OUT_CPP}" "#include \"orvak/embedded/${SYMBOL}.hpp\"\nnamespace orvak::embedded {\nnamespace {\nconstexpr char bytes[${size} + 1] = {\n${body}'\\0'};\n}\nconst std::string_view ${SYMBOL}{bytes, ${size}};\n}\n")
