#include "forms/OddsTableWindow.h"

#include "forms/KindEquityText.h"
#include "forms/OddsTableAccessible.h"
#include "forms/OddsTablePicture.h"
#include "platform/PictureView.h"
#include "platform/ScreenPlacement.h"
#include "platform/WindowRoleAccessible.h"
#include "trainer/BuiltInCharts.h"

#include <QMouseEvent>
#include <QShowEvent>
#include <QToolTip>
#include <QWindow>

namespace tarvik {

QString OddsTableWindow::CellHeading(HandKind kind)
{
    const HandChart &chart = BuiltInCharts::HandGroups();
    const int answer = chart.MostFrequent(CombosOf(kind).front());
    const QString kindText = QString::fromStdString(kind.Text());
    return answer == chart.DefaultAnswer()
        ? tr("%1, no group").arg(kindText)
        : tr("%1, group %2").arg(kindText, QString::fromStdString(chart.Answer(answer).label));
}

QString OddsTableWindow::CellToolTip(HandKind kind)
{
    return CellHeading(kind) + QLatin1Char('\n') + KindEquityText::AgainstRandomHands(kind);
}

OddsTableWindow::OddsTableWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TableForm"));
    setWindowTitle(tr("Preflop Odds Table"));
    // A fixed single border with the close button alone.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    m_ui.picture = new PictureView(this);
    m_ui.picture->setObjectName(QStringLiteral("Image1"));
    m_ui.picture->move(0, 0);
    m_ui.picture->SetAutoSize(true);
    // Redrawn whenever the window lands on a screen of another density.
    m_ui.picture->SetPictureSource([](qreal ratio) { return DrawOddsTablePicture(ratio); });
    m_ui.picture->installEventFilter(this);
    // A screen reader walks the picture as a table of its cells.
    OddsTableAccessible::Install();
    PresentAsWindow(staticMetaObject);
    m_ui.picture->setAccessibleName(tr("Hand groups"));
    m_ui.picture->setAccessibleDescription(tr("Rows and columns by rank; pairs on the diagonal, suited hands "
                                              "above it, offsuit below."));

    fitToPicture();
}

void OddsTableWindow::showTable()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void OddsTableWindow::fitToPicture()
{
    setFixedSize(m_ui.picture->width(), m_ui.picture->height());
}

void OddsTableWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    fitToPicture();
    if (!m_placed) {
        // Centred once; afterwards it stays wherever the user leaves it.
        m_placed = true;
        CentreOnScreen(*this);
    }
}

bool OddsTableWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui.picture && event->type() == QEvent::ToolTip) {
        showCellToolTip(*static_cast<QHelpEvent *>(event));
        return true;
    }
    if (watched == m_ui.picture && pictureMouseEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Found from the screen pixels the picture was drawn with, so that at any
// density the tooltip names the cell the mouse is seen over.
void OddsTableWindow::showCellToolTip(const QHelpEvent &help)
{
    const qreal ratio = m_ui.picture->Picture().devicePixelRatio();
    const std::optional<OddsTableCell> cell = OddsTableCellAt(help.pos(), ratio);
    const std::optional<HandKind> kind = cell ? OddsTableKindOf(*cell) : std::nullopt;
    if (!kind) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(help.globalPos(), CellToolTip(*kind), m_ui.picture,
                       OddsTableCellRect(*cell, ratio).toAlignedRect());
}

// The picture acts as a title bar: the window system moves the window when it
// can, and where it cannot (no window manager) the window follows the mouse.
bool OddsTableWindow::pictureMouseEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_dragging = false;
        if (QWindow *window = windowHandle(); window && window->startSystemMove())
            return false;
        m_dragging = true;
        m_dragStartMouse = mouse->globalPosition().toPoint();
        m_dragStartWindow = pos();
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_dragging)
            return false;
        if (!(mouse->buttons() & Qt::LeftButton)) {
            m_dragging = false;
            return false;
        }
        move(m_dragStartWindow + mouse->globalPosition().toPoint() - m_dragStartMouse);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_dragging = false;
        return false;
    default:
        return false;
    }
}

} // namespace tarvik
