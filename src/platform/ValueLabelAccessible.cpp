#include "platform/ValueLabelAccessible.h"

#include "platform/Announcements.h"

#include <QLabel>
#include <QRegularExpression>

namespace tarvik {

namespace {

// Set on the labels this class speaks for: their maximum.
constexpr char kMaximumProperty[] = "tarvikAccessibleMaximum";

QAccessibleInterface *Create(const QString &key, QObject *object)
{
    if (key != QLatin1String(QLabel::staticMetaObject.className()) ||
        !object->property(kMaximumProperty).isValid())
        return nullptr;
    auto *label = qobject_cast<QLabel *>(object);
    return label ? new ValueLabelAccessible(label) : nullptr;
}

} // namespace

ValueLabelAccessible::ValueLabelAccessible(QLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

void ValueLabelAccessible::Expose(QLabel *label, const QString &name, int maximum)
{
    static const bool installed = [] {
        QAccessible::installFactory(&Create);
        return true;
    }();
    Q_UNUSED(installed);
    label->setProperty(kMaximumProperty, maximum);
    // An interface made before the label was marked is Qt's own; drop it so
    // that the next one asked for is this kind.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(label);
    if (existing && !dynamic_cast<ValueLabelAccessible *>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    label->setAccessibleName(name);
}

void ValueLabelAccessible::AnnounceChange(QLabel *label)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    auto *value = dynamic_cast<ValueLabelAccessible *>(iface);
    if (!value)
        return;
    QAccessibleValueChangeEvent event(label, value->currentValue());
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
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QVariant ValueLabelAccessible::currentValue() const
{
    // The leading number of the text: "75 %" is 75.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = number.match(Label()->text());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QVariant ValueLabelAccessible::maximumValue() const
{
    return Label()->property(kMaximumProperty);
}

QVariant ValueLabelAccessible::minimumValue() const
{
    return 0;
}

QVariant ValueLabelAccessible::minimumStepSize() const
{
    return 1;
}

} // namespace tarvik
