/*
 * Checks a single card widget in a real window: what its fields hold, which picture they select,
 * when it paints and what then reaches the screen. The tests share one fixture that shows a
 * coloured window, puts a still hidden card on it and records the card's paints. The usual path is
 * to show the card, settle, note the paint count, write to the card and compare the count and the
 * screen with the expected picture. Where a paint must happen inside the write, the count is read
 * before settling again. Scripted random sources stand behind the fixture's own source when a deal
 * must have a known result.
 */
#include "cards/CardWidget.h"

#include "CardTestSupport.h"
#include "platform/PictureResources.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace tarvik {
namespace {

using test::CardArea;
using test::IsPlain;
using test::OnScreen;
using test::PaintRecorder;
using test::RecordingRandom;
using test::Rgb;

// A colour no card picture is made of, so a blank card area is easy to tell.
const QColor kBackground(0x12, 0x34, 0x56);

// A shown window with one card on it, watched for paints.
class CardTest : public ::testing::Test {
protected:
    // The window is shown before the card is made, and Qt leaves a child added to a visible parent
    // hidden until its own show(), so a test starts with an unshown card. If the window is not
    // exposed in time, the fatal assertion keeps googletest from running the test body, which
    // would otherwise use a null card.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setObjectName("CardWindow");
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, kBackground);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        window->resize(320, 240);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        card = new CardWidget(window.get(), random);
        card->move(cardAt);
        recorder.Watch(card);
    }

    void Settle() { test::Settle(); }

    QImage CardOnScreen() { return CardArea(OnScreen(window.get()), card->pos()); }

    // Declared before the window so that it is destroyed after it: the window deletes the card,
    // and the card was built with this source.
    test::ForwardingRandom random;
    std::unique_ptr<QWidget> window;
    // Owned by the window as its Qt parent, so no test deletes it.
    CardWidget *card = nullptr;
    const QPoint cardAt{20, 30};
    PaintRecorder recorder;
};

// QImage's equality compares the pixel format as well as the pixels, so a loaded picture goes
// through Rgb before it is compared with the screen.
QImage Picture(const char *name)
{
    return Rgb(LoadBitmapResource(QString::fromLatin1(name)));
}

TEST_F(CardTest, NewCardIsAceOfHeartsFaceUpAtCardSize)
{
    EXPECT_EQ(card->size(), QSize(71, 96));
    EXPECT_EQ(card->property("Value").toInt(), 1);
    EXPECT_EQ(card->property("Suit").value<CardSuit>(), Hearts);
    EXPECT_EQ(card->property("DeckType").value<BackDesign>(), Standard1);
    EXPECT_FALSE(card->property("ShowDeck").toBool());
    EXPECT_EQ(card->property("Rank").toInt(), 0);
    EXPECT_EQ(recorder.paints.size(), 0u) << "a new card must not draw before it is shown";

    card->show();
    Settle();
    EXPECT_EQ(CardOnScreen(), Picture("H1"));
}

TEST_F(CardTest, EveryConstructionReseedsItsSource)
{
    RecordingRandom source;
    // Both cards are children of the window but live on the stack. They are destroyed when the
    // test ends, which takes them out of the window's child list before the window deletes what is
    // left in it.
    CardWidget a(window.get(), source);
    CardWidget b(window.get(), source);
    EXPECT_EQ(source.reseeds, 2);
    EXPECT_TRUE(source.asked.empty()) << "construction draws no number";
}

TEST_F(CardTest, PropertiesWriteThroughTheMetaObject)
{
    card->show();
    Settle();
    const int before = recorder.CountFor(card);
    // The two writes go from H1 over H10 to S10, hence two more paints. An enum property is
    // written through QVariant::fromValue so that the variant carries the enum's own type.
    ASSERT_TRUE(card->setProperty("Value", 10));
    ASSERT_TRUE(card->setProperty("Suit", QVariant::fromValue(Spades)));
    EXPECT_EQ(recorder.CountFor(card), before + 2);
    EXPECT_EQ(CardOnScreen(), Picture("S10"));
    ASSERT_TRUE(card->setProperty("DeckType", QVariant::fromValue(Roses)));
    ASSERT_TRUE(card->setProperty("ShowDeck", true));
    EXPECT_EQ(CardOnScreen(), Picture("ROSES"));
    EXPECT_EQ(card->property("Suit").toInt(), int(Spades));
}

