/*
 * Turns the names of the command line into the sources a run reads, and refuses an output that
 * would land on one of them. OpenSources keeps the order of the names and stores an identity with
 * each source. OutputOverSource compares those identities with the output's, so it needs the
 * finished list and must be asked before the output is written.
 */
#include "Sources.h"

#include <QCoreApplication>
#include <cerrno>
#include <filesystem>

#include "ArgumentText.h"
#include "Error.h"
#include "FileError.h"
#include "FilePattern.h"
#include "SourceFile.h"
#include "StandardStreams.h"

namespace kkm::cli {
namespace {

// Checked now, opened when it is read (SourceFile).
Source CheckedFile(const QString& argument) {
    const std::filesystem::path path = PathOfArgument(argument);
    // The messages name the file as the user gave it.
    const QString shownPath = DisplayedArgument(argument);
    CheckSourceFile(path, shownPath);
    return Source{shownPath, std::make_unique<SourceFile>(path, shownPath), IdentityOfFileNamed(argument)};
}

}  // namespace

QString StandardInputName() { return QCoreApplication::translate("Sources", "(standard input)"); }

std::vector<Source> OpenSources(const QStringList& names) {
    std::vector<Source> sources;
    sources.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        if (name == QLatin1String(StandardInputArgument)) {
            if (StandardDescriptorWasClosed(0)) {
                // No call has failed here to leave an errno, so EBADF is given outright as the
                // reason.
                throw KkmError(FileErrorMessage(FileAction::Read, StandardInputName(), ErrorNumberText(EBADF)));
            }
            sources.push_back(Source{StandardInputName(), std::make_unique<StandardInputBytes>(StandardInputName()),
                                     IdentityOfOpenFile(stdin)});
        } else {
            // One name can yield several files, so the list may outgrow the room reserved above.
            for (const QString& file : FilesNamedBy(name)) sources.push_back(CheckedFile(file));
        }
    }
    return sources;
}

std::optional<QString> OutputOverSource(const QString& output, const std::vector<Source>& sources) {
    const std::optional<FileIdentity> target = IdentityOfFileNamed(output);
    // Two empty optionals compare equal: without this return, an output with no identity would
    // match a source that has none and be refused.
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
