#include "forms/BackDesignPicker.h"

#include "cards/CardTestSupport.h"
#include "cards/CardWidget.h"
#include "platform/PictureResources.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarvik {
namespace {

void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Makes the window the active one, and runs its activation handler if the
// platform does not deliver the activation by itself.
bool Activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

class PickerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        dialog.reset();
        FlushDeletes();
    }

    // Runs the picker modally, doing `act` once its samples are laid out.
    int RunModal(const std::function<void()> &act)
    {
        bool acted = false;
        QTimer::singleShot(0, dialog.get(), [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
            EXPECT_NE(dialog->SampleCard(Standard1), nullptr) << "no samples while active";
            acted = true;
            act();
        });
        const int result = dialog->exec();
        EXPECT_TRUE(acted);
        FlushDeletes();
        return result;
    }

    ClockRandomSource random;
    std::unique_ptr<BackDesignPicker> dialog = std::make_unique<BackDesignPicker>(random);
};

TEST_F(PickerTest, DesignOfTheWindow)
{
    EXPECT_EQ(dialog->objectName(), "OKBottomDlg");
    EXPECT_EQ(dialog->windowTitle(), "Dialog");
    EXPECT_EQ(dialog->size(), QSize(313, 214)) << "restored client size";
    EXPECT_EQ(dialog->geometry().center(), dialog->screen()->geometry().center());
    EXPECT_TRUE(dialog->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));

    struct Button {
        const char *name;
        const char *text;
        QRect geometry;
        bool isDefault;
    };
    for (const Button &b : {Button{"OKBtn", "OK", QRect(359, 540, 75, 25), true},
                            Button{"CancelBtn", "Cancel", QRect(439, 540, 75, 25), false}}) {
        const auto *button = dialog->findChild<QPushButton *>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), b.text);
        EXPECT_EQ(button->geometry(), b.geometry);
        EXPECT_EQ(button->isDefault(), b.isDefault);
    }
    EXPECT_EQ(dialog->Ui().okButton->nextInFocusChain(), dialog->Ui().cancelButton);
    EXPECT_EQ(dialog->SelectedDesign(), Standard1);
    EXPECT_TRUE(dialog->findChildren<CardWidget *>().isEmpty()) << "no samples before the window is active";
}

TEST_F(PickerTest, OpensMaximized)
{
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_TRUE(dialog->isMaximized());
    EXPECT_EQ(dialog->frameGeometry().size(), dialog->screen()->availableGeometry().size());
    dialog->hide();
}

struct LayoutCase {
    int width;
    std::vector<QPoint> places;
};

class PickerLayoutTest : public PickerTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PickerLayoutTest, SamplesFillRowsLeftToRight)
{
    // The layout reads the outer width, frame included.
    const int frame = dialog->frameGeometry().width() - dialog->width();
    dialog->resize(GetParam().width - frame, 600);
    ASSERT_EQ(dialog->frameGeometry().width(), GetParam().width);
    dialog->layOutSamples();
    for (int k = 0; k < BackDesignCount; ++k) {
        const CardWidget *card = dialog->SampleCard(k);
        ASSERT_NE(card, nullptr) << "design " << k;
        EXPECT_EQ(card->pos(), GetParam().places[std::size_t(k)]) << "design " << k;
        EXPECT_EQ(card->DeckType(), BackDesign(k));
        EXPECT_TRUE(card->ShowDeck());
        EXPECT_FALSE(card->isHidden());
        EXPECT_EQ(card->parentWidget(), dialog.get());
    }
}

std::vector<QPoint> Row(int count, int top)
{
    std::vector<QPoint> places;
    for (int i = 0; i < count; ++i)
        places.emplace_back(10 + 80 * i, top);
    return places;
}

std::vector<QPoint> Rows(std::initializer_list<int> counts)
{
    std::vector<QPoint> places;
    int top = 10;
    for (int count : counts) {
        for (const QPoint &p : Row(count, top))
            places.push_back(p);
        top += 100;
    }
    return places;
}

