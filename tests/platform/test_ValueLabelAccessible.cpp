#include "platform/ValueLabelAccessible.h"

#include "support/AccessibleEvents.h"

#include <QAccessible>
#include <QLabel>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace tarvik {
namespace {

class ValueLabel : public ::testing::Test {
protected:
    void SetUp() override { label = new QLabel("0%", &window); }

    QWidget window;
    QLabel *label = nullptr;
};

TEST_F(ValueLabel, ReadsItsNameAndItsTextAsTheValue)
{
    ValueLabelAccessible::Expose(label, "Success rate", 100);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "Success rate");
    EXPECT_EQ(label->text(), "0%") << "the visible text stays";

    const struct {
        const char *text;
        int value;
    } cases[] = {{"0%", 0}, {"75 %", 75}, {"100 %", 100}, {"12", 12}, {"", 0}};
    QAccessibleValueInterface *value = face->valueInterface();
    ASSERT_NE(value, nullptr);
    for (const auto &c : cases) {
        label->setText(c.text);
        EXPECT_EQ(face->text(QAccessible::Value), c.text);
        EXPECT_EQ(value->currentValue().toInt(), c.value) << c.text;
    }
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    value->setCurrentValue(5);
    EXPECT_EQ(label->text(), "") << "read-only";
}

TEST_F(ValueLabel, ReplacesAnInterfaceMadeBeforeIt)
{
    QAccessibleInterface *before = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->valueInterface(), nullptr) << "Qt's own for a label";
    ValueLabelAccessible::Expose(label, "Right answers", INT_MAX);
    QAccessibleInterface *after = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(after->valueInterface(), nullptr);
    EXPECT_EQ(after->text(QAccessible::Name), "Right answers");
}

TEST_F(ValueLabel, TellsOfANewValue)
{
    ValueLabelAccessible::Expose(label, "Wrong answers", INT_MAX);
    test::AccessibleEvents events;
    label->setText("3");
    ValueLabelAccessible::AnnounceChange(label);
    const auto changes = events.Of(label, QAccessible::ValueChanged);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value.toInt(), 3);

    QLabel plain("7", &window);
    ValueLabelAccessible::AnnounceChange(&plain);
    EXPECT_TRUE(events.Of(&plain, QAccessible::ValueChanged).empty()) << "only exposed labels speak as values";
}

} // namespace
} // namespace tarvik
