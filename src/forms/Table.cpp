/*
 * Keeps one fixed-size window whose client area is a single drawn picture, and lets the user drag
 * the window by it. The constructor draws the picture and fits the window to it; showEvent fits it
 * again and centres it at the first showing. Mouse events on the picture arrive through
 * eventFilter, which hands them to PictureMouseEvent.
 */
#include "forms/Table.h"

#include "forms/OddsTablePicture.h"
#include "platform/ScreenPlacement.h"
#include "platform/TImage.h"

#include <QMouseEvent>
#include <QShowEvent>
#include <QWindow>

namespace tarvik {

TTableForm::TTableForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TableForm"));
    setWindowTitle(QStringLiteral("Preflop Odds Table"));
    // A fixed single border with the close button alone.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(0, 0);
    Image1->SetAutoSize(true);
    Image1->SetPicture(DrawOddsTablePicture());
    Image1->installEventFilter(this);

    FormShow();
}

void TTableForm::ShowTable()
{
    // show() alone would leave a minimised window minimised, so that one flag is cleared first.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TTableForm::FormShow()
{
    setFixedSize(Image1->width(), Image1->height());
}

void TTableForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a restore, and need no sizing or
    // placing.
    if (event->spontaneous())
        return;
    FormShow();
    if (!FPlaced) {
        // Centred once; afterwards it stays wherever the user leaves it.
        FPlaced = true;
        CentreOnScreen(*this);
    }
}

bool TTableForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && PictureMouseEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// The picture acts as a title bar: the window system moves the window when it
// can, and where it cannot (no window manager) the window follows the mouse.
bool TTableForm::PictureMouseEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        FDragging = false;
        // Once a system move has started, FDragging stays false and later mouse moves are ignored
        // here.
        if (QWindow *window = windowHandle(); window && window->startSystemMove())
            return false;
        FDragging = true;
        FDragStartMouse = mouse->globalPosition().toPoint();
        FDragStartWindow = pos();
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!FDragging)
            return false;
        // If the release never reached the picture, the missing left button ends the drag here.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            FDragging = false;
            return false;
        }
        // Window at (100, 80), pressed at (150, 90), mouse now at (170, 95): the window goes to
        // (120, 85).
        move(FDragStartWindow + mouse->globalPosition().toPoint() - FDragStartMouse);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            FDragging = false;
        return false;
    default:
        return false;
    }
}

} // namespace tarvik
