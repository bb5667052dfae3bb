// Keeps controls docked to the left or right edge of their page.
#pragma once

#include <QObject>
#include <QWidget>
#include <optional>
#include <vector>

// Watches a page's size. Every docked control keeps its width, takes the
// page's full height and stays on its edge; controls docked later to the
// same edge line up inwards beside the earlier ones (so a gauge docked to
// the right after a text area stands directly left of it). Controls that
// are not docked keep their place.
class TEdgeDock : public QObject {
    Q_OBJECT

public:
    enum class Edge { Left, Right };

    // Watches `page`, and is owned by it.
    explicit TEdgeDock(QWidget* page);

    void Dock(QWidget* control, Edge edge);

    // The edge the control is docked to, or nothing when it is not docked.
    std::optional<Edge> EdgeOf(const QWidget* control) const;

    // Places the docked controls for the page's present size.
    void Arrange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Docked {
        QWidget* control;
        Edge edge;
    };

    QWidget* page_;
    std::vector<Docked> docked_;
};
