// Every bad input of the table opened in the window with "Открыть файл" and
// then run with "Полный отчет": the error box with the message and its full
// stop, or the source and the report in their areas; the file untouched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BadInputFixture.h"
#include "Cp1251Codec.h"
#include "Error.h"
#include "NumberText.h"
#include "TextArea.h"
#include "Unit1.h"

namespace kkm::robustness {
namespace {

// Answers the open-file dialog with one path and records the boxes shown.
class AnsweringDialogs final : public TUserDialogs {
public:
    explicit AnsweringDialogs(QString path) : path_(std::move(path)) {}

    // Returns the case's path at once, so a click on the open button goes on without a user's
    // choice.
    std::optional<QString> ChooseFile(QWidget*, const QString&) override { return path_; }
    void ShowInfo(QWidget*, const QString& text, const QString&) override { infos.push_back(text); }
    void ShowError(QWidget*, const QString& text, const QString&) override { errors.push_back(text); }

    // Texts in the order shown, over both clicks of a test; the boxes' other string is dropped.
    std::vector<QString> infos;
    std::vector<QString> errors;

private:
    QString path_;
};

class WindowTest : public BadInputTest {
protected:
    // Called from the test body, not from a SetUp of its own: by then the base has made the file,
    // and a case skipped there opens no window.
    void Open() {
        // The decimal mark of these tables, whatever the machine's locale.
        QLocale::setDefault(QLocale::c());
        auto dialogs = std::make_unique<AnsweringDialogs>(path_);
        // Taken before the move, which leaves the local pointer empty. The form owns the object
        // from then on, so this pointer is used only while form_ lives.
        dialogs_ = dialogs.get();
        form_ = std::make_unique<TForm1>(std::move(dialogs));
        form_->show();
        // A known text to find again: a failed load must leave the area as it was.
        Area("RichEdit2").setPlainText(QStringLiteral("kept"));
        Click("Button2");
    }

    void Click(const char* name) {
        auto* button = form_->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
        QApplication::processEvents();
    }

    // Throws where Click asserts, because a gtest ASSERT returns without a value and this function
    // must return a reference.
    QPlainTextEdit& Area(const char* name) {
        auto* area = form_->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
        if (area == nullptr) throw std::runtime_error(name);
        return *area;
    }

    // Destroyed after TearDown, so the window still exists while the base compares the file's
    // hash.
    std::unique_ptr<TForm1> form_;
    AnsweringDialogs* dialogs_ = nullptr;
};

TEST_P(WindowTest, OpensAndReportsOrShowsTheError) {
    const Expected& expected = GetParam().Outcome;
    Open();
    EXPECT_EQ(form_->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QDir::toNativeSeparators(path_));

    // A case with only WindowLoadError set loads elsewhere but must fail here, so the window's own
    // error is looked at first.
    const std::optional<std::string>& loadError = expected.WindowLoadError ? expected.WindowLoadError : expected.LoadError;
    if (loadError) {
        // An error of the text comes with the file and its line before it.
        const QString shown = QDir::toNativeSeparators(path_);
        ASSERT_EQ(dialogs_->errors.size(), 1u);
        // The two parts are converted apart: the place holds a path in UTF-8, the message is
        // Windows-1251.
        EXPECT_EQ(dialogs_->errors[0], QString::fromStdString(LoadErrorPlace(expected, shown)) +
                                           FromCp1251(WithFullStop(WithPath(*loadError, shown))));
        EXPECT_EQ(Area("RichEdit2").toPlainText(), QStringLiteral("kept"));
        return;
    }
    // The streamed text is evaluated only when the assertion fails, so errors[0] is never read
    // from an empty list.
    ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].toStdString();
    const TextLines source = LinesOf(Area("RichEdit2"));
    EXPECT_EQ(static_cast<std::size_t>(source.Count()), expected.LineCount);
    if (expected.Lines) {
        EXPECT_EQ(source.Items(), *expected.Lines);
    }

    Click("Button3");
    const TextLines report = LinesOf(Area("RichEdit3"));
    if (expected.RunError) {
        // The load has shown no error by this point, so the single one comes from the run.
        ASSERT_EQ(dialogs_->errors.size(), 1u);
        EXPECT_EQ(dialogs_->errors[0], FromCp1251(WithFullStop(*expected.RunError)));
        EXPECT_TRUE(dialogs_->infos.empty());
        EXPECT_FALSE(form_->findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled());
        return;
    }
    ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].toStdString();
    // Comparing the whole list also proves that the load itself showed no info box.
    EXPECT_EQ(dialogs_->infos, std::vector<QString>{QStringLiteral("Отчет сформирован!")});
    if (expected.Totals) {
        EXPECT_EQ(std::pair(form_->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(),
                            form_->findChild<QLineEdit*>(QStringLiteral("Edit3"))->text()),
                  std::pair(FromCp1251(expected.Totals->first), FromCp1251(expected.Totals->second)));
    }
    // The check reports a mismatch by throwing, which becomes a test failure here.
    if (expected.CheckReport) {
        EXPECT_NO_THROW(expected.CheckReport(report.Items()));
    } else {
        EXPECT_EQ(report.Items(), expected.Report);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WindowTest, ::testing::ValuesIn(BadInputs()), CaseName);

}  // namespace
}  // namespace kkm::robustness
