#include "platform/PrunedContainerAccessible.h"

#include <QWidget>

namespace tarvik {

namespace {

// Set on a left-out widget, and on its parent.
constexpr char kLeftOutProperty[] = "tarvikAccessibleLeftOut";
constexpr char kPrunedProperty[] = "tarvikAccessiblePruned";

QAccessibleInterface *Create(const QString &key, QObject *object)
{
    // Only where Qt would make a plain QAccessibleWidget: a class with an
    // interface of its own keeps it.
    if (key != QLatin1String(QWidget::staticMetaObject.className()) || !object->property(kPrunedProperty).toBool())
        return nullptr;
    auto *container = qobject_cast<QWidget *>(object);
    return container ? new PrunedContainerAccessible(container) : nullptr;
}

bool IsLeftOut(const QAccessibleInterface *face)
{
    return face && face->object() && face->object()->property(kLeftOutProperty).toBool();
}

} // namespace

PrunedContainerAccessible::PrunedContainerAccessible(QWidget *container)
    : QAccessibleWidget(container)
{
}

void PrunedContainerAccessible::LeaveOut(QWidget *widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(&Create);
        return true;
    }();
    Q_UNUSED(installed);
    QWidget *container = widget->parentWidget();
    Q_ASSERT(container && container->metaObject() == &QWidget::staticMetaObject);
    widget->setProperty(kLeftOutProperty, true);
    container->setProperty(kPrunedProperty, true);
    // An interface made before is Qt's own and lists every child; drop it so
    // that the next one asked for is this kind.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(container);
    if (existing && !dynamic_cast<PrunedContainerAccessible *>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

QList<QAccessibleInterface *> PrunedContainerAccessible::KeptChildren() const
{
    QList<QAccessibleInterface *> kept;
    for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
        QAccessibleInterface *face = QAccessibleWidget::child(index);
        if (face && !IsLeftOut(face))
            kept.append(face);
    }
    return kept;
}

int PrunedContainerAccessible::childCount() const
{
    return int(KeptChildren().size());
}

QAccessibleInterface *PrunedContainerAccessible::child(int index) const
{
    return KeptChildren().value(index);
}

int PrunedContainerAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return int(KeptChildren().indexOf(const_cast<QAccessibleInterface *>(child)));
}

} // namespace tarvik