// The legal range is 1 to 13, so 0 and -5 are stored as 1, while 14 and 255 are stored as 13.
struct ClampCase {
    int written;
    int stored;
};

class CardClampTest : public CardTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(CardClampTest, ValueIsClampedToAceThroughKing)
{
    card->SetValue(GetParam().written);
    EXPECT_EQ(card->Value(), GetParam().stored);
    card->setProperty("Value", GetParam().written);
    EXPECT_EQ(card->property("Value").toInt(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Values, CardClampTest,
                         ::testing::Values(ClampCase{0, 1}, ClampCase{-5, 1}, ClampCase{1, 1},
                                           ClampCase{7, 7}, ClampCase{13, 13}, ClampCase{14, 13},
                                           ClampCase{255, 13}));

// Each write that chooses the picture, and what the card must show right after it.
struct WriteCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    // A plain function pointer takes only lambdas that capture nothing, so a case gets at the card
    // through its argument.
    void (*write)(CardWidget &);
    const char *picture;
};

class CardWriteTest : public CardTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(CardWriteTest, WritePaintsOnceAndAtOnce)
{
    // The card is brought to S10 while hidden, then shown and settled, so the paints caused by
    // showing it are already in the count. No events run between the write and the check, so only
    // a paint made inside the setter can raise it.
    card->SetValue(10);
    card->SetSuit(Spades);
    card->show();
    Settle();
    const int before = recorder.CountFor(card);

    GetParam().write(*card);