INSTANTIATE_TEST_SUITE_P(
    Widths, PickerLayoutTest,
    ::testing::Values(LayoutCase{1000, Rows({12})}, LayoutCase{800, Rows({9, 3})},
                      // 90 + 80 = 170 > 250 - 90: the second sample already wraps.
                      LayoutCase{250, Rows({2, 2, 2, 2, 2, 2})},
                      LayoutCase{313, Rows({3, 3, 3, 3})}, LayoutCase{979, Rows({11, 1})},
                      LayoutCase{980, Rows({12})}),
    [](const auto &info) { return "width" + std::to_string(info.param.width); });

TEST_F(PickerTest, SamplesExistExactlyWhileTheWindowIsActive)
{
    QWidget other;
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(Activate(&other));

    dialog->show();
    ASSERT_TRUE(Activate(dialog.get()));
    std::vector<QPointer<CardWidget>> first;
    for (int k = 0; k < BackDesignCount; ++k) {
        ASSERT_NE(dialog->SampleCard(k), nullptr);
        first.emplace_back(dialog->SampleCard(k));
    }
    EXPECT_EQ(dialog->findChildren<CardWidget *>().size(), BackDesignCount);

    ASSERT_TRUE(Activate(&other));
    for (int k = 0; k < BackDesignCount; ++k)
        EXPECT_EQ(dialog->SampleCard(k), nullptr) << "design " << k;
    FlushDeletes();
    EXPECT_TRUE(dialog->findChildren<CardWidget *>().isEmpty());

    ASSERT_TRUE(Activate(dialog.get()));
    EXPECT_EQ(dialog->findChildren<CardWidget *>().size(), BackDesignCount);
    for (int k = 0; k < BackDesignCount; ++k) {
        EXPECT_TRUE(first[std::size_t(k)].isNull()) << "a sample of the first activation is left";
        ASSERT_NE(dialog->SampleCard(k), nullptr);
        EXPECT_EQ(dialog->SampleCard(k)->DeckType(), BackDesign(k));
    }
    dialog->hide();
}

TEST_F(PickerTest, ClickOnASampleChoosesItsDesignAndClosesWithOK)
{
    const int result = RunModal([&] {
        CardWidget *roses = dialog->SampleCard(Roses);
        ASSERT_NE(roses, nullptr);
        QTest::mouseClick(roses, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedDesign(), Roses);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->findChildren<CardWidget *>().isEmpty()) << "samples outlived the window's activity";

    // The choice survives to the next showing; OK alone keeps it.
    EXPECT_EQ(RunModal([&] { QTest::mouseClick(dialog->Ui().okButton, Qt::LeftButton); }), QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedDesign(), Roses);
}

TEST_F(PickerTest, OKWithoutAClickKeepsTheDesign)
{
    EXPECT_EQ(RunModal([&] { QTest::keyClick(dialog.get(), Qt::Key_Return); }), QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedDesign(), Standard1);
}

TEST_F(PickerTest, CancelAndEscapeKeepTheDesign)
{
    EXPECT_EQ(RunModal([&] { QTest::mouseClick(dialog->SampleCard(Castle), Qt::LeftButton); }),
              QDialog::Accepted);
    ASSERT_EQ(dialog->SelectedDesign(), Castle);
    EXPECT_EQ(RunModal([&] { QTest::mouseClick(dialog->Ui().cancelButton, Qt::LeftButton); }), QDialog::Rejected);
    EXPECT_EQ(RunModal([&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); }), QDialog::Rejected);
    EXPECT_EQ(dialog->SelectedDesign(), Castle);
}

TEST_F(PickerTest, SamplesShowTheirDesigns)
{
    dialog->show();
    ASSERT_TRUE(Activate(dialog.get()));
    const QImage screen = test::OnScreen(dialog.get());
    for (int k = 0; k < BackDesignCount; ++k) {
        const CardWidget *card = dialog->SampleCard(k);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(test::CardArea(screen, card->pos()), test::Rgb(LoadBitmapResource(BackPictureName(BackDesign(k)))))
            << "design " << k;
    }
    dialog->hide();
}

} // namespace
} // namespace tarvik
