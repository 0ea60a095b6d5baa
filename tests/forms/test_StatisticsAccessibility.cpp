// The statistics window as a screen reader finds it: a window whose grids
// are tables, whose lists are labelled by their captions, and where nothing
// that takes the focus is nameless.
#include "forms/HandAccuracyGrid.h"
#include "forms/StatisticsWindow.h"
#include "history/History.h"
#include "trainer/BuiltInCharts.h"

#include <QAccessible>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarvik {
namespace {

constexpr std::int64_t kNow = 1797422400000; // 2026-12-16 12:00 UTC

// Builds a hand-groups answer whose labels and verdict are both derived from the two numbers, so
// they cannot contradict each other: group 1 answered 2 gets the labels "1" and "2" and counts as
// wrong.
AnswerRecord Answer(std::int64_t atMs, const char *kind, int group, int answer)
{
    AnswerRecord record;
    record.atMs = atMs;
    record.chartId = BuiltInCharts::HandGroupsId;
    record.chartFingerprint = BuiltInCharts::HandGroups().Fingerprint();
    // The parsed kind is dereferenced unchecked, so a caller must pass a valid name such as "72o".
    // The first of the kind's hands stands for the whole kind.
    record.hand = HandKind::Parse(kind)->OrderedHands().front();
    record.truth = group;
    record.given = answer;
    record.truthLabel = std::to_string(group);
    record.givenLabel = std::to_string(answer);
    record.right = group == answer;
    record.answerMs = 1500;
    record.filters = "uniform";
    return record;
}

// AKs (group 1) answered right once and as 2 once, 72o (no group) right.
class StatisticsForScreenReader : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the cases may use the window and
    // the history without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(history.Open(dir.filePath(QStringLiteral("history.sqlite3")).toStdString(), kNow), HistoryState::Ok);
        // The run begins 60 s before the fixed now and the answers follow at 50, 40 and 30 s
        // before it, so all three belong to the scope chosen below.
        history.StartRun(kNow - 60000);
        for (const AnswerRecord &record : {Answer(kNow - 50000, "AKs", 1, 1), Answer(kNow - 40000, "AKs", 1, 2),
                                           Answer(kNow - 30000, "72o", 0, 0)})
            ASSERT_TRUE(history.Record(record));
        window = std::make_unique<StatisticsWindow>(history, nullptr);
        window->SetClock([] { return kNow; });
        window->SetScope(StatisticsScope::ThisRun);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Qt owns the interface returned, so nobody deletes it. It is null for an object without one,
    // and the callers use it unchecked.
    QAccessibleInterface *Face(QObject *object) const { return QAccessible::queryAccessibleInterface(object); }

    // Members are destroyed in reverse order: the window goes before the history it reads, and the
    // folder with the file goes last.
    QTemporaryDir dir;
    History history;
    std::unique_ptr<StatisticsWindow> window;
};

TEST_F(StatisticsForScreenReader, IsAWindowWithANamedTabContainerAndALabelledList)
{
    EXPECT_EQ(Face(window.get())->role(), QAccessible::Window);
    EXPECT_FALSE(Face(window->Ui().tabs)->text(QAccessible::Name).isEmpty());

    QStringList labels;
    // Each relation is a pair of an interface and its role. Only those that label the chooser are
    // asked for, and the comparison below demands exactly one, so a second caption would fail too.
    for (const auto &[label, relation] : Face(window->Ui().scopeChooser)->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Show:")});
}

TEST_F(StatisticsForScreenReader, HandsGridIsATableOfWhatWasAnswered)
{
    QAccessibleTableInterface *table = Face(window->Ui().hands)->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("AKs: 2 answers, 50 % right"));
    // Ranks run from the Ace at 0 to the 2 at 12, so the 7 is column 7. An offsuit kind lies below
    // the diagonal: the lower card gives the row, the higher one the column.
    EXPECT_EQ(table->cellAt(12, 7)->text(QAccessible::Name), QStringLiteral("72o: 1 answer, 100 % right"));
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("AA: never answered"));
}

TEST_F(StatisticsForScreenReader, ConfusionCellsSayTheirRowAndColumnAndEmptyOnesAreNamed)
{
    window->Ui().tabs->setCurrentWidget(window->Ui().confusions->parentWidget());
    QAccessibleTableInterface *table = Face(window->Ui().confusions)->tableInterface();
    ASSERT_NE(table, nullptr);
    const QString right = table->cellAt(1, 1)->text(QAccessible::Name);
    EXPECT_TRUE(right.startsWith(QStringLiteral("Group 1 answered right: 1, "))) << right.toStdString();
    // The visible cell breaks its count and percentage over two lines; the spoken name has to stay
    // on one.
    EXPECT_FALSE(right.contains(QLatin1Char('\n'))) << right.toStdString();
    const QString wrong = table->cellAt(1, 2)->text(QAccessible::Name);
    EXPECT_TRUE(wrong.startsWith(QStringLiteral("Group 1 answered as 2: 1, "))) << wrong.toStdString();
    EXPECT_EQ(table->cellAt(3, 4)->text(QAccessible::Name), QStringLiteral("Group 3 answered as 4: none"));
}

TEST_F(StatisticsForScreenReader, NothingThatTakesTheFocusIsNameless)
{
    // The two grids share their pages with other widgets, hence their parents; the last two are
    // pages themselves. The cast gives the braced list a single element type.
    for (QWidget *page : {window->Ui().hands->parentWidget(), window->Ui().confusions->parentWidget(),
                          static_cast<QWidget *>(window->Ui().groups), window->Ui().daily}) {
        window->Ui().tabs->setCurrentWidget(page);
        // A std::function rather than auto, because the lambda has to call itself by name.
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
            const QAccessible::State state = node->state();
            // Widgets on the tabs behind are invisible and skipped here, which is why the outer
            // loop brings every listed page to the front before walking the whole window again.
            if (state.focusable && !state.invisible) {
                const QString parent = node->parent() ? node->parent()->text(QAccessible::Name) : QString();
                EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty())
                    << "role " << node->role() << " in '" << parent.toStdString() << "' on the tab '"
                    << window->Ui().tabs->tabText(window->Ui().tabs->currentIndex()).toStdString() << "'";
            }
            for (int index = 0; index < node->childCount(); ++index)
                if (QAccessibleInterface *child = node->child(index))
                    walk(child);
        };
        walk(Face(window.get()));
    }
}

} // namespace
} // namespace tarvik
