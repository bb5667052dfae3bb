// The window under other locales, default font sizes and scale factors:
// every control shows its whole text and no two overlap, the text areas
// line their columns up, and the stored layout stays where it has room.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <map>
#include <memory>
#include <vector>

#include "FakeDialogs.h"
#include "Gauge.h"
#include "Unit1.h"
#include "ui_Unit1.h"

namespace {

// The desktop for one window: the default locale and the size of the
// default font, both put back afterwards.
class Desktop {
public:
    Desktop(const QLocale& locale, qreal pointSize) {
        QLocale::setDefault(locale);
        QFont font = font_;
        font.setPointSizeF(pointSize);
        QApplication::setFont(font);
    }
    ~Desktop() {
        QApplication::setFont(font_);
        QLocale::setDefault(locale_);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

private:
    QFont font_ = QApplication::font();
    QLocale locale_;
};

std::unique_ptr<TForm1> ShownWindow() {
    auto form = std::make_unique<TForm1>(std::make_unique<FakeDialogs>());
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
}

QTabWidget& Pages(const TForm1& form) { return *form.findChild<QTabWidget*>(QStringLiteral("PageControl1")); }

template <typename Widget = QWidget>
Widget& Control(const QWidget& form, const char* name) {
    auto* control = form.findChild<Widget*>(QString::fromLatin1(name));
    if (control == nullptr) throw std::runtime_error(name);
    return *control;
}

void ShowPage(TForm1& form, int page) {
    Pages(form).setCurrentIndex(page);
    QApplication::processEvents();
}

std::string Name(const QWidget* control) { return control->objectName().toStdString(); }

bool HasText(const QWidget* control) {
    return qobject_cast<const QPlainTextEdit*>(control) == nullptr && qobject_cast<const TGauge*>(control) == nullptr;
}

// The size a control needs for its text: its size hint (a group box's
// minimum), and for a push button half a character more on either side,
// so that the caption does not run up to the frame.
QSize RoomForText(const QWidget* control) {
    if (qobject_cast<const QGroupBox*>(control) != nullptr) return control->minimumSizeHint();
    if (qobject_cast<const QPushButton*>(control) != nullptr) {
        return control->sizeHint() + QSize(control->fontMetrics().averageCharWidth(), 0);
    }
    return control->sizeHint();
}

// Every control shown in a page or group box lies inside it (a group box's
// title and frame aside), is large enough for its text, and overlaps no
// other control there.
void ExpectFit(const QWidget& container) {
    const bool group = qobject_cast<const QGroupBox*>(&container) != nullptr;
    const QRect room = group ? container.contentsRect() : container.rect();
    std::vector<const QWidget*> shown;
    for (const QWidget* control : container.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control->isVisibleTo(&container)) shown.push_back(control);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QWidget* control = shown[i];
        SCOPED_TRACE(Name(control));
        EXPECT_TRUE(room.contains(control->geometry()))
            << "outside " << Name(&container) << ": " << testing::PrintToString(control->geometry());
        if (HasText(control)) {
            const QSize hint = RoomForText(control);
            EXPECT_LE(hint.width(), control->width());
            EXPECT_LE(hint.height(), control->height());
        }
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(control->geometry().intersects(shown[j]->geometry())) << "overlaps " << Name(shown[j]);
        }
        if (qobject_cast<const QGroupBox*>(control) != nullptr) ExpectFit(*control);
    }
}

// The picker shows the date of every month whole: with the cursor after
// its last character, the editor has not scrolled the text by a pixel.
void ExpectWholeDates(QDateEdit& picker) {
    auto* editor = picker.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    const auto cursorX = [editor] { return editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); };
    for (int month = 1; month <= 12; ++month) {
        picker.setDate(QDate(2008, month, 28));
        editor->home(false);
        editor->grab();  // paints, which places the text for the cursor
        const int start = cursorX();
        editor->end(false);
        editor->grab();
        editor->home(false);  // where the text starts now, without a new paint
        EXPECT_EQ(cursorX(), start) << Name(&picker) << " scrolls " << editor->text().toStdString();
    }
    picker.setDate(QDate(2008, 3, 13));
}

