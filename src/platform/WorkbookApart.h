// The workbook made where a crash of the spreadsheet library cannot take
// the program down. Under a memory limit, and always on a system that does
// not overcommit, the library meets its own failed allocation deep inside
// (a cell list it cannot grow) and goes on with a null pointer: checking
// its return codes cannot help. So on POSIX the workbook is made in a child
// process (fork), which sends its bytes back; the program, its window and
// everything on show, stays whatever becomes of the child.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kkm {

// The message of a workbook the child could not make for want of memory:
// "not enough memory to make the workbook (N records)", in the user's
// language, Windows-1251.
std::string WorkbookMemoryMessage(std::size_t records);

// The bytes `make` gives, made in a child process (POSIX) whose temporary
// files lie in a folder of the caller's own, removed after it whatever the
// child left. A KkmError the child throws is thrown again here with its
// message and place; a child that ends otherwise (a signal, memory run out)
// throws KkmError WorkbookMemoryMessage(records). On Windows `make` runs in
// the program itself, memory run out giving the same message.
std::string WorkbookMadeApart(const std::function<std::string()>& make, std::size_t records);

}  // namespace kkm
