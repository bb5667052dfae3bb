# cmake -DIN=FILE -DOUT=FILE -P WindowsText.cmake
# A UTF-8 text file as Windows' Notepad expects it: lines ended by CR LF,
# and a byte-order mark, without which older versions read it as ANSI.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${OUT}" "${bom}${text}")
