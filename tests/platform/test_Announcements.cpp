/*
 * Checks that renaming a label is announced only when its name differs, that a value change
 * arrives with its value, and that listeners can nest and go away in any test scope.
 */
#include "platform/Announcements.h"

#include "support/AccessibleEvents.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(Announcements, ARenameIsHeardOnlyWhenTheNameChanges)
{
    QLabel label("3");
    test::AccessibleEvents events;
    Rename(&label, "Right answers");
    Rename(&label, "Right answers");
    EXPECT_EQ(label.accessibleName(), "Right answers");
    EXPECT_EQ(events.NamesOf(&label), (QStringList{"Right answers"}));

    QAccessibleValueChangeEvent value(&label, 4);
    Announce(value);
    ASSERT_EQ(events.Of(&label, QAccessible::ValueChanged).size(), 1u);
    EXPECT_EQ(events.Of(&label, QAccessible::ValueChanged)[0].value.toInt(), 4);
}

TEST(Announcements, ListenersNestAndLeaveNothingBehind)
{
    QLabel label;
    {
        test::AccessibleEvents outer;
        {
            test::AccessibleEvents inner;
            Rename(&label, "a");
            EXPECT_EQ(inner.NamesOf(&label), (QStringList{"a"}));
        }
        // The inner listener is destroyed by now. The outer list holding "b" alone shows that "a"
        // went to the inner listener and was not passed on.
        Rename(&label, "b");
        EXPECT_EQ(outer.NamesOf(&label), (QStringList{"b"})) << "the outer listener is back";
    }
    Rename(&label, "c"); // heard by nobody, and harmless
    EXPECT_EQ(label.accessibleName(), "c");
}

} // namespace
} // namespace tarvik
