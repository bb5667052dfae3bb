#include "FormFit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "EdgeDock.h"

namespace {

// The stored layout leaves wide empty borders inside the pages and group
// boxes. A control that grows may take such a border, but keeps this much of
// it (or what the stored layout left, when that is less).
constexpr int BorderKept = 8;

struct Placed {
    QWidget* control;
    QRect stored;
    QPoint pos;
    QSize size;

    int Right() const noexcept { return pos.x() + size.width(); }
    int Bottom() const noexcept { return pos.y() + size.height(); }
};

int StoredRight(const QRect& r) noexcept { return r.x() + r.width(); }
int StoredBottom(const QRect& r) noexcept { return r.y() + r.height(); }

bool Overlap(int start1, int end1, int start2, int end2) noexcept { return start1 < end2 && start2 < end1; }

// Moves controls right and down until every pair that now shares a row
// keeps the horizontal distance it had in the stored layout, and every pair
// that now shares a column keeps the vertical one. Controls only ever move
// away from the ones stored before them, so this ends.
void KeepDistances(std::vector<Placed>& items) {
    for (bool moved = true; moved;) {
        moved = false;
        for (const Placed& a : items) {
            for (Placed& b : items) {
                if (&a == &b) continue;
                if (StoredRight(a.stored) <= b.stored.x() && Overlap(a.pos.y(), a.Bottom(), b.pos.y(), b.Bottom())) {
                    const int x = a.Right() + (b.stored.x() - StoredRight(a.stored));
                    if (b.pos.x() < x) {
                        b.pos.setX(x);
                        moved = true;
                    }
                }
                if (StoredBottom(a.stored) <= b.stored.y() && Overlap(a.pos.x(), a.Right(), b.pos.x(), b.Right())) {
                    const int y = a.Bottom() + (b.stored.y() - StoredBottom(a.stored));
                    if (b.pos.y() < y) {
                        b.pos.setY(y);
                        moved = true;
                    }
                }
            }
        }
    }
}

// The width a picker needs to show the widest date of its format and
// locale whole: over every month and weekday name and the range of years.
// (The picker's own size hint measures only its first and last dates, which
// need not hold the longest month name, and leaves the editor of a picker
// with a drop-down calendar a few pixels short in some styles.)
int PickerWidth(const QDateEdit& picker) {
    const QFontMetrics metrics(picker.font());
    const QLocale locale = picker.locale();
    const QString format = picker.displayFormat();
    const auto width = [&](QDate date) { return metrics.horizontalAdvance(locale.toString(date, format)); };
    int widest = std::max(width(picker.minimumDate()), width(picker.maximumDate()));
    for (const int year : {picker.minimumDate().year(), 2008, picker.maximumDate().year()}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 22; day <= 28; ++day) widest = std::max(widest, width(QDate(year, month, day)));
        }
    }
    // The editor keeps margins of two pixels a side, and scrolls its text
    // when the cursor after the last character would leave it.
    const int editor = widest + 1 + 2 * 2;

    // The editor's field within the picker, as the picker places it.
    QRect field;
    if (picker.calendarPopup()) {
        QStyleOptionComboBox option;
        option.initFrom(&picker);
        option.editable = true;
        option.subControls = QStyle::SC_ComboBoxEditField;
        field = picker.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &picker);
    } else {
        QStyleOptionSpinBox option;
        option.initFrom(&picker);
        option.buttonSymbols = picker.buttonSymbols();
        option.frame = picker.hasFrame();
        option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp |
                             QStyle::SC_SpinBoxDown;
        field = picker.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, &picker);
    }
    return picker.width() - field.width() + editor;
}

// A rectangle scaled by its edges, so that controls that touch still touch.
QRect Scaled(const QRect& r, qreal factor) {
    const auto at = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    const int left = at(r.x());
    const int top = at(r.y());
    return {left, top, at(r.x() + r.width()) - left, at(r.y() + r.height()) - top};
}

QSize Scaled(QSize size, qreal factor) { return Scaled(QRect(QPoint(0, 0), size), factor).size(); }

void StoreChildren(const QWidget& container, QHash<QWidget*, QRect>& stored) {
    for (QWidget* child : container.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        stored.insert(child, child->geometry());
        if (qobject_cast<QGroupBox*>(child) != nullptr) StoreChildren(*child, stored);
    }
}

}  // namespace

namespace kkm {

qreal FaceScale(const QFont& face, qreal dpi, const QFont& designed) {
    constexpr qreal DesignDpi = 96;
    if (face.pointSizeF() <= 0 || designed.pointSizeF() <= 0) return 1;
    return std::max<qreal>(1, face.pointSizeF() * dpi / (designed.pointSizeF() * DesignDpi));
}

qreal ScaleThatFits(qreal wanted, QSize client, QSize frame, QSize available) {
    if (client.isEmpty()) return 1;
    const qreal across = static_cast<qreal>(available.width() - frame.width()) / client.width();
    const qreal down = static_cast<qreal>(available.height() - frame.height()) / client.height();
    return std::max<qreal>(1, std::min({wanted, across, down}));
}

QRect PlaceOnScreen(const QRect& frame, const QRect& available) {
    if (available.isEmpty() || available.contains(frame)) return frame;
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.x(), available.x() + available.width() - size.width());
    const int y = std::clamp(frame.y(), available.y(), available.y() + available.height() - size.height());
    return {QPoint(x, y), size};
}

}  // namespace kkm

