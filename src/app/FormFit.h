// Sizes and places the controls of the window so that every text fits.
#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QRect>
#include <QSize>

class QTabWidget;
class QWidget;

namespace kkm {

// How much larger than the face the form was laid out for (`designed`, at
// 96 dots per inch) the face in use is at `dpi` logical dots per inch: the
// ratio of their heights in pixels, never below 1.
qreal FaceScale(const QFont& face, qreal dpi, const QFont& designed);

// The largest scale up to `wanted` at which the window, `client` at the
// stored size plus a frame of `frame` (title bar and borders, unscaled),
// fits `available`; never below 1, so that a screen too small for the
// stored size keeps the stored layout.
qreal ScaleThatFits(qreal wanted, QSize client, QSize frame, QSize available);

// Where a window whose frame is `frame` goes on a screen whose free area is
// `available`: where it is when it lies wholly on it, otherwise moved (and,
// when it is larger than the area, shrunk) just enough to lie on it.
QRect PlaceOnScreen(const QRect& frame, const QRect& available);

}  // namespace kkm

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
// The stored layout is the design for the form's 8-point face at 96 dots
// per inch. For a larger face the whole form is scaled first (Scale): every
// stored position and size, the window's and the pages' included, is
// multiplied by one factor, and the fit then starts from the scaled layout.
// When the window is shown it is kept on its screen's free area.
//
// Controls keep the fitted places when the window is resized. The locale
// may change the date format, so a locale change fits the window again,
// from the stored layout, once the window has taken the new format.
class TFormFit : public QObject {
    Q_OBJECT

public:
    // Takes the stored geometry of every control on the pages, so it must
    // be created before anything moves one, and the window's stored size.
    // `designPage` is the size of the pages at the stored window size.
    // Owned by the form.
    TFormFit(QWidget& form, QTabWidget& pages, QSize designPage);

    // Multiplies the stored geometry of the window, its pages and every
    // control on them by `factor` (1 is the stored layout), and puts each
    // control at its scaled place. Fit afterwards.
    void Scale(qreal factor);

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
    void KeepOnScreen();

    QWidget& form_;
    QTabWidget& pages_;
    QSize designClient_;
    QSize designPage_;
    qreal factor_ = 1;
    QHash<QWidget*, QRect> design_;  // as stored
    QHash<QWidget*, QRect> stored_;  // as stored, scaled
    QSize neededPage_;
};