// Two-column rows of 85 characters, as "Еще" makes them.
QStringList SummaryRows() {
    const auto row = [](const QString& left, const QString& right) {
        return left + QString(85 - left.size() - right.size(), u' ') + right;
    };
    return {row(QStringLiteral("Январь 2008 продажи:  2734.50"), QStringLiteral("Январь 2008 возврат продаж: 100.00")),
            row(QStringLiteral("Февраль 2008 продаж: 2000.25"), QStringLiteral("Февраль 2008 возврат продаж: 0.00")),
            QString(85, u'Ш'), QString(85, u'W')};
}

// The text areas have a fixed-pitch face, the other controls the window's;
// a row of 85 characters fits RichEdit4 without wrapping, and every column
// of every row stands at the same place.
void ExpectFixedPitchAreas(TForm1& form) {
    for (const char* name : {"RichEdit1", "RichEdit2", "RichEdit3", "RichEdit4", "RichEdit5"}) {
        EXPECT_TRUE(QFontInfo(Control(form, name).font()).fixedPitch()) << name;
    }
    for (const char* name : {"Label1", "DateTimePicker1", "CheckBox5", "Button2", "Edit1", "Button1", "Button5"}) {
        EXPECT_EQ(Control(form, name).font(), form.font()) << name;
        EXPECT_FALSE(QFontInfo(Control(form, name).font()).fixedPitch()) << name;
    }

    auto& area = Control<QPlainTextEdit>(form, "RichEdit4");
    ShowPage(form, 3);
    const QStringList rows = SummaryRows();
    area.setPlainText(rows.join(u'\n'));
    QApplication::processEvents();
    const QTextLayout* first = area.document()->firstBlock().layout();
    for (QTextBlock block = area.document()->firstBlock(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        const QTextLayout* layout = block.layout();
        ASSERT_EQ(layout->lineCount(), 1);
        for (int column = 0; column <= 85; ++column) {
            ASSERT_EQ(layout->lineAt(0).cursorToX(column), first->lineAt(0).cursorToX(column)) << column;
        }
    }
}

// The stored geometry of every control, straight from the form.
std::map<QString, QRect> StoredGeometry() {
    Ui::TForm1 ui;
    QWidget stored;
    ui.setupUi(&stored);
    std::map<QString, QRect> geometry;
    for (const QWidget* control : stored.findChildren<QWidget*>()) {
        // Qt's own parts of a control are named "qt_...".
        const QString name = control->objectName();
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_"))) geometry[name] = control->geometry();
    }
    return geometry;
}

// Controls start from their stored place and size: they never move up or
// left of it nor shrink below it (labels take the size of their caption),
// and a control that grew grew just enough for its text.
void ExpectGrownFromTheStoredLayout(const QWidget& page, const std::map<QString, QRect>& stored) {
    for (const QWidget* control : page.findChildren<QWidget*>()) {
        const auto found = stored.find(control->objectName());
        if (found == stored.end() || !HasText(control)) continue;
        SCOPED_TRACE(Name(control));
        const QRect& was = found->second;
        EXPECT_GE(control->x(), was.x());
        EXPECT_GE(control->y(), was.y());
        if (qobject_cast<const QLabel*>(control) != nullptr) continue;
        EXPECT_GE(control->width(), was.width());
        EXPECT_GE(control->height(), was.height());
        const bool measuredOtherwise =
            qobject_cast<const QGroupBox*>(control) != nullptr || qobject_cast<const QDateEdit*>(control) != nullptr;
        if (measuredOtherwise) continue;
        if (control->width() > was.width()) {
            EXPECT_EQ(control->width(), RoomForText(control).width());
        }
        if (control->height() > was.height()) {
            EXPECT_EQ(control->height(), RoomForText(control).height());
        }
    }
}

struct Setting {
    const char* locale;
    qreal pointSize;
};

TEST(WindowFit, EveryTextFitsUnderEachLocaleAndFontSize) {
    const std::map<QString, QRect> stored = StoredGeometry();
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
    for (const char* locale : {"C", "en_US", "de_DE", "ru_RU"}) {
        for (const qreal size : {8.0, 10.0, 12.0}) {
            SCOPED_TRACE(std::string(locale) + " at " + std::to_string(static_cast<int>(size)) + " points");
            const Desktop desktop(QLocale(QString::fromLatin1(locale)), size);
            const std::unique_ptr<TForm1> form = ShownWindow();
            EXPECT_DOUBLE_EQ(form->devicePixelRatioF(), scale);
            EXPECT_DOUBLE_EQ(form->font().pointSizeF(), size);
            // The stored window size holds while the pages have room.
            if (size == 8.0) {
                EXPECT_EQ(form->size(), QSize(676, 449));
            }
            EXPECT_GE(form->width(), 676);
            EXPECT_GE(form->height(), 449);

            for (int page = 0; page < Pages(*form).count(); ++page) {
                ShowPage(*form, page);
                SCOPED_TRACE(Name(Pages(*form).widget(page)));
                ExpectFit(*Pages(*form).widget(page));
                ExpectGrownFromTheStoredLayout(*Pages(*form).widget(page), stored);
            }
            ShowPage(*form, 0);
            ExpectWholeDates(Control<QDateEdit>(*form, "DateTimePicker1"));
            ExpectWholeDates(Control<QDateEdit>(*form, "DateTimePicker2"));
            ExpectFixedPitchAreas(*form);

            // A larger window leaves every control where the fit put it.
            std::vector<std::pair<const QWidget*, QRect>> placed;
            for (int page = 0; page < Pages(*form).count(); ++page) {
                for (const QWidget* control : Pages(*form).widget(page)->findChildren<QWidget*>()) {
                    if (stored.count(control->objectName()) != 0 && HasText(control)) {
                        placed.emplace_back(control, control->geometry());
                    }
                }
            }
            ASSERT_EQ(placed.size(), 22u);  // all but the areas and the gauge
            form->resize(form->size() + QSize(120, 60));
            for (int page = 0; page < Pages(*form).count(); ++page) {
                ShowPage(*form, page);
                ExpectFit(*Pages(*form).widget(page));
            }
            for (const auto& [control, geometry] : placed) EXPECT_EQ(control->geometry(), geometry) << Name(control);
        }
    }
}

TEST(WindowFit, FitsTheDatesAgainWhenTheLocaleChanges) {
    const Desktop desktop(QLocale(QLocale::Russian, QLocale::Russia), 8);
    const std::unique_ptr<TForm1> form = ShownWindow();
    auto& start = Control<QDateEdit>(*form, "DateTimePicker1");
    auto& end = Control<QDateEdit>(*form, "DateTimePicker2");
    const QRect startBefore = start.geometry();
    const QRect endBefore = end.geometry();
    ShowPage(*form, 0);

    QEvent change(QEvent::LocaleChange);
    QLocale::setDefault(QLocale::c());
    QApplication::sendEvent(form.get(), &change);
    QApplication::processEvents();
    EXPECT_EQ(start.text(), QStringLiteral("13 Mar 2008"));
    EXPECT_GT(start.width(), startBefore.width());
    ExpectWholeDates(start);
    ExpectWholeDates(end);
    ExpectFit(*Pages(*form).widget(0));

    // Back to the first locale, back to the first fit.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication::sendEvent(form.get(), &change);
    QApplication::processEvents();
    EXPECT_EQ(start.text(), QStringLiteral("13.03.2008"));
    EXPECT_EQ(start.geometry(), startBefore);
    EXPECT_EQ(end.geometry(), endBefore);
}

}  // namespace
