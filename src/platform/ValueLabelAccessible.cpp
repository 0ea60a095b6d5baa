/*
 * Makes chosen labels read as named values and reports changes of their text. Expose marks a label
 * with a property, which Create checks before it supplies this interface instead of Qt's own.
 * AnnounceChange compares the label with m_toldText, the text last reported, so Expose has to come
 * first. The text interface methods read the label's current text at each call.
 */
#include "platform/ValueLabelAccessible.h"

#include "platform/Announcements.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

namespace tarvik {

namespace {

// Set on the labels this class speaks for.
constexpr char kValueProperty[] = "tarvikAccessibleValue";

QAccessibleInterface *Create(const QString &key, QObject *object)
{
    // The factory is asked about every QLabel, so the property keeps unmarked labels with Qt's
    // standard interface.
    if (key != QLatin1String(QLabel::staticMetaObject.className()) || !object->property(kValueProperty).toBool())
        return nullptr;
    auto *label = qobject_cast<QLabel *>(object);
    return label ? new ValueLabelAccessible(label) : nullptr;
}

} // namespace

ValueLabelAccessible::ValueLabelAccessible(QLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText), m_toldText(label->text())
{
}

void ValueLabelAccessible::Expose(QLabel *label, const QString &name)
{
    static const bool installed = [] {
        QAccessible::installFactory(&Create);
        return true;
    }();
    Q_UNUSED(installed);
    label->setProperty(kValueProperty, true);
    // An interface made before the label was marked is Qt's own; drop it so
    // that the next one asked for is this kind.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(label);
    // An interface that is already of this kind stays, and with it the text it last told; calling
    // Expose again only renames the label.
    if (existing && !dynamic_cast<ValueLabelAccessible *>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    label->setAccessibleName(name);
    // Made now, it knows the text that the first change is told from.
    QAccessible::queryAccessibleInterface(label);
}

void ValueLabelAccessible::AnnounceChange(QLabel *label)
{
    // The cast gives null for a label that was never exposed, and nothing is announced then.
    auto *value = dynamic_cast<ValueLabelAccessible *>(QAccessible::queryAccessibleInterface(label));
    if (!value || value->m_toldText == label->text())
        return;
    // Reports the whole text as replaced from position 0: going from "3" to "4" removes "3" and
    // inserts "4". It must be built before m_toldText is overwritten, as it needs the old text.
    QAccessibleTextUpdateEvent event(label, 0, value->m_toldText, label->text());
    value->m_toldText = label->text();
    Announce(event);
}

QLabel *ValueLabelAccessible::Label() const
{
    return static_cast<QLabel *>(widget());
}

QString ValueLabelAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return Label()->accessibleName();
    case QAccessible::Value:
        return Label()->text();
    default:
        return QAccessibleWidget::text(t);
    }
}

void *ValueLabelAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast to the second base class is needed because the caller gets a bare void pointer, and
    // that base lies at a different address than the first.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void ValueLabelAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString ValueLabelAccessible::text(int startOffset, int endOffset) const
{
    const QString all = Label()->text();
    // Out-of-range offsets are clamped and a negative end means the end of the text. For "75 %", 1
    // and -1 give "5 %", while 3 and 1 give an empty string because the end is raised to the
    // start.
    startOffset = qBound(0, startOffset, int(all.size()));
    endOffset = endOffset < 0 ? int(all.size()) : qBound(startOffset, endOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int ValueLabelAccessible::characterCount() const
{
    return int(Label()->text().size());
}

QRect ValueLabelAccessible::characterRect(int offset) const
{
    // Flat review places, and keeps, a text by the screen rectangles of its
    // characters.
    const QString all = Label()->text();
    // The offset just past the last character has no rectangle either.
    if (offset < 0 || offset >= all.size())
        return {};
    const QFontMetrics metrics(Label()->font());
    // Works out where the label places its text as a single line; alignedRect mirrors left and
    // right alignment for right-to-left layouts.
    const QRect line = QStyle::alignedRect(Label()->layoutDirection(), Label()->alignment(),
                                           QSize(metrics.horizontalAdvance(all), metrics.height()),
                                           Label()->contentsRect());
    // A character starts where the text before it ends: in "75 %", offset 1 lies the width of "7"
    // from the line's left edge.
    const QRect character(line.left() + metrics.horizontalAdvance(all.left(offset)), line.top(),
                          metrics.horizontalAdvance(all.at(offset)), line.height());
    return QRect(Label()->mapToGlobal(character.topLeft()), character.size());
}

int ValueLabelAccessible::offsetAtPoint(const QPoint &point) const
{
    // Tests the characters one by one in screen coordinates; a point beside the text gives -1.
    for (int offset = 0; offset < characterCount(); ++offset) {
        if (characterRect(offset).contains(point))
            return offset;
    }
    return -1;
}

QString ValueLabelAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // The whole text is one run without attributes of its own, whatever offset is asked about.
    return {};
}

} // namespace tarvik
