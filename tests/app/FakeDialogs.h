// Answers the window's dialogs without showing them, and records them.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "UserDialogs.h"

// A print preview: its title and the pages it showed, painted into a PDF.
struct ShownPreview {
    QString title;
    int pages = 0;
    QByteArray pdf;
};

struct ShownBox {
    QString text;
    QString caption;
};

class FakeDialogs final : public TUserDialogs {
public:
    // The answers of the open-file dialog, first to last; nothing = cancel.
    std::deque<std::optional<QString>> fileAnswers;
    // Answers of the open-file dialog that choose several files, taken
    // before fileAnswers; nothing = cancel.
    std::deque<std::optional<QStringList>> severalAnswers;
    // The file name each open-file dialog started with.
    std::vector<QString> fileDialogStarts;
    // The answers of the save dialog, first to last; nothing = cancel.
    std::deque<std::optional<QString>> saveAnswers;
    // The file name each save dialog started with.
    std::vector<QString> saveDialogStarts;
    // The answers of the PDF's save dialog, and the file name each started with.
    std::deque<std::optional<QString>> pdfAnswers;
    std::vector<QString> pdfDialogStarts;
    std::vector<ShownPreview> previews;
    std::vector<ShownBox> infos;
    std::vector<ShownBox> errors;
    // How many dialogs and boxes came while the busy cursor was on.
    int shownBusy = 0;

    std::optional<QString> ChooseFile(QWidget*, const QString& fileName) override {
        NoteBusy();
        fileDialogStarts.push_back(fileName);
        return NextAnswer(fileAnswers);
    }
    std::optional<QStringList> ChooseFiles(QWidget* parent, const QString& fileName) override {
        if (severalAnswers.empty()) return TUserDialogs::ChooseFiles(parent, fileName);
        NoteBusy();
        fileDialogStarts.push_back(fileName);
        return NextAnswer(severalAnswers);
    }
    std::optional<QString> ChooseSaveFile(QWidget*, const QString& fileName) override {
        NoteBusy();
        saveDialogStarts.push_back(fileName);
        return NextAnswer(saveAnswers);
    }
    std::optional<QString> ChoosePdfFile(QWidget*, const QString& fileName) override {
        NoteBusy();
        pdfDialogStarts.push_back(fileName);
        return NextAnswer(pdfAnswers);
    }
    // The preview's printer stands for the paper: a PDF of the same layout.
    void PreviewPrint(QWidget*, const QString& title, const QPageLayout& layout,
                      const std::function<int(QPagedPaintDevice&)>& paint) override {
        NoteBusy();
        ShownPreview preview{title, 0, {}};
        QBuffer buffer(&preview.pdf);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter printer(&buffer);
            printer.setPageLayout(layout);
            preview.pages = paint(printer);
        }
        previews.push_back(std::move(preview));
    }
    void ShowInfo(QWidget*, const QString& text, const QString& caption) override {
        NoteBusy();
        infos.push_back({text, caption});
    }
    void ShowError(QWidget*, const QString& text, const QString& caption) override {
        NoteBusy();
        errors.push_back({text, caption});
    }

private:
    void NoteBusy() {
        if (QGuiApplication::overrideCursor() != nullptr) ++shownBusy;
    }
    // The first answer left, taken off the list; nothing (cancel) when none
    // is left. The text is moved out rather than the optional copied, which
    // GCC 12 at -O3 takes for a read of an uninitialised value.
    template <typename Answer>
    static std::optional<Answer> NextAnswer(std::deque<std::optional<Answer>>& answers) {
        if (answers.empty()) return std::nullopt;
        const bool chosen = answers.front().has_value();
        Answer answer = chosen ? std::move(*answers.front()) : Answer();
        answers.pop_front();
        if (!chosen) return std::nullopt;
        return answer;
    }
};
