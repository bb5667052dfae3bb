// Renders each page of the real window to a PNG, with a report loaded and
// worked through, for the README:
//     kkm_window_shots REPORT.txt OUTPUT-FOLDER [POINTS [ODD-REPORT.txt [YEAR-FOLDER]]]
// writes page1.png .. page4.png, page6.png (the sums page), preview.png
// (its print preview) and sums.pdf (its PDF), page5.png, the check page
// of a run over ODD-REPORT.txt, when it is given, and year-files.png and
// year-check.png, the first page with the report files of YEAR-FOLDER open
// and the check page of their run, when that is given, on a desktop whose default font has POINTS
// points (8, the face the window was laid out for, unless given) at the
// screen's font resolution (QT_FONT_DPI), and prints the window's size and
// its faces. The dialogs are answered by the program: the open-file dialog
// chooses REPORT.txt, the message boxes are skipped.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFontInfo>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "Translations.h"
#include "Unit1.h"

namespace {

class ShotDialogs final : public TUserDialogs {
public:
    ShotDialogs(QString path, QDir output) : path_(std::move(path)), output_(std::move(output)) {}
    void Choose(QString path) { path_ = std::move(path); }
    std::optional<QString> ChooseFile(QWidget*, const QString&) override { return path_; }
    std::optional<QString> ChoosePdfFile(QWidget*, const QString&) override {
        return output_.filePath(QStringLiteral("sums.pdf"));
    }
    // The real preview, pictured once it has laid its pages out, then closed.
    void PreviewPrint(QWidget* parent, const QString& title, const QPageLayout& layout,
                      const std::function<int(QPagedPaintDevice&)>& paint) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(layout);
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(title);
        dialog.resize(900, 700);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&](QPrinter* target) { paint(*target); });
        QTimer::singleShot(500, &dialog, [&] {
            const QString path = output_.filePath(QStringLiteral("preview.png"));
            if (!dialog.grab().save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                failed = true;
            }
            dialog.accept();
        });
        dialog.exec();
    }
    void ShowInfo(QWidget*, const QString&, const QString&) override {}
    void ShowError(QWidget*, const QString& text, const QString&) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        failed = true;
    }
    bool failed = false;

private:
    QString path_;
    QDir output_;
};

template <typename Widget>
Widget* Find(const QWidget& form, const char* name) {
    return form.findChild<Widget*>(QString::fromLatin1(name));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // In the desktop's language, as Project1 starts.
    kkm::InstallOwnTranslations(kkm::WindowLanguage());
    InstallQtTranslations();
    if (argc < 3 || argc > 6) {
        std::fprintf(stderr, "usage: %s REPORT.txt OUTPUT-FOLDER [POINTS [ODD-REPORT.txt [YEAR-FOLDER]]]\n",
                     argv[0]);
        return 2;
    }
    const QString report = QString::fromLocal8Bit(argv[1]);
    const QDir output(QString::fromLocal8Bit(argv[2]));
    QFont desktop = QApplication::font();
    desktop.setPointSizeF(argc >= 4 ? QString::fromLocal8Bit(argv[3]).toDouble() : 8.0);
    QApplication::setFont(desktop);

    auto dialogs = std::make_unique<ShotDialogs>(QFileInfo(report).absoluteFilePath(), output);
    ShotDialogs* answers = dialogs.get();
    TForm1 form(std::move(dialogs));
    form.show();
    QApplication::processEvents();

    auto* pages = Find<QTabWidget>(form, "PageControl1");
    const auto click = [&](const char* name) { Find<QAbstractButton>(form, name)->click(); };
    const auto shoot = [&](int page, const QString& name = {}) {
        pages->setCurrentIndex(page - 1);
        QApplication::processEvents();
        const QString path = output.filePath(name.isEmpty() ? QStringLiteral("page%1.png").arg(page) : name);
        if (!form.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            answers->failed = true;
        }
    };

    // Page 1: a period range listed by all three kinds, the file chosen.
    Find<QDateEdit>(form, "DateTimePicker2")->setDate(QDate(2009, 5, 20));
    click("CheckBox8");
    click("Button2");
    shoot(1);
    // Pages 2 and 3: the source with the finished gauge, the full report.
    click("Button3");
    shoot(2);
    shoot(3);
    // Page 4: the month summaries in two columns.
    click("Button1");
    click("Button4");
    click("Button5");
    shoot(4);
    // Page 6: the sums of the same run, a quarter chosen; its preview and PDF.
    Find<QTableView>(form, "QuarterSums")->selectRow(1);
    shoot(6);
    click("PdfButton");
    click("PrintButton");
    // Page 5: the check page of a report with odd lines.
    if (argc >= 5) {
        answers->Choose(QFileInfo(QString::fromLocal8Bit(argv[4])).absoluteFilePath());
        click("Button2");
        click("Button3");
        shoot(5);
        pages->setCurrentIndex(3);
    }
    // A year of files opened together, as "Открыть с помощью" hands the
    // folder over, and the check page of their run naming each finding's file.
    if (argc == 6) {
        form.OpenSourcesShowingErrors({QFileInfo(QString::fromLocal8Bit(argv[5])).absoluteFilePath()});
        shoot(1, QStringLiteral("year-files.png"));
        click("Button3");
        shoot(5, QStringLiteral("year-check.png"));
        pages->setCurrentIndex(3);
    }

    const auto* summary = Find<QPlainTextEdit>(form, "RichEdit4");
    const QFontInfo captions(form.font());
    const QFontInfo areas(summary->font());
    std::printf("%g dpi, desktop %g pt: window %d x %d, summary page %d px wide; captions %s %g pt (%d px), "
                "text areas %s %g pt (%d px)\n",
                form.logicalDpiY() * 1.0, desktop.pointSizeF(), form.width(), form.height(),
                pages->currentWidget()->width(), qPrintable(captions.family()), form.font().pointSizeF(),
                captions.pixelSize(), qPrintable(areas.family()), summary->font().pointSizeF(), areas.pixelSize());
    return answers->failed ? 1 : 0;
}
