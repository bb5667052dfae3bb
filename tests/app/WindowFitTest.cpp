// The window under other locales, default font sizes, font resolutions,
// scale factors and screens: the form grows as a whole with the face, every
// control shows its whole text and no two overlap, the text areas line
// their columns up, and the window lies on its screen. Nothing here
// depends on which fonts are installed: faces are judged by what they
// measure.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "Faces.h"
#include "FakeDialogs.h"
#include "Cp1251Codec.h"
#include "FormFit.h"
#include "Gauge.h"
#include "TestText.h"
#include "Unit1.h"
#include "ui_Unit1.h"
#include "UnderWine.h"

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

// Text areas and lists scroll what they hold; the gauge draws its own.
bool HasText(const QWidget* control) {
    return qobject_cast<const QPlainTextEdit*>(control) == nullptr && qobject_cast<const TGauge*>(control) == nullptr &&
           qobject_cast<const QAbstractItemView*>(control) == nullptr;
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

// The characters that the reports write: figures and their marks, the
// Russian words of the summaries and the dates, and the Latin letters of
// the register's own lines.
const QString& ReportCharacters() {
    static const QString characters = QStringLiteral(
        "0123456789 .,:;-=/()%'\"+*"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    return characters;
}

// The text areas have a face in which every character of the reports has
// one advance, the other controls the window's; a row of 85 characters fits
// RichEdit4 without wrapping, and every column of every row stands at the
// same place.
void ExpectFixedPitchAreas(TForm1& form) {
    for (const char* name : {"RichEdit1", "RichEdit2", "RichEdit3", "RichEdit4", "RichEdit5"}) {
        SCOPED_TRACE(name);
        const QFontMetricsF metrics(Control(form, name).font());
        const qreal advance = metrics.horizontalAdvance(u'0');
        EXPECT_GT(advance, 0);
        for (const QChar c : ReportCharacters()) {
            EXPECT_EQ(metrics.horizontalAdvance(c), advance) << QString(c).toStdString();
        }
        EXPECT_EQ(Control(form, name).font(), Control(form, "RichEdit4").font());
    }
    for (const char* name : {"Label1", "DateTimePicker1", "CheckBox5", "Button2", "Edit1", "Button1", "Button5"}) {
        EXPECT_EQ(Control(form, name).font(), form.font()) << name;
    }
    // The report text is as large as the captions beside it, or less than
    // a point smaller where a larger face would not fit a row.
    const QFont report = Control(form, "RichEdit4").font();
    EXPECT_LE(report.pointSizeF(), form.font().pointSizeF());
    EXPECT_GE(report.pointSizeF(), form.font().pointSizeF() - 1);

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

// A stored rectangle at a scale, by its edges.
QRect Scaled(const QRect& r, double scale) {
    const auto at = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return QRect(QPoint(at(r.left()), at(r.top())), QPoint(at(r.x() + r.width()) - 1, at(r.y() + r.height()) - 1));
}

// The window's stored client and outer sizes.
constexpr QSize StoredClient(676, 449);
constexpr QSize StoredOuter(684, 476);

// The scale the window takes on its screen: the ratio of the face's height
// to the design's (8 points at 96 dots per inch), as far as the screen has
// room for the window so scaled, and never below 1.
double ExpectedScale(const QWidget& form, qreal desktopPointSize) {
    const QScreen& screen = *form.screen();
    const double face = std::max(8.0, desktopPointSize) * screen.logicalDotsPerInchY() / (8.0 * 96.0);
    const QSize frame = StoredOuter - StoredClient;
    const QSize room = screen.availableSize() - frame;
    const double fits = std::min(static_cast<double>(room.width()) / StoredClient.width(),
                                 static_cast<double>(room.height()) / StoredClient.height());
    return std::max(1.0, std::min(face, fits));
}

// Controls start from their stored place and size at the window's scale:
// they never move up or left of it nor shrink below it (labels take the
// size of their caption), and a control that grew grew just enough for its
// text. The text areas and the gauge have the stored widths, scaled.
void ExpectGrownFromTheStoredLayout(const QWidget& page, const std::map<QString, QRect>& stored, double scale) {
    for (const QWidget* control : page.findChildren<QWidget*>()) {
        const auto found = stored.find(control->objectName());
        if (found == stored.end()) continue;
        SCOPED_TRACE(Name(control));
        const QRect was = Scaled(found->second, scale);
        if (!HasText(control)) {
            EXPECT_EQ(control->width(), was.width());
            continue;
        }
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

// The window lies wholly on its screen's free area, at its stored place
// where it fits there.
void ExpectOnScreen(const QWidget& form) {
    const QRect available = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    EXPECT_TRUE(available.contains(frame)) << testing::PrintToString(frame);
    const QRect atStoredPlace(QPoint(155, 125), frame.size());
    if (available.contains(atStoredPlace)) {
        EXPECT_EQ(form.pos(), QPoint(155, 125));
    }
}

struct Setting {
    const char* locale;
    qreal pointSize;
};

TEST(WindowFit, EveryTextFitsUnderEachLocaleAndFontSize) {
    KKM_SKIP_UNDER_WINE("the faces and metrics of a Windows desktop are not Wine's");
    const std::map<QString, QRect> stored = StoredGeometry();
    const qreal scaleFactor =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
    for (const char* locale : {"C", "en_US", "de_DE", "ru_RU"}) {
        for (const qreal size : {8.0, 10.0, 12.0}) {
            SCOPED_TRACE(std::string(locale) + " at " + std::to_string(static_cast<int>(size)) + " points");
            const Desktop desktop(QLocale(QString::fromLatin1(locale)), size);
            const std::unique_ptr<TForm1> form = ShownWindow();
            EXPECT_DOUBLE_EQ(form->devicePixelRatioF(), scaleFactor);

            // The form and its face grow together; the face is the
            // desktop's unless the screen lacks room for the form at it.
            const double scale = ExpectedScale(*form, size);
            const double faceScale = size * form->screen()->logicalDotsPerInchY() / (8.0 * 96.0);
            EXPECT_NEAR(form->font().pointSizeF(), size * std::min(1.0, scale / faceScale), 1e-9);
            EXPECT_EQ(Control(*form, "RichEdit4").width(), Scaled(stored.at("RichEdit4"), scale).width());
            if (scale == 1.0) {
                EXPECT_EQ(form->size(), StoredClient);
            }
            EXPECT_GE(form->width(), Scaled(QRect(QPoint(0, 0), StoredClient), scale).width());
            EXPECT_GE(form->height(), Scaled(QRect(QPoint(0, 0), StoredClient), scale).height());
            ExpectOnScreen(*form);

            for (int page = 0; page < Pages(*form).count(); ++page) {
                ShowPage(*form, page);
                SCOPED_TRACE(Name(Pages(*form).widget(page)));
                ExpectFit(*Pages(*form).widget(page));
                ExpectGrownFromTheStoredLayout(*Pages(*form).widget(page), stored, scale);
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
            ASSERT_EQ(placed.size(), 23u);  // all but the areas and the gauge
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
    KKM_SKIP_UNDER_WINE("the faces and metrics of a Windows desktop are not Wine's");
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
    // Grown where the new dates need it (whether they do depends on the
    // face), and never shrunk below the stored size.
    EXPECT_GE(start.width(), startBefore.width());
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

// The worked example's month summaries laid out by "Еще" on a desktop of
// any font size and resolution: the summary page has grown with the form,
// and each row of the two columns stands on one line of RichEdit4, its
// returns ending at the same place as every other row's.
TEST(WindowFit, TheTwoColumnsLineUpOneRowEach) {
    KKM_SKIP_UNDER_WINE("the faces and metrics of a Windows desktop are not Wine's");
    for (const qreal size : {8.0, 12.0}) {
        SCOPED_TRACE(size);
        const Desktop desktop(QLocale(QLocale::Russian, QLocale::Russia), size);
        const std::unique_ptr<TForm1> form = ShownWindow();
        const double scale = ExpectedScale(*form, size);
        ShowPage(*form, 3);
        EXPECT_GE(Pages(*form).currentWidget()->width(), std::floor(668 * scale));

        QStringList brief;
        for (const std::string& line : kkm::test::worked::Expected("brief")) brief << kkm::FromCp1251(line);
        Control<QPlainTextEdit>(*form, "RichEdit3").setPlainText(brief.join(u'\n'));
        Control<QPushButton>(*form, "Button4").click();
        Control<QPushButton>(*form, "Button5").click();
        QApplication::processEvents();

        auto& area = Control<QPlainTextEdit>(*form, "RichEdit4");
        ASSERT_EQ(area.document()->blockCount(), 2);  // two months
        std::vector<qreal> ends;
        for (QTextBlock block = area.document()->firstBlock(); block.isValid(); block = block.next()) {
            SCOPED_TRACE(block.text().toStdString());
            ASSERT_EQ(block.text().size(), 85);
            ASSERT_EQ(block.layout()->lineCount(), 1);
            ends.push_back(block.layout()->lineAt(0).cursorToX(85));
        }
        EXPECT_EQ(ends.front(), ends.back());
        EXPECT_LE(ends.front(), kkm::RowWidth(area));
    }
}

// A window stays where it is while it lies on the screen's free area, and
// otherwise moves (and shrinks where it is larger) just enough to lie on it.
TEST(WindowPlace, OnTheScreensFreeArea) {
    const QRect available(0, 0, 800, 570);  // a task bar below
    const struct {
        QRect frame;
        QRect placed;
    } cases[] = {
        {{155, 125, 684, 476}, {116, 94, 684, 476}},     // off the right and the bottom edge
        {{50, 40, 684, 476}, {50, 40, 684, 476}},        // on the screen: stays
        {{0, 0, 800, 570}, {0, 0, 800, 570}},            // exactly the free area
        {{-30, -10, 684, 476}, {0, 0, 684, 476}},        // off the left and the top edge
        {{155, 125, 1022, 702}, {0, 0, 800, 570}},       // larger than the screen: shrunk
        {{155, 125, 700, 900}, {100, 0, 700, 570}},      // too tall only
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kkm::PlaceOnScreen(c.frame, available), c.placed) << testing::PrintToString(c.frame);
    }
    // On a second screen to the right, with its own origin.
    EXPECT_EQ(kkm::PlaceOnScreen({1900, 125, 684, 476}, {1920, 0, 1280, 1024}), QRect(1920, 125, 684, 476));
}

// The face scales the form by the ratio of its height to the design's, as
// far as the screen has room for the window so scaled.
TEST(WindowPlace, TheLargestScaleThatFits) {
    QFont designed;
    designed.setPointSizeF(8);
    const auto face = [](qreal points) {
        QFont f;
        f.setPointSizeF(points);
        return f;
    };
    EXPECT_DOUBLE_EQ(kkm::FaceScale(face(8), 96, designed), 1.0);
    EXPECT_DOUBLE_EQ(kkm::FaceScale(face(8), 120, designed), 1.25);
    EXPECT_DOUBLE_EQ(kkm::FaceScale(face(8), 144, designed), 1.5);
    EXPECT_DOUBLE_EQ(kkm::FaceScale(face(10), 96, designed), 1.25);
    EXPECT_DOUBLE_EQ(kkm::FaceScale(face(12), 144, designed), 2.25);
    EXPECT_DOUBLE_EQ(kkm::FaceScale(face(7), 96, designed), 1.0);  // never below the design

    const QSize client(676, 449);
    const QSize frame(8, 27);
    EXPECT_DOUBLE_EQ(kkm::ScaleThatFits(1.5, client, frame, {1920, 1080}), 1.5);
    // 1024 x 768: 1.5 fits across (1022) and down (700.5).
    EXPECT_DOUBLE_EQ(kkm::ScaleThatFits(1.5, client, frame, {1024, 768}), 1.5);
    EXPECT_DOUBLE_EQ(kkm::ScaleThatFits(2.25, client, frame, {1024, 768}), 1016.0 / 676);
    EXPECT_DOUBLE_EQ(kkm::ScaleThatFits(2.25, client, frame, {1920, 700}), 673.0 / 449);
    // A screen smaller than the stored window keeps the stored layout.
    EXPECT_DOUBLE_EQ(kkm::ScaleThatFits(1.5, client, frame, {640, 480}), 1.0);
    EXPECT_DOUBLE_EQ(kkm::ScaleThatFits(1.0, client, frame, {1920, 1080}), 1.0);
}

}  // namespace
