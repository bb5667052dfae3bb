// Answers the window's dialogs without showing them, and records them.
#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "UserDialogs.h"

struct ShownBox {
    QString text;
    QString caption;
};

class FakeDialogs final : public TUserDialogs {
public:
    // The answers of the open-file dialog, first to last; nothing = cancel.
    std::deque<std::optional<QString>> fileAnswers;
    // The file name each open-file dialog started with.
    std::vector<QString> fileDialogStarts;
    // The answers of the save dialog, first to last; nothing = cancel.
    std::deque<std::optional<QString>> saveAnswers;
    // The file name each save dialog started with.
    std::vector<QString> saveDialogStarts;
    std::vector<ShownBox> infos;
    std::vector<ShownBox> errors;

    std::optional<QString> ChooseFile(QWidget*, const QString& fileName) override {
        fileDialogStarts.push_back(fileName);
        if (fileAnswers.empty()) return std::nullopt;
        std::optional<QString> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    std::optional<QString> ChooseSaveFile(QWidget*, const QString& fileName) override {
        saveDialogStarts.push_back(fileName);
        if (saveAnswers.empty()) return std::nullopt;
        std::optional<QString> answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    void ShowInfo(QWidget*, const QString& text, const QString& caption) override {
        infos.push_back({text, caption});
    }
    void ShowError(QWidget*, const QString& text, const QString& caption) override {
        errors.push_back({text, caption});
    }
};
