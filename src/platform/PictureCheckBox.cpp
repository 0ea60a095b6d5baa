/*
 * Paints a check box with its caption and turns mouse, keyboard and program input into state
 * changes and clicked(). The painting reads m_checked, m_mouseOver, the enabled state and the
 * focus, so the handlers change these and then ask for a redraw. A left press toggles and sets
 * m_pressed, and the matching release either confirms with clicked() or toggles back.
 */
#include "platform/PictureCheckBox.h"

#include "platform/Announcements.h"
#include "platform/Colors.h"
#include "platform/Edges.h"
#include "platform/PictureCheckBoxAccessible.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarvik {

namespace {

const QColor GrayText(128, 128, 128);

} // namespace

PictureCheckBox::PictureCheckBox(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(!m_transparent);
    UpdateCursor();
    PictureCheckBoxAccessible::Install();
}

void PictureCheckBox::SetCaption(const QString &caption)
{
    m_caption = caption;
    // The size hint depends on the caption's width, so layouts must ask for it again.
    updateGeometry();
    update();
}

void PictureCheckBox::SetChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    // Comes after the new state is stored, so a screen reader that reads the box back in response
    // finds the new value.
    AnnounceCheckedChange();
    repaint();
}

void PictureCheckBox::Click()
{
    Toggle();
    emit clicked();
}

void PictureCheckBox::AnnounceCheckedChange()
{
    QAccessible::State changed;
    // Marks which state changed, not its new value, so it is set for unchecking too.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    Announce(event);
}

void PictureCheckBox::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    setAutoFillBackground(!transparent);
    update();
}

QRect PictureCheckBox::BoxRect() const
{
    // Centred vertically: in a height of 20 the 16-pixel box starts at y = 2.
    return QRect(BoxLeft, (height() - BoxSize) / 2, BoxSize, BoxSize);
}

QRect PictureCheckBox::CaptionRect() const
{
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(m_caption);
    const int textHeight = metrics.height();
    return QRect(CaptionLeft, (height() - textHeight) / 2, width, textHeight);
}

QSize PictureCheckBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The 4 spare pixels leave room for the focus frame, which reaches past the caption's right
    // end.
    return QSize(CaptionLeft + metrics.horizontalAdvance(m_caption) + 4,
                 qMax(BoxSize + 3, metrics.height() + 2));
}

void PictureCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);

    const QRect box = BoxRect();
    DrawSunkenEdge(painter, box);
    const QRect inside = box.adjusted(2, 2, -2, -2);
    painter.fillRect(inside, Qt::white);

    if (m_checked) {
        // The 16-pixel box leaves 12 pixels inside its edge, and the cross spans the middle 8 of
        // them.
        const QRect cross = inside.adjusted(2, 2, -2, -2);
        painter.setPen(QPen(ToQColor(clRed), 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }

    // The active group is named outright, so the caption keeps its colour in an inactive window.
    // Being disabled takes precedence over hovering.
    QColor textColor = palette().color(QPalette::Active, QPalette::WindowText);
    if (!isEnabled())
        textColor = GrayText;
    else if (m_mouseOver)
        textColor = ToQColor(clBlue);
    const QRect caption = CaptionRect();
    painter.setPen(textColor);
    painter.setFont(font());
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);

    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the -1 at
        // the bottom. A caption 50 wide, starting at x = 22, gets a frame from x = 20 to 73,
        // inside the hinted width of 76.
        painter.drawRect(caption.adjusted(-2, 0, 1, -1));
    }
}

void PictureCheckBox::Toggle()
{
    m_checked = !m_checked;
    AnnounceCheckedChange();
    // Paints at once instead of queuing as update() does, so the new state shows before a
    // clicked() handler runs.
    repaint();
}

void PictureCheckBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    m_pressed = true;
    Toggle();
}

void PictureCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Without a left press taken here first there is nothing to confirm or undo.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
    else
        Toggle(); // the owner never hears of an uncompleted click, so undo it
}

void PictureCheckBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureCheckBox::enterEvent(QEnterEvent *event)
{
    m_mouseOver = true;
    update();
    QWidget::enterEvent(event);
}

void PictureCheckBox::leaveEvent(QEvent *event)
{
    m_mouseOver = false;
    update();
    QWidget::leaveEvent(event);
}

void PictureCheckBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        UpdateCursor();
        update();
    } else if (event->type() == QEvent::FontChange) {
        // Both the caption's width and the text height in the size hint come from the font.
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void PictureCheckBox::UpdateCursor()
{
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

} // namespace tarvik
