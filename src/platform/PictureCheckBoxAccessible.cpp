/*
 * Serves Qt's accessibility requests for the picture check box. A factory wraps the control in an
 * interface that reads caption, check state and enabled state from it at each request and keeps no
 * copy. Actions run the other way and end in the control's own Click.
 */
#include "platform/PictureCheckBoxAccessible.h"

#include "platform/PictureCheckBox.h"

namespace tarvik {

namespace {

QAccessibleInterface *Create(const QString &key, QObject *object)
{
    // Qt also asks with the names of base classes, so a derived check box matches here too; null
    // leaves the object to other factories.
    if (key != QLatin1String(PictureCheckBox::staticMetaObject.className()))
        return nullptr;
    auto *box = qobject_cast<PictureCheckBox *>(object);
    return box ? new PictureCheckBoxAccessible(box) : nullptr;
}

} // namespace

PictureCheckBoxAccessible::PictureCheckBoxAccessible(PictureCheckBox *box)
    : QAccessibleWidget(box, QAccessible::CheckBox)
{
}

void PictureCheckBoxAccessible::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Create);
        return true;
    }();
    Q_UNUSED(installed);
}

PictureCheckBox *PictureCheckBoxAccessible::Box() const
{
    return static_cast<PictureCheckBox *>(widget());
}

QString PictureCheckBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && Box()->accessibleName().isEmpty())
        return Box()->Caption();
    return QAccessibleWidget::text(t);
}

QAccessible::State PictureCheckBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = Box()->Checked();
    return state;
}

QStringList PictureCheckBoxAccessible::actionNames() const
{
    if (!Box()->isEnabled())
        return {};
    return {pressAction(), toggleAction()};
}

void PictureCheckBoxAccessible::doAction(const QString &actionName)
{
    // Tested again, as the control may have been disabled since its actions were listed.
    if (!Box()->isEnabled())
        return;
    // Both names do the same thing, one click.
    if (actionName == pressAction() || actionName == toggleAction())
        Box()->Click();
}

} // namespace tarvik
