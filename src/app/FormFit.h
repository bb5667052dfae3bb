// Sizes and places the controls of the window so that every text fits.
#pragma once

#include <QHash>
#include <QObject>
#include <QRect>
#include <QSize>

class QTabWidget;
class QWidget;

// The stored positions and sizes of the controls are the layout for the
// narrow 8-point face. Where the face in use, the locale's date format or
// the style need more room, a control grows just enough for its text, and
// the controls beyond it (to its right in its row, below it in its column)
// move on by as much, so that every stored distance between neighbours
// stays. A group box grows around its boxes and below its title; a page
// grows around its controls, though the wide empty borders of the stored
// layout take a growth up to a small margin first; the window grows by what
// its pages then lack. Areas docked to a page's edge keep their widths and
// are left to the docking. Nothing shrinks below its stored size, except
// labels, which take the size of their caption.
//
// Controls keep the fitted places when the window is resized. The locale
// may change the date format, so a locale change fits the window again,
// from the stored layout, once the window has taken the new format.
class TFormFit : public QObject {
    Q_OBJECT

public:
    // Takes the stored geometry of every control on the pages, so it must
    // be created before anything moves one. `designPage` is the size of the
    // pages at the stored window size. Owned by the form.
    TFormFit(QWidget& form, QTabWidget& pages, QSize designPage);

    // Fits the controls to their present texts and faces, and grows the
    // window when it is shown (or already on screen) and its pages lack room.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays out the children of one page or group box; returns the size
    // the container needs.
    QSize FitChildren(QWidget& container, QSize designSize);
    QSize NeededSize(QWidget& control);
    void GrowWindow();

    QWidget& form_;
    QTabWidget& pages_;
    QSize designPage_;
    QHash<const QWidget*, QRect> stored_;
    QSize neededPage_;
};
