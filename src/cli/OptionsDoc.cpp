// kkm-options-doc: the synopsis and the option table of kkm-report as
// Markdown, made from the one option table (Options.cpp), for the part of
// docs/command-line.md that restates it. Built, never installed: the build's
// target kkm_update_docs writes its output into the page, and a test holds
// the committed page to it.
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "CommandLine.h"
#include "Options.h"

namespace {

using kkm::cli::FormDefinition;
using kkm::cli::OptionDefinition;

QString Text(const char* ascii) { return QString::fromLatin1(ascii); }

// "`-o`, `--output FILE`": the option's names as the help lists them.
QString Names(const OptionDefinition& option) {
    QString value = option.Value ? u' ' + Text(option.Value) : QString();
    QString names = QStringLiteral("`--%1%2`").arg(Text(option.Long), value);
    if (option.Short != 0) names = QStringLiteral("`-%1%2`, ").arg(QChar::fromLatin1(option.Short)).arg(value) + names;
    return names;
}

// The forms that take the option, as the synopsis names them.
QString Forms(const OptionDefinition& option) {
    if (option.Forms == kkm::cli::form::Alone) return QStringLiteral("alone");
    if (option.Required) return QStringLiteral("its own form");
    QStringList names;
    for (const FormDefinition& form : kkm::cli::FormDefinitions()) {
        if ((option.Forms & form.Form) == 0) continue;
        names << (*form.Word != '\0' ? QStringLiteral("`%1`").arg(Text(form.Word))
                                     : form.Form == kkm::cli::form::Totals ? QStringLiteral("`--totals`")
                                                                            : QStringLiteral("report"));
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The table's English texts, whatever the locale: no translation is installed.
    QString page = QStringLiteral("```\n") + kkm::cli::UsageText() + QStringLiteral("```\n\n") +
                   QStringLiteral("| option | taken by | what it does |\n|---|---|---|\n");
    for (const OptionDefinition& option : kkm::cli::OptionDefinitions()) {
        const QString help = Text(option.Help).replace(u'\n', u' ');
        page += QStringLiteral("| %1 | %2 | %3 |\n").arg(Names(option), Forms(option), help);
    }
    std::fputs(page.toUtf8().constData(), stdout);
    return 0;
}
