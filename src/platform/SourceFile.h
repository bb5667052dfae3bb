// A source report file read by both front ends: opened by its name as the
// system spells it, read straight into the reader's blocks, and checked to
// be, at its end, the very file that was opened.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "SourceLineReader.h"

namespace kkm {

// What the system says of an open file: enough to tell whether it is still
// the same file with the same bytes.
struct FileState {
    bool Regular = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t Modified = 0;         // seconds
    std::int64_t ModifiedNanos = 0;
    std::int64_t Changed = 0;          // the inode's change time, seconds
    std::int64_t ChangedNanos = 0;

    bool operator==(const FileState&) const = default;
};

// Checks that a source named on the command line can be read, without
// keeping it open: throws KkmError "Cannot open file "<shownPath>".
// <reason>" when it is missing, a folder, or a regular file that cannot be
// opened. A FIFO or a device is only looked at, never opened: opening one
// can wait for a writer, or take what a writer gives.
void CheckSourceFile(const std::filesystem::path& path, const QString& shownPath);

class SourceFile : public ByteSource {
public:
    // What a failure says: kkm-report names the file ("Cannot read file
    // ..."); the window says "Failed to Load Stream", as for any failed read.
    enum class Failures { Named, Stream };
    // Which files it takes: kkm-report reads FIFOs and devices too; the
    // window only regular files, opened without waiting (a FIFO's open
    // waits for a writer) and refused before any read.
    enum class Takes { Any, RegularOnly };

    // Opens nothing yet: the file is opened at the first Read, and closed as
    // soon as its end is read, so that a run over thousands of sources
    // holds one of them open at a time.
    SourceFile(std::filesystem::path path, QString shownPath, Failures failures = Failures::Named,
               Takes takes = Takes::Any);
    ~SourceFile() override;
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Opens the file now, or throws the open error.
    void Open();

    // Up to `size` bytes; 0 at the end. At the end of a regular file, throws
    // "Cannot read file "<shownPath>". The file changed while it was read"
    // when its device, inode, size, modification or change time are no
    // longer those it had when opened, or the bytes read are not its size.
    std::size_t Read(char* buffer, std::size_t size) override;

private:
    [[noreturn]] void FailRead(const QString& reason) const;
    void Close() noexcept;

    std::filesystem::path path_;
    QString shownPath_;
    Failures failures_;
    Takes takes_;
    int fd_ = -1;
    bool ended_ = false;
    FileState opened_;
    std::int64_t read_ = 0;
};

// Standard input's bytes, read as they come. A regular file redirected to
// it is checked as SourceFile checks one. Throws "Cannot read file
// "<shownName>". Bad file descriptor" when standard input was closed when
// the program started (ClaimClosedStandardDescriptors).
class StandardInputBytes : public ByteSource {
public:
    explicit StandardInputBytes(QString shownName);
    std::size_t Read(char* buffer, std::size_t size) override;

private:
    QString shownName_;
    bool started_ = false;
    bool ended_ = false;
    FileState opened_;
    std::int64_t start_ = 0;  // where a regular file stood when the reading began
    std::int64_t read_ = 0;
};

// The reason a changed file gives, in the user's language: "The file
// changed while it was read".
QString FileChangedText();

// The reason a FIFO or a device gives where only regular files are taken,
// in the user's language: "Not a regular file".
QString NotRegularFileText();

}  // namespace kkm
