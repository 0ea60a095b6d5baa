#include "platform/ValueLabelAccessible.h"

#include "support/AccessibleEvents.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvik {
namespace {

class ValueLabel : public ::testing::Test {
protected:
    void SetUp() override { label = new QLabel("0%", &window); }

    QWidget window;
    QLabel *label = nullptr;
};

TEST_F(ValueLabel, ReadsItsNameAndItsTextAndOffersNoActions)
{
    ValueLabelAccessible::Expose(label, "Success rate");
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "Success rate");
    EXPECT_EQ(label->text(), "0%") << "the visible text stays";
    // Qt's AT-SPI bridge adds Increase and Decrease to anything with a value
    // interface; a score has none to offer.
    EXPECT_EQ(face->valueInterface(), nullptr);
    ASSERT_NE(face->actionInterface(), nullptr);
    EXPECT_EQ(face->actionInterface()->actionNames(), QStringList());

    QAccessibleTextInterface *text = face->textInterface();
    ASSERT_NE(text, nullptr);
    for (const char *shown : {"0%", "75 %", "12", ""}) {
        label->setText(shown);
        EXPECT_EQ(face->text(QAccessible::Value), shown);
        EXPECT_EQ(text->text(0, -1), shown);
        EXPECT_EQ(text->characterCount(), int(qstrlen(shown)));
    }
    label->setText("75 %");
    EXPECT_EQ(text->text(1, 3), "5 ");
    EXPECT_EQ(text->text(2, 99), " %") << "an end past the text stops at its end";
}

TEST_F(ValueLabel, PlacesEachCharacterOnTheScreenInOrder)
{
    label->setText("100 %");
    label->setGeometry(10, 20, 120, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ValueLabelAccessible::Expose(label, "Success rate");
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(label)->textInterface();

    const QRect onScreen(label->mapToGlobal(QPoint(0, 0)), label->size());
    int right = onScreen.left();
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect character = text->characterRect(offset);
        EXPECT_TRUE(onScreen.contains(character)) << "character " << offset << " lies outside the label";
        EXPECT_GE(character.left(), right) << "character " << offset << " is not right of the one before";
        right = character.right();
        EXPECT_EQ(text->offsetAtPoint(character.center()), offset);
    }
    EXPECT_TRUE(text->characterRect(5).isNull()) << "no character past the end";
    EXPECT_EQ(text->offsetAtPoint(onScreen.bottomRight() + QPoint(5, 5)), -1);
}

TEST_F(ValueLabel, ReplacesAnInterfaceMadeBeforeIt)
{
    QAccessibleInterface *before = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->textInterface(), nullptr) << "Qt's own for a label";
    ValueLabelAccessible::Expose(label, "Right answers");
    QAccessibleInterface *after = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(after->textInterface(), nullptr);
    EXPECT_EQ(after->text(QAccessible::Name), "Right answers");
}

TEST_F(ValueLabel, TellsOfEachNewTextOnce)
{
    ValueLabelAccessible::Expose(label, "Wrong answers");
    test::AccessibleEvents events;
    label->setText("3");
    ValueLabelAccessible::AnnounceChange(label);
    ValueLabelAccessible::AnnounceChange(label);
    label->setText("4");
    ValueLabelAccessible::AnnounceChange(label);
    const auto changes = events.Of(label, QAccessible::TextUpdated);
    ASSERT_EQ(changes.size(), 2u) << "a text already told is not told again";
    EXPECT_EQ(changes[0].text, "3");
    EXPECT_EQ(changes[1].text, "4");

    QLabel plain("7", &window);
    ValueLabelAccessible::AnnounceChange(&plain);
    EXPECT_TRUE(events.Of(&plain, QAccessible::TextUpdated).empty()) << "only exposed labels speak as values";
}

} // namespace
} // namespace tarvik
