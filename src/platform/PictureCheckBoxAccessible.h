#pragma once

#include <QAccessibleWidget>

namespace tarvik {

class PictureCheckBox;

// What a screen reader learns of a PictureCheckBox: a check box named by its
// caption (unless it has an accessible name of its own), whether it is
// checked, and a press action that works it as a click does.
class PictureCheckBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureCheckBoxAccessible(PictureCheckBox *box);

    // Makes Qt's accessibility use this class for every PictureCheckBox;
    // once is enough, later calls do nothing.
    static void Install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    PictureCheckBox *Box() const;
};

} // namespace tarvik
