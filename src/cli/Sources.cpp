#include "Sources.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "ArgumentText.h"
#include "Error.h"
#include "FileError.h"
#include "FilePattern.h"
#include "StandardStreams.h"

namespace kkm::cli {
namespace {

// "Cannot <action> file ...", with the system's description of the error.
[[noreturn]] void ThrowFileError(FileAction action, const QString& shownPath, const QString& reason) {
    throw KkmError(FileErrorMessage(action, shownPath, reason));
}

// A file opened by the bytes of its name, read through C's stdio without
// its buffer: each read goes straight into the caller's block.
class FileBytes : public ByteSource {
public:
    FileBytes(std::FILE* file, QString shownPath) : file_(file), shownPath_(std::move(shownPath)) {}
    ~FileBytes() override {
        if (file_ != stdin) std::fclose(file_);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::size_t Read(char* buffer, std::size_t size) override {
        errno = 0;
        const std::size_t got = std::fread(buffer, 1, size, file_);
        if (got == 0 && std::ferror(file_)) {
            ThrowFileError(FileAction::Read, shownPath_, ErrorNumberText(errno != 0 ? errno : EIO));
        }
        return got;
    }

private:
    std::FILE* file_;
    QString shownPath_;
};

Source OpenFile(const QString& argument) {
    const std::filesystem::path path = PathOfArgument(argument);
    // The messages name the file as the user gave it.
    const QString shownPath = DisplayedArgument(argument);
    RefuseFolder(path, shownPath);

    errno = 0;
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) ThrowFileError(FileAction::Open, shownPath, OpenFailureReason(errno != 0 ? errno : ENOENT));
    std::setvbuf(file, nullptr, _IONBF, 0);
    return Source{shownPath, std::make_unique<FileBytes>(file, shownPath), IdentityOfOpenFile(file)};
}

}  // namespace

QString StandardInputName() { return QCoreApplication::translate("Sources", "(standard input)"); }

std::vector<Source> OpenSources(const QStringList& names) {
    std::vector<Source> sources;
    sources.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        if (name == QLatin1String(StandardInputArgument)) {
            std::setvbuf(stdin, nullptr, _IONBF, 0);
            sources.push_back(Source{StandardInputName(), std::make_unique<FileBytes>(stdin, StandardInputName()),
                                     IdentityOfOpenFile(stdin)});
        } else {
            for (const QString& file : FilesNamedBy(name)) sources.push_back(OpenFile(file));
        }
    }
    return sources;
}

std::optional<QString> OutputOverSource(const QString& output, const std::vector<Source>& sources) {
    const std::optional<FileIdentity> target = IdentityOfFileNamed(output);
    if (!target) return std::nullopt;
    for (const Source& source : sources) {
        if (source.Identity != target) continue;
        return QCoreApplication::translate("Sources",
                                           "-o \"%1\" names one of the sources, \"%2\": a source is never replaced "
                                           "by the output")
            .arg(DisplayedArgument(output), source.Name);
    }
    return std::nullopt;
}

}  // namespace kkm::cli
