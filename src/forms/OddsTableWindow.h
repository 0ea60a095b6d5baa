#pragma once

#include "trainer/HandKind.h"

#include <QPoint>
#include <QWidget>

class QHelpEvent;

namespace tarvik {

class PictureView;

// "Preflop Odds Table": the group of every starting hand as one picture, a
// reference to keep open beside the drill. Not modal; closing only hides it,
// and it comes back where it was left. Dragging the picture moves the window.
class OddsTableWindow : public QWidget {
    Q_OBJECT

public:
    explicit OddsTableWindow(QWidget *parent = nullptr);

    // "Odds Table": shows the window and brings it to the front; while it is
    // open only the latter.
    void showTable();

    // Handlers, public so a caller can run them as the window system would.
    void fitToPicture();

    // The picture; its objectName is its name in the window's design.
    struct Controls {
        PictureView *picture = nullptr; // Image1
    };
    const Controls &Ui() const { return m_ui; }

    // "AKs, group 1", "72o, no group".
    static QString CellHeading(HandKind kind);
    // A cell's tooltip: its heading, then the kind's equity against random
    // hands.
    static QString CellToolTip(HandKind kind);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool pictureMouseEvent(QEvent *event);
    void showCellToolTip(const QHelpEvent &help);

    Controls m_ui;
    bool m_placed = false;
    bool m_dragging = false;
    QPoint m_dragStartMouse;
    QPoint m_dragStartWindow;
};

} // namespace tarvik
