// The process's standard streams as a program of this platform uses them.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

namespace kkm {

// Takes /dev/null for each of standard input, output and error (0, 1, 2)
// found closed, and remembers which were: the first thing a program does,
// before anything (Qt) opens a file, which would otherwise be given the
// lowest free descriptor and take the place of a standard stream (the
// report written into a file Qt opened). Does nothing on Windows.
void ClaimClosedStandardDescriptors();

// Whether descriptor `fd` (0, 1 or 2) was closed when the program started
// (ClaimClosedStandardDescriptors): what is meant for it fails with the
// system's text for EBADF, as a write to a closed descriptor would.
bool StandardDescriptorWasClosed(int fd);

// Whether `stream` is standard output or error whose descriptor was closed
// when the program started.
bool WasClosedAtStart(std::FILE* stream);

// Standard input, output and error pass bytes as they are: on Windows they
// are switched to binary mode, so that a CR LF read stays a CR LF and a line
// written ends in "\n" alone, as everywhere else. Elsewhere they already do.
void UseBinaryStandardStreams();

// Whether the stream is an interactive console that takes text through its
// own Unicode interface (Windows' console); false for pipes and files, and
// on every system whose terminals take bytes.
bool IsConsole(std::FILE* stream);

// Whether the stream is a terminal or console, where bytes of a file
// (a workbook) have no place.
bool IsTerminal(std::FILE* stream);

enum class ConsoleWrite { NotAConsole, Written, Failed };

// Writes the text to a stream that is an interactive console through the
// console's own Unicode interface, so that it reads right whatever the
// console's code page. Gives NotAConsole, having written nothing, when the
// stream is no console (a pipe, a file), and on every system whose terminals
// take bytes: the caller then writes the bytes itself.
ConsoleWrite WriteToConsole(std::FILE* stream, QStringView text);

// Writes the pieces to `stream` in turn, as they are, and flushes it:
// whether all of it was written. When not, errno holds the C library's
// reason (0 where it gave none).
bool WriteBytes(std::FILE* stream, std::span<const std::string_view> pieces);

// Opens a file for reading bytes, by its name as the system spells it (wide
// characters on Windows, bytes elsewhere). nullptr with errno set when it
// cannot be opened.
std::FILE* OpenForReading(const std::filesystem::path& path);

// Why the last OpenForReading failed, in the system's words: on Windows
// Windows' own text (as Qt's file reading gives it, in the user's
// language), elsewhere the C library's for `error`. Asked at once, before
// anything else can fail.
QString OpenFailureReason(int error);

}  // namespace kkm
