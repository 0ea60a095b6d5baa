/*
 * Checks that sentences reach a screen reader as announcements without moving the focus or adding
 * anything to the window's accessibility tree. Speak takes any widget and finds the announcer of
 * its window, which says the sentence through a notification interface of its own. The fixture
 * shows an active window with two buttons, and the tests then watch the events sent, the
 * notification and its end.
 */
#include "platform/ScreenReaderAnnouncer.h"

#include "platform/Announcements.h"
#include "support/AccessibleEvents.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarvik {
namespace {

// Every interface under root, depth first.
void Walk(QAccessibleInterface *root, const std::function<void(QAccessibleInterface *)> &visit)
{
    visit(root);
    for (int index = 0; index < root->childCount(); ++index) {
        // An interface may return null for a child it can't provide, so such an index is passed
        // over.
        if (QAccessibleInterface *child = root->child(index))
            Walk(child, visit);
    }
}

class Announcer : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setObjectName("window");
        answer = new QPushButton("1", window.get());
        answer->setObjectName("answer");
        other = new QPushButton("2", window.get());
        other->move(0, 40);
        other->setObjectName("other");
        window->show();
        // Keyboard focus is only given inside an active window, so the wait has to come before
        // setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        answer->setFocus();
    }

    std::unique_ptr<QWidget> window;
    QPushButton *answer = nullptr;
    QPushButton *other = nullptr;
};

TEST_F(Announcer, SpeaksEverySentenceAndLeavesTheFocusAlone)
{
    test::AccessibleEvents events;
    Speak(answer, "Right, group 4");
    Speak(answer, "Right, group 4");
    Speak(other, "Wrong: group 2, you answered 3");
    Speak(answer, "");
    EXPECT_EQ(events.Spoken(), (QStringList{"Right, group 4", "Right, group 4", "Wrong: group 2, you answered 3"}))
        << "a sentence said again is spoken again; an empty one is not spoken";
    EXPECT_EQ(QApplication::focusWidget(), answer);
    // The last sentence came from the other button, yet the window's announcer knows it, as both
    // buttons share it. The empty sentence after it left it in place.
    EXPECT_EQ(ScreenReaderAnnouncer::Of(window.get())->LastSaid(), "Wrong: group 2, you answered 3");
}

TEST_F(Announcer, IsOneNotificationAWindowThatNoTreeWalkerMeets)
{
    ScreenReaderAnnouncer *announcer = ScreenReaderAnnouncer::Of(answer);
    EXPECT_EQ(ScreenReaderAnnouncer::Of(other), announcer) << "one announcer a window";
    EXPECT_EQ(ScreenReaderAnnouncer::Of(window.get()), announcer);
    QWidget second;
    EXPECT_NE(ScreenReaderAnnouncer::Of(&second), announcer) << "another window has its own";

    announcer->Say("Group 7");
    QAccessibleInterface *notification = announcer->Notification();
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->role(), QAccessible::Notification);
    EXPECT_EQ(notification->text(QAccessible::Name), "Group 7");
    QAccessibleInterface *windowFace = QAccessible::queryAccessibleInterface(window.get());
    // The link goes one way only: the notification names the window as its parent, but the window
    // does not list it among its children, as the walk below shows.
    EXPECT_EQ(notification->parent(), windowFace);
    int walked = 0;
    Walk(windowFace, [&](QAccessibleInterface *face) {
        ++walked;
        EXPECT_NE(face->role(), QAccessible::Notification) << "the notification is in the window's tree";
    });
    // The window itself and its two buttons make three. Without this check a walk that met nothing
    // would pass.
    EXPECT_GE(walked, 3) << "the window's buttons were not walked";
}

TEST_F(Announcer, GoesWithItsWindow)
{
    ScreenReaderAnnouncer::Of(answer)->Say("Right, group 1");
    // An id is kept instead of the pointer, because the interface is deleted with the window and a
    // pointer to it could not be asked afterwards. Looking up an id that is gone simply gives
    // null.
    const QAccessible::Id id = QAccessible::uniqueId(ScreenReaderAnnouncer::Of(answer)->Notification());
    ASSERT_NE(QAccessible::accessibleInterface(id), nullptr);
    // Deletes the buttons as well, so answer and other must not be used from here on.
    window.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "the notification outlived its window";
}

} // namespace
} // namespace tarvik
