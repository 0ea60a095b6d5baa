/*
 * Checks what a screen reader learns of a PictureCheckBox through Qt's accessibility interface:
 * its role, name, checked state and actions. The fixture puts one box in a window that is never
 * shown. The tests change that box by program, by mouse or by action and then compare the
 * interface and the events sent with the box itself.
 */
#include "platform/PictureCheckBox.h"

#include "support/AccessibleEvents.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvik {
namespace {

class CheckBoxForScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        box = new PictureCheckBox(window.get());
        box->SetCaption("Pairs Only");
        box->setGeometry(10, 10, 153, 19);
    }

    QAccessibleInterface *Face() const { return QAccessible::queryAccessibleInterface(box); }

    std::unique_ptr<QWidget> window;
    // Belongs to window through Qt's parent link, so resetting window deletes it too.
    PictureCheckBox *box = nullptr;
};

TEST_F(CheckBoxForScreenReader, IsACheckBoxNamedByItsCaption)
{
    QAccessibleInterface *face = Face();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::CheckBox);
    EXPECT_EQ(face->text(QAccessible::Name), "Pairs Only");
    EXPECT_TRUE(face->state().checkable);

    box->SetCaption("Suited Only");
    EXPECT_EQ(face->text(QAccessible::Name), "Suited Only") << "follows the caption";
    box->setAccessibleName("Only suited hands");
    EXPECT_EQ(face->text(QAccessible::Name), "Only suited hands") << "an accessible name of its own wins";
}

TEST_F(CheckBoxForScreenReader, StateFollowsTheBoxAndEveryChangeIsTold)
{
    test::AccessibleEvents events;
    EXPECT_FALSE(Face()->state().checked);

    box->SetChecked(true);
    EXPECT_TRUE(Face()->state().checked);
    box->SetChecked(true); // no change
    QTest::mouseClick(box, Qt::LeftButton, {}, box->BoxRect().center());
    EXPECT_FALSE(Face()->state().checked);

    const auto changes = events.Of(box, QAccessible::StateChanged);
    ASSERT_EQ(changes.size(), 2u) << "one for the program's change, one for the click";
    // The changed member flags which parts of the state differ, not their new values, so checked
    // is set both for turning on and for turning off.
    for (const auto &change : changes)
        EXPECT_TRUE(change.changed.checked);
}

TEST_F(CheckBoxForScreenReader, PressActionClicksAsTheMouseDoes)
{
    QAccessibleActionInterface *actions = Face()->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // The handler reads Checked() while the signal is being sent, so the list shows the state a
    // listener meets: false to true on the press action, then true to false on the toggle action.
    std::vector<bool> seenByHandler;
    QObject::connect(box, &PictureCheckBox::clicked, box, [&] { seenByHandler.push_back(box->Checked()); });
    actions->doAction(QAccessibleActionInterface::pressAction());
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(seenByHandler, (std::vector<bool>{true, false})) << "turned over before each click";

    // The same actions pointer is used on, so the list of names must be worked out at each call
    // and not kept from when the box was enabled.
    box->setEnabled(false);
    EXPECT_TRUE(actions->actionNames().isEmpty());
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(seenByHandler.size(), 2u) << "a disabled box does nothing";
    EXPECT_FALSE(box->Checked());
}

} // namespace
} // namespace tarvik
