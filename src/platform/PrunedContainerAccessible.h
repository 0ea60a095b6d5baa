#pragma once

#include <QAccessibleWidget>

namespace tarvik {

// What a screen reader learns of a plain container (a QWidget of no class
// of its own) that holds controls which are never shown: the other children
// only. Qt lists every child widget, shown or not, and a control that is
// there for the program's own use is noise to a reader of the tree.
class PrunedContainerAccessible : public QAccessibleWidget {
public:
    explicit PrunedContainerAccessible(QWidget *container);

    // Leaves widget out of what a screen reader sees of its parent, which
    // must be a plain QWidget, for good: for controls that are never shown.
    static void LeaveOut(QWidget *widget);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    // The children a screen reader sees, in Qt's order.
    QList<QAccessibleInterface *> KeptChildren() const;
};

} // namespace tarvik
