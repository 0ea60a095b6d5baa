#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace tarvik {

// A label that shows a number ("3", "75 %") as a screen reader's value: a
// name of its own ("Right answers"), the label's text as the value text, and
// the number as a read-only value from 0 to a maximum.
class ValueLabelAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ValueLabelAccessible(QLabel *label);

    // Names the label and makes it read as a value; the label's text is its
    // value text from then on.
    static void Expose(QLabel *label, const QString &name, int maximum);
    // Tells a screen reader that the label's number changed.
    static void AnnounceChange(QLabel *label);

    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QLabel *Label() const;
};

} // namespace tarvik
