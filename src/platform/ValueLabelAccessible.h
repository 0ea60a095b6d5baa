#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace tarvik {

// A label that shows a number ("3", "75 %") read by a screen reader as a
// named value: a name of its own ("Right answers") and the label's text as
// its text, which Orca's flat review reads beside the caption ("Right 3").
//
// No value interface: Qt's AT-SPI bridge gives anything with one the
// actions Increase and Decrease, which a score cannot honour.
class ValueLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ValueLabelAccessible(QLabel *label);

    // Names the label and makes it read as a value; the label's text is its
    // value from then on.
    static void Expose(QLabel *label, const QString &name);
    // Tells a screen reader that the label's number changed.
    static void AnnounceChange(QLabel *label);

    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface: the label's text, read-only, never selected.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QLabel *Label() const;
    // The text as last told; the next change is told from it.
    QString m_toldText;
};

} // namespace tarvik