TFormFit::TFormFit(QWidget& form, QTabWidget& pages, QSize designPage)
    : QObject(&form), form_(form), pages_(pages), designClient_(form.size()), designPage_(designPage) {
    for (int i = 0; i < pages.count(); ++i) StoreChildren(*pages.widget(i), design_);
    stored_ = design_;
    form.installEventFilter(this);
}

void TFormFit::Scale(qreal factor) {
    factor_ = factor;
    for (auto it = design_.constBegin(); it != design_.constEnd(); ++it) {
        const QRect scaled = Scaled(it.value(), factor);
        stored_.insert(it.key(), scaled);
        it.key()->setGeometry(scaled);
    }
    form_.resize(Scaled(designClient_, factor));
}

void TFormFit::Fit() {
    form_.ensurePolished();
    const QSize page = Scaled(designPage_, factor_);
    QSize needed = page;
    for (int i = 0; i < pages_.count(); ++i) needed = needed.expandedTo(FitChildren(*pages_.widget(i), page));
    neededPage_ = needed;
    if (form_.isVisible()) GrowWindow();
}

QSize TFormFit::NeededSize(QWidget& control) {
    const QSize stored = stored_.value(&control).size();
    if (auto* box = qobject_cast<QGroupBox*>(&control)) {
        return FitChildren(*box, stored).expandedTo(box->minimumSizeHint());
    }
    // Labels size themselves to their captions.
    if (qobject_cast<QLabel*>(&control) != nullptr) return control.sizeHint();
    if (auto* picker = qobject_cast<QDateEdit*>(&control)) {
        return stored.expandedTo(picker->sizeHint()).expandedTo(QSize(PickerWidth(*picker), 0));
    }
    if (qobject_cast<QPushButton*>(&control) != nullptr) {
        // A button's size hint leaves its caption a couple of pixels from
        // the frame; half a character more a side keeps it off the edge.
        return stored.expandedTo(control.sizeHint() + QSize(control.fontMetrics().averageCharWidth(), 0));
    }
    if (qobject_cast<QAbstractButton*>(&control) != nullptr || qobject_cast<QLineEdit*>(&control) != nullptr ||
        qobject_cast<QAbstractSpinBox*>(&control) != nullptr) {
        return stored.expandedTo(control.sizeHint());
    }
    // Text areas and the gauge have no text to fit: their stored size.
    return stored;
}

QSize TFormFit::FitChildren(QWidget& container, QSize designSize) {
    const auto* dock = container.findChild<TEdgeDock*>(QString(), Qt::FindDirectChildrenOnly);
    int rightDocked = 0;  // the docked areas along the right edge, side by side
    std::vector<Placed> items;
    for (QWidget* child : container.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const auto stored = stored_.constFind(child);
        if (stored == stored_.constEnd()) continue;
        if (const auto edge = dock != nullptr ? dock->EdgeOf(child) : std::nullopt) {
            if (*edge == TEdgeDock::Edge::Right) rightDocked += stored->width();
            continue;
        }
        items.push_back({child, *stored, stored->topLeft(), NeededSize(*child)});
    }
    if (items.empty()) return designSize;

    // Children start inside the container's frame and below its title.
    const QMargins frame = container.contentsMargins();
    int left = INT_MAX;
    int top = INT_MAX;
    for (const Placed& item : items) {
        left = std::min(left, item.stored.x());
        top = std::min(top, item.stored.y());
    }
    const QPoint shift(std::max(0, frame.left() - left), std::max(0, frame.top() - top));
    for (Placed& item : items) item.pos += shift;

    KeepDistances(items);

    const int freeWidth = designSize.width() - rightDocked;
    const int borderKept = static_cast<int>(std::lround(BorderKept * factor_));
    QSize needed = designSize;
    for (const Placed& item : items) {
        item.control->setGeometry(QRect(item.pos, item.size));
        if (item.control->isHidden()) continue;  // never shown: it may lie beyond the edge
        const int right = std::max(std::min(freeWidth - StoredRight(item.stored), borderKept), frame.right());
        const int bottom =
            std::max(std::min(designSize.height() - StoredBottom(item.stored), borderKept), frame.bottom());
        needed = needed.expandedTo(QSize(item.Right() + right + rightDocked, item.Bottom() + bottom));
    }
    return needed;
}

void TFormFit::GrowWindow() {
    const QWidget* page = pages_.currentWidget();
    if (page == nullptr) return;
    const QSize lack = (neededPage_ - page->size()).expandedTo(QSize(0, 0));
    if (lack.width() > 0 || lack.height() > 0) form_.resize(form_.size() + lack);
}

void TFormFit::KeepOnScreen() {
    const QScreen* screen = QGuiApplication::screenAt(form_.pos());
    if (screen == nullptr) screen = form_.screen();
    if (screen == nullptr) return;
    const QRect frame = form_.frameGeometry();
    const QRect placed = kkm::PlaceOnScreen(frame, screen->availableGeometry());
    if (placed == frame) return;
    form_.resize(form_.size() - (frame.size() - placed.size()));
    form_.move(placed.topLeft());  // a window's position is its frame's
}

bool TFormFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_) {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            GrowWindow();
            KeepOnScreen();
        } else if (event->type() == QEvent::LocaleChange) {
            // The window takes the new date format as it handles the event;
            // the fit comes after it.
            QMetaObject::invokeMethod(this, &TFormFit::Fit, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
