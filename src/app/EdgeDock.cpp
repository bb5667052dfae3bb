/*
 * Lays out docked controls from a list kept in docking order, running the whole layout again on
 * each Dock call and each resize of the page.
 */
#include "EdgeDock.h"

#include <QEvent>

TEdgeDock::TEdgeDock(QWidget* page) : QObject(page), page_(page) { page->installEventFilter(this); }

void TEdgeDock::Dock(QWidget* control, Edge edge) {
    docked_.push_back({control, edge});
    Arrange();
}

std::optional<TEdgeDock::Edge> TEdgeDock::EdgeOf(const QWidget* control) const {
    for (const Docked& d : docked_) {
        if (d.control == control) return d.edge;
    }
    return std::nullopt;
}

void TEdgeDock::Arrange() {
    const int height = page_->height();
    int left = 0;
    int right = page_->width();
    // On a page 300 wide, right-docked controls 20 and then 50 wide land at x 280 and 230.
    for (const Docked& d : docked_) {
        const int width = d.control->width();
        if (d.edge == Edge::Left) {
            d.control->setGeometry(left, 0, width, height);
            left += width;
        } else {
            right -= width;
            d.control->setGeometry(right, 0, width, height);
        }
    }
}

bool TEdgeDock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_ && event->type() == QEvent::Resize) Arrange();
    // The base filter returns false, so the page still gets its resize event.
    return QObject::eventFilter(watched, event);
}
