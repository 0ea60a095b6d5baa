/*
 * Checks that a child widget passed to LeaveOut disappears from its container's accessibility
 * interface, while the rest behaves as before. The container's interface is read once before and
 * once after the call, and its child list, index lookup and hit test must then agree with each
 * other.
 */
#include "platform/PrunedContainerAccessible.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvik {
namespace {

QStringList ChildNames(QAccessibleInterface *face)
{
    QStringList names;
    for (int index = 0; index < face->childCount(); ++index)
        names.append(face->child(index)->text(QAccessible::Name));
    return names;
}

TEST(PrunedContainer, HidesTheLeftOutChildrenAndKeepsTheOthersInOrder)
{
    QWidget container;
    auto *first = new QPushButton("First", &container);
    auto *neverShown = new QPushButton("Never shown", &container);
    auto *last = new QPushButton("Last", &container);
    // Hidden explicitly before the container is shown, so showing the container does not show it.
    neverShown->hide();
    // Moved clear of the first button, so the hit test at its centre can only mean this one.
    last->move(0, 50);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    // Asked for before: Qt's own interface, listing every child.
    EXPECT_EQ(ChildNames(QAccessible::queryAccessibleInterface(&container)),
              (QStringList{"First", "Never shown", "Last"}));

    PrunedContainerAccessible::LeaveOut(neverShown);
    // Asked for again, because the interface handed out before still listed every child.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&container);
    EXPECT_EQ(ChildNames(face), (QStringList{"First", "Last"}));
    // The numbering closes up: Last was child 2 and is now child 1, which leaves index 2 past the
    // end.
    EXPECT_EQ(face->indexOfChild(QAccessible::queryAccessibleInterface(last)), 1);
    EXPECT_EQ(face->indexOfChild(QAccessible::queryAccessibleInterface(neverShown)), -1);
    EXPECT_EQ(face->child(2), nullptr);
    const QPoint lastCentre = last->mapToGlobal(last->rect().center());
    EXPECT_EQ(face->childAt(lastCentre.x(), lastCentre.y()), QAccessible::queryAccessibleInterface(last));
    EXPECT_EQ(face->role(), QAccessible::Client) << "the container stays what Qt makes of it";
    Q_UNUSED(first);
}

} // namespace
} // namespace tarvik