    EXPECT_EQ(recorder.CountFor(card), before + 1) << "the write must paint exactly once, before it returns";
    EXPECT_EQ(CardOnScreen(), Picture(GetParam().picture)) << "the screen must show the new picture at once";
}

// Each case starts from S10. Writing the value or suit the card already has must still paint once,
// and writing 0 is clamped to 1 and so shows S1.
INSTANTIATE_TEST_SUITE_P(
    Writes, CardWriteTest,
    ::testing::Values(
        WriteCase{"Value", [](CardWidget &c) { c.SetValue(13); }, "S13"},
        WriteCase{"SameValue", [](CardWidget &c) { c.SetValue(10); }, "S10"},
        WriteCase{"ClampedValue", [](CardWidget &c) { c.SetValue(0); }, "S1"},
        WriteCase{"Suit", [](CardWidget &c) { c.SetSuit(Diamonds); }, "D10"},
        WriteCase{"SameSuit", [](CardWidget &c) { c.SetSuit(Spades); }, "S10"},
        WriteCase{"ShowDeck", [](CardWidget &c) { c.SetShowDeck(true); }, "STD1"},
        WriteCase{"ShowDeckFalseAgain", [](CardWidget &c) { c.SetShowDeck(false); }, "S10"},
        // The design shows only on the back; a face stays a face.
        WriteCase{"DeckTypeOnFace", [](CardWidget &c) { c.SetDeckType(Castle); }, "S10"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CardTest, WritesOnTheBackRepaintTheSameBackUntilTurned)
{
    card->show();
    card->SetDeckType(Beach);
    card->SetShowDeck(true);
    // Taken after the card is turned, so it covers only the two writes below. They leave the
    // picture as it is, yet each must paint.
    const int before = recorder.CountFor(card);
    card->SetValue(12);
    card->SetSuit(Clubs);
    EXPECT_EQ(recorder.CountFor(card), before + 2);
    EXPECT_EQ(CardOnScreen(), Picture("BEACH"));
    // Turning the card brings out what was written while the back showed: value 12 and Clubs give
    // C12.
    card->SetShowDeck(false);
    EXPECT_EQ(CardOnScreen(), Picture("C12"));
}

TEST_F(CardTest, RankIsKeptButNeverPaints)
{
    card->show();
    Settle();
    const int before = recorder.CountFor(card);
    card->SetRank(-42);
    card->setProperty("Rank", 7);
    // Settling before the count is read also catches a paint that a rank write had merely
    // scheduled.
    Settle();
    EXPECT_EQ(card->Rank(), 7);
    EXPECT_EQ(recorder.CountFor(card), before);
}

TEST_F(CardTest, HiddenCardDrawsNothingUntilShown)
{
    card->hide();
    Settle();
    card->SetValue(9);
    card->SetSuit(Diamonds);
    card->SetShowDeck(false);
    card->SetDeckType(Robot);
    card->DealRandom();
    Settle();
    EXPECT_EQ(recorder.CountFor(card), 0);
    EXPECT_TRUE(IsPlain(CardOnScreen(), kBackground)) << "a hidden card must leave its place blank";
    // Not even an explicit render draws a hidden card.
    EXPECT_NE(Rgb(card->grab().toImage()), Rgb(LoadBitmapResource(card->PictureName())));

    // The deal above was not scripted, so the card itself is asked which picture to expect. The
    // name is read before show(), which must not change it.
    const QString shows = card->PictureName();
    card->show();
    Settle();
    EXPECT_EQ(CardOnScreen(), Rgb(LoadBitmapResource(shows)));
}

TEST_F(CardTest, DealRandomStoresSuitThenValueAndPaintsOnce)
{
    struct Deal {
        std::vector<int> draws;
        int value;
        CardSuit suit;
        const char *picture;
    };
    card->show();
    Settle();
    // The first draw has its own suit numbering: 0 is Hearts, 1 Clubs, 2 Spades and 3 Diamonds,
    // whereas CardSuit counts Spades, Diamonds, Clubs, Hearts from 0. The second draw plus one is
    // the value, so {0, 12} deals the king of hearts, H13.
    for (const Deal &deal : {Deal{{2, 0}, 1, Spades, "S1"}, Deal{{0, 12}, 13, Hearts, "H13"},
                             Deal{{3, 9}, 10, Diamonds, "D10"}, Deal{{1, 4}, 5, Clubs, "C5"}}) {
        RecordingRandom source(deal.draws);
        // The card keeps using the fixture's source, so the script is put behind that one for a
        // single pass of the loop. The script is declared first because it has to outlive this
        // redirection.
        const test::ForwardingRandom::Use scoped(random, source);
        const int before = recorder.CountFor(card);
        card->DealRandom();
        // The recorded numbers are the limits asked for: 4 suits, then 13 values.
        EXPECT_EQ(source.asked, (std::vector<int>{4, 13})) << "suit first, then value";
        EXPECT_EQ(source.reseeds, 0) << "dealing never reseeds";
        EXPECT_EQ(card->Value(), deal.value);
        EXPECT_EQ(card->Suit(), deal.suit);
        EXPECT_EQ(recorder.CountFor(card), before + 1);
        EXPECT_EQ(CardOnScreen(), Picture(deal.picture));
    }
}

TEST_F(CardTest, DiffersFromComparesValueAndSuit)
{
    CardWidget other(window.get(), random);
    struct Case {
        int value;
        CardSuit suit;
        int otherValue;
        CardSuit otherSuit;
        bool differs;
    };
    for (const Case &c : {Case{1, Spades, 1, Hearts, true}, Case{1, Spades, 1, Spades, false},
                          Case{1, Spades, 2, Spades, true}, Case{13, Clubs, 13, Clubs, false}}) {
        card->SetValue(c.value);
        card->SetSuit(c.suit);
        other.SetValue(c.otherValue);
        other.SetSuit(c.otherSuit);
        EXPECT_EQ(card->DiffersFrom(other), c.differs) << c.value << "/" << int(c.suit);
        // Asked the other way round too, since the answer must not depend on which of the two
        // cards is asked.
        EXPECT_EQ(other.DiffersFrom(*card), c.differs);
    }
}

TEST_F(CardTest, ResizedCardIsCardSizeAgainAfterItsNextPaint)
{
    card->show();
    Settle();
    card->resize(120, 40);
    // The resize itself is accepted; it is the following paint that puts 71 x 96 back. repaint()
    // paints before it returns, so the old size is there without settling.
    EXPECT_EQ(card->size(), QSize(120, 40));
    card->repaint();
    EXPECT_EQ(card->size(), QSize(71, 96));
    Settle();
    EXPECT_EQ(card->size(), QSize(71, 96));
    EXPECT_EQ(CardOnScreen(), Picture("H1"));

    // Through the window's own paint cycle too.
    card->resize(30, 200);
    Settle();
    EXPECT_EQ(card->size(), QSize(71, 96));
}

TEST_F(CardTest, ResizedHiddenCardKeepsItsSizeUntilItPaints)
{
    card->hide();
    card->resize(50, 50);
    // A write to a hidden card paints nothing, so it does not restore the size either; that waits
    // for the paint after show().
    card->SetValue(3);
    Settle();
    EXPECT_EQ(card->size(), QSize(50, 50));
    card->show();
    Settle();
    EXPECT_EQ(card->size(), QSize(71, 96));
}

// A missing picture draws nothing, says why, and everything goes on.
class MissingPictureTest : public CardTest {
protected:
    // Qt takes a plain function pointer as message handler, so this is static and can reach only
    // static storage.
    static void Capture(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        messages().append(message);
    }
    // The list lives as long as the process, so a test must clear it before it starts capturing.
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }
};

TEST_F(MissingPictureTest, CardStaysBlankAndWarns)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    ScopedBitmapFolder folder(empty.path());
    messages().clear();
    // The handler is process-wide. No fatal assertion may stand between here and the restore
    // below, because its early return would leave Capture installed for later tests.
    const QtMessageHandler previous = qInstallMessageHandler(&Capture);

    card->show();
    Settle(); // the paint cycle must survive the failed load
    card->SetValue(10);
    card->SetSuit(Spades);
    Settle();
    qInstallMessageHandler(previous);

    // One paint for show() and one for each setter. The names asked for run H1, H10, S10, and the
    // first and last are looked for in the messages.
    EXPECT_GE(recorder.CountFor(card), 3);
    EXPECT_TRUE(IsPlain(CardOnScreen(), kBackground)) << "nothing may be drawn for a missing picture";
    EXPECT_TRUE(messages().contains("CardWidget: Resource H1 not found")) << messages().join('\n').toStdString();
    EXPECT_TRUE(messages().contains("CardWidget: Resource S10 not found")) << messages().join('\n').toStdString();
    EXPECT_EQ(card->size(), QSize(71, 96));
}

TEST_F(CardTest, DrawsWhateverPictureTheNameLeadsTo)
{
    // Every paint looks the picture up anew: nothing is kept from the last one.
    card->show();
    Settle();
    // Proves that the usual H1 was drawn before the folder changes, so a picture kept from that
    // paint would show up below.
    ASSERT_EQ(CardOnScreen(), Picture("H1"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage other(71, 96, QImage::Format_RGB32);
    other.fill(QColor(200, 10, 10));
    // The first and last pixels of the 71 x 96 picture differ from the fill, so a shifted or
    // cropped drawing cannot pass.
    other.setPixel(0, 0, qRgb(1, 2, 3));
    other.setPixel(70, 95, qRgb(4, 5, 6));
    ASSERT_TRUE(other.save(dir.filePath("H1.bmp"), "BMP"));
    ScopedBitmapFolder folder(dir.path());
    // The value is 1 already and the name stays H1; the write serves only to force a paint, which
    // now finds the file in the new folder.
    card->SetValue(1);
    EXPECT_EQ(CardOnScreen(), other);
}

TEST_F(CardTest, ClickAndDoubleClickAreSignalled)
{
    card->show();
    Settle();
    QSignalSpy clicks(card, &CardWidget::clicked);
    QSignalSpy doubles(card, &CardWidget::doubleClicked);
    QSignalSpy presses(card, &CardWidget::mousePressed);
    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(presses.count(), 1);
    QTest::mouseClick(card, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1) << "only the left button clicks";
    QTest::mousePress(card, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The card is 71 wide, so x = 200 puts the release outside it although the press was on it.
    QTest::mouseRelease(card, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_EQ(clicks.count(), 1) << "a release off the card is no click";
    QTest::mouseDClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(doubles.count(), 1);
}

// Every legal field combination names one picture of 71 x 96, and the card
// draws exactly that picture.
struct PictureCase {
    int value;
    CardSuit suit;
    bool showDeck;
    BackDesign design;
    QString name;
};

// Lists the 52 faces, then one back for each design. The fields that must not matter vary too:
// faces carry changing designs, backs changing values and suits. For k = 5 the case is value 6,
// Diamonds, design 5 and the name LEAVES1.
std::vector<PictureCase> AllPictures()
{
    std::vector<PictureCase> cases;
    const char letters[] = {'S', 'D', 'C', 'H'};
    for (CardSuit suit : {Spades, Diamonds, Clubs, Hearts})
        for (int value = 1; value <= 13; ++value)
            cases.push_back({value, suit, false, BackDesign((value + suit) % BackDesignCount),
                             QString(QChar(letters[suit])) + QString::number(value)});
    // Kept in the order of BackDesign, with an entry for each design, because the loop below
    // indexes it up to BackDesignCount.
    const char *backs[] = {"STD1", "STD2", "FISHES1", "FISHES2", "BEACH", "LEAVES1",
                           "LEAVES2", "ROBOT", "ROSES", "SHELL", "CASTLE", "HAND"};
    for (int k = 0; k < BackDesignCount; ++k)
        cases.push_back({1 + k, CardSuit(k % 4), true, BackDesign(k), QString::fromLatin1(backs[k])});
    return cases;
}

class CardPictureTest : public CardTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(CardPictureTest, FieldsNameAPictureAndTheCardDrawsIt)
{
    const PictureCase &c = GetParam();
    card->show();
    card->SetDeckType(c.design);
    card->SetValue(c.value);
    card->SetSuit(c.suit);
    card->SetShowDeck(c.showDeck);
    EXPECT_EQ(card->PictureName(), c.name);

    QImage picture;
    ASSERT_NO_THROW(picture = LoadBitmapResource(c.name)) << c.name.toStdString();
    EXPECT_EQ(picture.size(), QSize(71, 96));
    EXPECT_EQ(CardOnScreen(), Rgb(picture));
    // grab() renders the widget by itself, so this checks the drawing apart from what the window
    // has on the screen.
    EXPECT_EQ(Rgb(card->grab().toImage()), Rgb(picture));
}

// The picture names serve as test name endings, which works because they are unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(AllFields, CardPictureTest, ::testing::ValuesIn(AllPictures()),
                         [](const auto &info) { return info.param.name.toStdString(); });

TEST_F(CardTest, FaceAndBackAreDifferentPictures)
{
    card->show();
    card->SetValue(1);
    card->SetSuit(Spades);
    const QImage face = CardOnScreen();
    for (int k = 0; k < BackDesignCount; ++k) {
        // The design is set while the face is up and shows only after the turn. Each pass ends on
        // the face again, which also proves that the turn kept value and suit.
        card->SetDeckType(BackDesign(k));
        card->SetShowDeck(true);
        const QImage back = CardOnScreen();
        EXPECT_NE(back, face) << "design " << k;
        EXPECT_EQ(back, Rgb(LoadBitmapResource(BackPictureName(BackDesign(k)))));
        card->SetShowDeck(false);
        EXPECT_EQ(CardOnScreen(), face);
    }
}

} // namespace
} // namespace tarvik
