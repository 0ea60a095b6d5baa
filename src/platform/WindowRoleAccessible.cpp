#include "platform/WindowRoleAccessible.h"

#include <QAccessibleWidget>
#include <QSet>
#include <QWidget>

namespace tarvik {

namespace {

QSet<QString> &WindowClasses()
{
    static QSet<QString> classes;
    return classes;
}

QAccessibleInterface *Create(const QString &key, QObject *object)
{
    if (!WindowClasses().contains(key) || !object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

} // namespace

void PresentAsWindow(const QMetaObject &windowClass)
{
    static const bool installed = [] {
        QAccessible::installFactory(&Create);
        return true;
    }();
    Q_UNUSED(installed);
    WindowClasses().insert(QString::fromLatin1(windowClass.className()));
}

} // namespace tarvik
