#pragma once

#include <QPoint>
#include <QWidget>

namespace tarvik {

class TImage;

// "Preflop Odds Table": the group of every starting hand as one picture, a
// reference to keep open beside the drill. Not modal; closing only hides it,
// and it comes back where it was left. Dragging the picture moves the window.
class TTableForm : public QWidget {
    Q_OBJECT

public:
    explicit TTableForm(QWidget *parent = nullptr);

    // "Odds Table": shows the window and brings it to the front; while it is
    // open only the latter.
    void ShowTable();

    // Handlers, public so a caller can run them as the window system would.
    void FormShow();

    TImage *Image1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool PictureMouseEvent(QEvent *event);

    bool FPlaced = false;
    bool FDragging = false;
    QPoint FDragStartMouse;
    QPoint FDragStartWindow;
};

} // namespace tarvik
