/*
 * Drives the charts window as a player would, with mouse, keys, typed text and the clipboard, and
 * compares three views of a chart: the one in the window, the one in its file and what the
 * controls show. The fixture gives each test a temporary folder and a shown window; its helpers
 * read the files through a store of their own, so they see what was really written. Edits go onto
 * an undo stack and reach the file after a delay, which is why tests either call SaveNow or run
 * the event loop until the save is done. The later tests change files behind the window's back to
 * check reloading and conflicts.
 */
#include "forms/ChartsWindow.h"

#include "forms/ChartColors.h"

#include "FormTestSupport.h"
#include "session/ChartStore.h"
#include "session/TextFile.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/ChartText.h"

#include <QAccessible>
#include <QAction>
#include <QPainter>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace tarvik {
namespace {

namespace fs = std::filesystem;

HandKind Kind(const char *text)
{
    return *HandKind::Parse(text);
}

WeightedRange Range(std::string_view text)
{
    const RangeParse parse = ParseRange(text);
    EXPECT_TRUE(parse.range) << text;
    return parse.range.value_or(WeightedRange());
}

// A charts window over a folder of its own, with no example charts in it.
class ChartsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder and the marker have to be there before the window opens on them. Tests that
        // count library rows rely on starting with the built-in chart alone.
        ASSERT_TRUE(m_dir.isValid());
        folder = fs::path(m_dir.path().toStdString()) / "charts";
        fs::create_directories(folder);
        std::ofstream(folder / std::string(ChartStore::ExamplesMarker)) << "";
        Open();
    }

    void Open()
    {
        window = std::make_unique<ChartsWindow>(folder);
        window->show();
        // A fatal failure here only leaves Open, not the test that called it. Waiting for the
        // exposure matters to the tests that send mouse and key events to the grid or ask where a
        // cell is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void Reopen()
    {
        // The old window is destroyed before the new one is made. The two never share the folder,
        // and the new one can know of the charts only what the old one wrote.
        window.reset();
        Open();
    }

    // A new chart, selected: Raise, Call, Fold, Fold the default.
    std::string NewChart()
    {
        const std::string id = window->NewChart(QStringLiteral("Open"));
        EXPECT_FALSE(id.empty()) << window->Ui().status->text().toStdString();
        return id;
    }

    // The chart of the id as its file holds it now.
    std::optional<HandChart> OnDisk(const std::string &id) const
    {
        // A fresh store on each call reads the folder again, so edits that exist only in the
        // window do not show. The result is empty when no file holds the id.
        ChartStore store(folder);
        for (StoredChart &stored : store.LoadAll().charts)
            if (stored.chart.Id() == id)
                return stored.chart;
        return std::nullopt;
    }

    // Gives an empty path when no file holds the id. Tests that delete or remove a file have to
    // ask for its path first, as it cannot be found this way afterwards.
    fs::path FileOf(const std::string &id) const
    {
        ChartStore store(folder);
        for (const StoredChart &stored : store.LoadAll().charts)
            if (stored.chart.Id() == id)
                return stored.file;
        return {};
    }

    QPoint CellCentre(HandKind kind) const
    {
        return window->Ui().grid->CellRect(kind).center().toPoint();
    }

    // Index 0 and up are the answers in chart order; the dealt range follows them, at the index
    // AnswerCount(). An index past the end throws.
    const ChartsWindow::RangeField &Field(int index) const
    {
        return window->Ui().ranges.at(std::size_t(index));
    }

    // Declared before the window, so it is destroyed after it: the folder still exists while the
    // window closes down and may write its last edits.
    QTemporaryDir m_dir;
    fs::path folder;
    std::unique_ptr<ChartsWindow> window;
};

TEST_F(ChartsWindowTest, BuiltInGroupsComeFirstAndOnlyTheirCopyCanBeEdited)
{
    ASSERT_GE(window->ChartCount(), 1);
    EXPECT_EQ(window->ChartAt(0).Id(), BuiltInCharts::HandGroupsId);
    EXPECT_TRUE(window->IsBuiltIn(0));
    EXPECT_EQ(window->CurrentChart().Id(), BuiltInCharts::HandGroupsId);

    // Taken by value, to compare with after the refused edits and again at the end, when the copy
    // of the chart has been painted.
    const HandChart groups = window->CurrentChart();
    EXPECT_FALSE(window->PaintKinds({Kind("72o")}));
    EXPECT_FALSE(window->RenameCurrent(QStringLiteral("Mine")));
    EXPECT_FALSE(window->DeleteCurrent());
    EXPECT_FALSE(window->Ui().renameAction->isEnabled());
    EXPECT_TRUE(window->Ui().ranges.front().text->isReadOnly());
    EXPECT_EQ(window->CurrentChart(), groups);

    const std::string copy = window->DuplicateCurrent();
    ASSERT_FALSE(copy.empty());
    EXPECT_NE(copy, BuiltInCharts::HandGroupsId);
    EXPECT_EQ(window->CurrentChart().Id(), copy);
    window->SetBrushAnswer(1);
    EXPECT_TRUE(window->PaintKinds({Kind("72o")}));
    // Writes the waiting edit now; without this the file would still hold the copy as it was
    // before 72o was painted.
    window->SaveNow();
    const std::optional<HandChart> saved = OnDisk(copy);
    ASSERT_TRUE(saved) << "the copy was not saved";
    EXPECT_EQ(*saved, window->CurrentChart());
    EXPECT_EQ(BuiltInCharts::HandGroups(), groups) << "the built-in chart changed";
}

TEST_F(ChartsWindowTest, NewChartsAreSavedAtOnceUnderNamesOfTheirOwn)
{
    const std::string first = NewChart();
    const std::string second = NewChart();
    EXPECT_NE(first, second);
    EXPECT_EQ(window->FindChart(second)->Name(), "Open 2");
    EXPECT_TRUE(OnDisk(first));
    EXPECT_TRUE(OnDisk(second));
    // The built-in chart and the two new ones make three rows, and the newest, in row 2, is the
    // selected one.
    EXPECT_EQ(window->Ui().library->count(), 3);
    EXPECT_EQ(window->Ui().library->currentRow(), 2);
}

TEST_F(ChartsWindowTest, DraggingPaintsTheCrossedCellsAsOneEdit)
{
    NewChart();
    const HandChart before = window->CurrentChart();
    window->SetBrushAnswer(0);
    ChartGridEditor *grid = window->Ui().grid;
    // The three cells lie next to each other in the top row. The press paints the first, the moves
    // add the others, and the release ends the stroke, which the undo stack must hold as a single
    // step.
    QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(Kind("AA")));
    QTest::mouseMove(grid, CellCentre(Kind("AKs")));
    QTest::mouseMove(grid, CellCentre(Kind("AQs")));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, CellCentre(Kind("AQs")));
    const HandChart &chart = window->CurrentChart();
    for (const char *kind : {"AA", "AKs", "AQs"})
        EXPECT_EQ(chart.PureAnswer(CombosOf(Kind(kind)).front()), 0) << kind << " not painted Raise";
    EXPECT_EQ(chart.PureAnswer(CombosOf(Kind("KK")).front()), 2) << "a cell not crossed was painted";
    EXPECT_EQ(grid->CellName(Kind("AKs")), QStringLiteral("AKs: Raise 100 %"));

    ASSERT_EQ(window->CurrentUndoStack()->count(), 1) << "one stroke, one edit";
    window->Ui().undoAction->trigger();
    EXPECT_EQ(window->CurrentChart(), before);
    window->Ui().redoAction->trigger();
    EXPECT_EQ(window->CurrentChart().AnswerRange(0), Range("AA, AKs, AQs"));
}

TEST_F(ChartsWindowTest, KeyboardMovesPaintsAndSelects)
{
    NewChart();
    ChartGridEditor *grid = window->Ui().grid;
    grid->setFocus();
    window->SetBrushAnswer(1);
    // The cursor starts on AA, so Right lands on AKs, and Down from there on KK. Space paints with
    // the brush, while Ctrl+Space selects the cell and leaves the chart alone.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(window->CurrentChart().AnswerRange(1), Range("AKs"));
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(grid->SelectedKinds(), std::vector<HandKind>{Kind("KK")});
    // Selects the whole row the cursor is in, 13 cells, in place of the one cell picked with
    // Ctrl+Space.
    window->SelectRow();
    EXPECT_EQ(grid->Selected().count(), 13u);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_TRUE(grid->Selected().none());
}

TEST_F(ChartsWindowTest, GridCellsAreNamedForAScreenReader)
{
    NewChart();
    window->SetBrushAnswer(0);
    window->PaintKinds({Kind("AKs")});
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(window->Ui().grid);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->childCount(), HandKind::Count);
    // A kind's id is its child index, so child() and indexOfChild() must undo each other. A
    // different order would make a screen reader name the wrong cells.
    QAccessibleInterface *cell = grid->child(Kind("AKs").Id());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("AKs: Raise 100 %"));
    EXPECT_EQ(grid->child(Kind("72o").Id())->text(QAccessible::Name), QStringLiteral("72o: Fold 100 %"));
    EXPECT_EQ(grid->indexOfChild(cell), Kind("AKs").Id());
    // Qt gives accessible rectangles in screen coordinates and childAt() expects the same, so the
    // centre can be passed straight on. A grid that answered in its own coordinates would find
    // another cell or none.
    const QRect place = cell->rect();
    EXPECT_EQ(grid->childAt(place.center().x(), place.center().y()), cell);
    window->SelectRange(QStringLiteral("AKs"));
    EXPECT_TRUE(cell->state().selected);
}

TEST_F(ChartsWindowTest, MixedFrequencyShowsAsSharesInTheCellAndItsName)
{
    NewChart();
    ASSERT_TRUE(window->SelectRange(QStringLiteral("AKs, QQ")));
    window->SetBrushAnswer(0);
    // Raise gets 7000 and Fold keeps 3000. Giving Call 2000 then scales both to the 8000 that is
    // left, 5600 and 2400, for every combination of the two selected kinds.
    ASSERT_TRUE(window->SetSelectedFrequency(7000));
    window->SetBrushAnswer(1);
    ASSERT_TRUE(window->SetSelectedFrequency(2000));
    const HandChart &chart = window->CurrentChart();
    for (Combo combo : CombosOf(Kind("QQ")))
        EXPECT_EQ(std::vector<Share>(chart.Cell(combo).begin(), chart.Cell(combo).end()),
                  (std::vector<Share>{5600, 2000, 2400}));
    EXPECT_EQ(window->Ui().grid->CellName(Kind("AKs")), QStringLiteral("AKs: Raise 56 %, Call 20 %, Fold 24 %"));
    EXPECT_TRUE(window->Ui().grid->CellDetails(Kind("QQ")).contains(QStringLiteral("6 combinations")));

    // The bands: a picture of the grid has Raise's colour on the left of the
    // AKs cell and Fold's on its right.
    ChartGridEditor *grid = window->Ui().grid;
    // Clears the selection so that no mark of it can lie over the pixels compared below.
    grid->SetSelection({});
    QImage picture(grid->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        grid->Render(painter, grid->rect());
    }
    const QRectF cell = grid->CellRect(Kind("AKs"));
    // Raise fills the left 56 % of the width and Fold the last 24 %, from 76 % on, so samples at
    // 15 % and 85 % fall well inside their bands and away from the edges between them.
    const QColor left = picture.pixelColor(QPointF(cell.left() + cell.width() * 0.15, cell.top() + cell.height() * 0.85).toPoint());
    const QColor right = picture.pixelColor(QPointF(cell.left() + cell.width() * 0.85, cell.top() + cell.height() * 0.85).toPoint());
    EXPECT_EQ(left, AnswerColor(chart, 0));
    EXPECT_EQ(right, AnswerColor(chart, 2));

    // The default answer cannot go below the whole where no one takes the rest.
    ASSERT_TRUE(window->SelectRange(QStringLiteral("72o")));
    window->SetBrushAnswer(2);
    EXPECT_FALSE(window->SetSelectedFrequency(5000));
    EXPECT_FALSE(window->Ui().status->text().isEmpty());
}

TEST_F(ChartsWindowTest, TextAndGridFollowEachOther)
{
    NewChart();
    // Grid to text.
    window->SetBrushAnswer(0);
    // AA and KK have 6 combinations each and AKs has 4: the 16 in the caption, which is 1.2 % of
    // all 1326. The two pairs are written together as KK+.
    window->PaintKinds({Kind("AA"), Kind("KK"), Kind("AKs")});
    EXPECT_EQ(Field(0).text->toPlainText(), QStringLiteral("KK+,AKs"));
    EXPECT_TRUE(Field(0).caption->text().startsWith(QStringLiteral("Raise: 16 combos, 1.2 %")))
        << Field(0).caption->text().toStdString();
    EXPECT_TRUE(Field(2).text->isReadOnly()) << "the default answer's range is what the others leave";

    // Text to grid, as typed.
    Field(1).text->setFocus();
    // With everything selected, the first key replaces the old text. The keys pass through
    // half-typed ranges that do not parse, yet the painting and the whole typing must come to two
    // undo steps.
    Field(1).text->selectAll();
    QTest::keyClicks(Field(1).text, QStringLiteral("QQ, AQs:0.5"));
    const HandChart &chart = window->CurrentChart();
    EXPECT_EQ(chart.AnswerRange(1), Range("QQ, AQs:0.5"));
    EXPECT_EQ(window->Ui().grid->CellName(Kind("AQs")), QStringLiteral("AQs: Call 50 %, Fold 50 %"));
    EXPECT_EQ(Field(1).text->toPlainText(), QStringLiteral("QQ, AQs:0.5")) << "the text being typed was rewritten";
    EXPECT_EQ(window->CurrentUndoStack()->count(), 2) << "typing in one field is one edit";

    // The dealt range.
    window->SetView(ChartGridEditor::View::Dealt);
    const int dealtField = chart.AnswerCount();
    Field(dealtField).text->setPlainText(QStringLiteral("22+"));
    // 22+ covers the 13 pairs with 6 combinations each, 78 in all.
    EXPECT_EQ(window->CurrentChart().DealtCount(), 78);
    EXPECT_EQ(window->Ui().grid->CellName(Kind("AKs")), QStringLiteral("AKs: not dealt"));
    // In the dealt view painting changes the dealt range and not an answer, so AKs is added to the
    // field of dealt hands.
    window->PaintKinds({Kind("AKs")});
    EXPECT_EQ(Field(dealtField).text->toPlainText(), QStringLiteral("22+,AKs"));
}

TEST_F(ChartsWindowTest, ErrorShowsUnderTheFieldAndTheChartKeepsItsLastGoodState)
{
    NewChart();
    Field(0).text->setPlainText(QStringLiteral("AA"));
    const HandChart good = window->CurrentChart();
    // Columns count from 1: the two letters, the comma and the space come before the bad part,
    // which starts at 5. A run of kickers has to begin with the higher one, so K2-K5 fails where
    // K5-K2 is accepted further down.
    Field(0).text->setPlainText(QStringLiteral("AA, K2-K5"));
    EXPECT_EQ(window->CurrentChart(), good);
    EXPECT_FALSE(Field(0).problem->isHidden());
    EXPECT_TRUE(Field(0).problem->text().startsWith(QStringLiteral("Column 5: 'K2-K5'")))
        << Field(0).problem->text().toStdString();
    EXPECT_EQ(Field(0).text->toPlainText(), QStringLiteral("AA, K2-K5")) << "the player's text was thrown away";

    Field(0).text->setPlainText(QStringLiteral("AA, K5-K2"));
    EXPECT_TRUE(Field(0).problem->isHidden());
    EXPECT_EQ(window->CurrentChart().AnswerRange(0), Range("AA, K5-K2"));
}

TEST_F(ChartsWindowTest, PasteTakesAnyDialectIntoTheChosenAnswer)
{
    NewChart();
    window->SetBrushAnswer(1);
    // Here the weight stands in front as a percentage: QQ is taken whole and AKs at a quarter, the
    // same as AKs:0.25.
    QGuiApplication::clipboard()->setText(QStringLiteral("100: QQ, 25: AKs"));
    ASSERT_TRUE(window->PasteIntoAnswer());
    EXPECT_EQ(window->CurrentChart().AnswerRange(1), Range("QQ, AKs:0.25"));

    const HandChart before = window->CurrentChart();
    // The semicolon is the third character and does not separate hands, so nothing is pasted, not
    // even the QQ before it.
    QGuiApplication::clipboard()->setText(QStringLiteral("QQ; AKs"));
    EXPECT_FALSE(window->PasteIntoAnswer());
    EXPECT_EQ(window->CurrentChart(), before);
    EXPECT_TRUE(window->Ui().status->text().contains(QStringLiteral("Column 3"))) << window->Ui().status->text().toStdString();

    window->SetBrushAnswer(2);
    QGuiApplication::clipboard()->setText(QStringLiteral("AA"));
    EXPECT_FALSE(window->PasteIntoAnswer()) << "pasted into the default answer";
}

struct CopyCase {
    const char *name;
    RangeDialect dialect;
    const char *answer; // empty: the dialect cannot hold the range
};

class ChartsWindowCopyTest : public ChartsWindowTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(ChartsWindowCopyTest, CopiesTheAnswerAndTheChartInTheDialect)
{
    const CopyCase &c = GetParam();
    NewChart();
    Field(0).text->setPlainText(QStringLiteral("AA,AKs:0.25,AQo-ATo:0.75"));
    Field(1).text->setPlainText(QStringLiteral("KK"));
    // A known text shows whether a refused copy left the clipboard alone; an empty clipboard could
    // not tell that from having been cleared.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    window->SetBrushAnswer(0);
    const bool copied = window->CopyAnswer(c.dialect);
    // Runs after CopyAnswer and replaces what that put on the clipboard, so the lines read below
    // are those of the whole chart, one for each answer.
    const bool chartCopied = window->CopyChart(c.dialect);
    if (!*c.answer) {
        EXPECT_FALSE(copied);
        EXPECT_FALSE(chartCopied);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
        return;
    }
    ASSERT_TRUE(copied);
    ASSERT_TRUE(chartCopied);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Raise: ") + QLatin1String(c.answer));
    EXPECT_EQ(lines[1], QStringLiteral("Call: ") + QString::fromStdString(*WriteRange(Range("KK"), c.dialect)));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Fold: ")));
    // What was copied reads back as the same range.
    EXPECT_EQ(Range(lines[0].mid(7).toStdString()), window->CurrentChart().AnswerRange(0));
}

// The range is typed as AA, AKs at 0.25 and AQo-ATo at 0.75, but is expected back with the heavier
// weights first. The plain dialect has no way to write a weight, so one weighted hand is enough to
// refuse both copies.
INSTANTIATE_TEST_SUITE_P(Dialects, ChartsWindowCopyTest,
                         ::testing::Values(CopyCase{"Solver", RangeDialect::Solver, "AA,AQo-ATo:0.75,AKs:0.25"},
                                           CopyCase{"Equilab", RangeDialect::Equilab, "100: AA, 75: AQo-ATo, 25: AKs"},
                                           CopyCase{"Flopzilla", RangeDialect::Flopzilla, "AA, [75]AQo-ATo[/75], [25]AKs[/25]"},
                                           CopyCase{"PlainRefusesWeights", RangeDialect::Plain, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// One edit of the window and the name it is reported under. It runs on a chart whose AA and AKs
// are painted Raise, has to return true and must really change the chart, or the test stops before
// it gets to undo.
struct EditCase {
    const char *name;
    std::function<bool(ChartsWindow &)> edit;
};

class ChartsWindowUndoTest : public ChartsWindowTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ChartsWindowUndoTest, EveryEditUndoesAndRedoesExactly)
{
    NewChart();
    window->SetBrushAnswer(0);
    window->PaintKinds({Kind("AA"), Kind("AKs")});
    // Both states are kept as copies and compared as whole charts, so an undo that forgot a name,
    // a colour, a key or the order of the answers fails as well.
    const HandChart before = window->CurrentChart();
    ASSERT_TRUE(GetParam().edit(*window));
    const HandChart after = window->CurrentChart();
    ASSERT_NE(after, before);
    window->Ui().undoAction->trigger();
    EXPECT_EQ(window->CurrentChart(), before);
    window->Ui().redoAction->trigger();
    EXPECT_EQ(window->CurrentChart(), after);
    // Undoes a second time and then saves, to show that an undone state is written like any other
    // edit and that the file does not keep the state that was left.
    window->Ui().undoAction->trigger();
    window->SaveNow();
    EXPECT_EQ(OnDisk(before.Id()), before) << "the undone state was not saved";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ChartsWindowUndoTest,
    ::testing::Values(
        EditCase{"Paint", [](ChartsWindow &w) { return w.PaintKinds({Kind("KK")}); }},
        EditCase{"Frequency", [](ChartsWindow &w) { return w.SelectRange(QStringLiteral("AA")) && w.SetSelectedFrequency(4000); }},
        EditCase{"Typing", [](ChartsWindow &w) {
                     // Setting the text gives no result to pass on, so the edit reports true and
                     // the comparison of the charts before and after shows whether it worked.
                     w.Ui().ranges.front().text->setPlainText(QStringLiteral("QQ+"));
                     return true;
                 }},
        EditCase{"Paste", [](ChartsWindow &w) {
                     QGuiApplication::clipboard()->setText(QStringLiteral("JJ:0.5"));
                     return w.PasteIntoAnswer();
                 }},
        EditCase{"Dealt", [](ChartsWindow &w) {
                     // Switching the view must not count as an edit of its own, since a single
                     // undo has to bring the chart back.
                     w.SetView(ChartGridEditor::View::Dealt);
                     return w.PaintKinds({Kind("72o")});
                 }},
        EditCase{"RenameChart", [](ChartsWindow &w) { return w.RenameCurrent(QStringLiteral("Renamed")); }},
        EditCase{"AddAnswer", [](ChartsWindow &w) { return w.AddAnswer(QStringLiteral("All in")); }},
        EditCase{"RenameAnswer", [](ChartsWindow &w) { return w.RenameAnswer(0, QStringLiteral("Open")); }},
        EditCase{"Recolour", [](ChartsWindow &w) { return w.SetAnswerColor(0, QColor(0x12, 0x34, 0x56)); }},
        EditCase{"Key", [](ChartsWindow &w) { return w.SetAnswerKey(0, QStringLiteral("o")); }},
        EditCase{"Reorder", [](ChartsWindow &w) { return w.MoveAnswer(0, 1); }},
        EditCase{"Remove", [](ChartsWindow &w) { return w.RemoveAnswer(0); }},
        EditCase{"Default", [](ChartsWindow &w) { return w.MakeDefaultAnswer(1); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChartsWindowTest, EditsThatTheFileCouldNotHoldAreRefused)
{
    NewChart();
    const HandChart before = window->CurrentChart();
    EXPECT_FALSE(window->RenameAnswer(0, QStringLiteral("Fold"))) << "two answers called Fold";
    EXPECT_FALSE(window->SetAnswerKey(0, QStringLiteral("f"))) << "two answers on one key";
    EXPECT_FALSE(window->AddAnswer(QStringLiteral("A|B")));
    // One comparison after all three refusals: a call that returned false but had already changed
    // an answer would show here.
    EXPECT_EQ(window->CurrentChart(), before);
    EXPECT_FALSE(window->Ui().status->text().isEmpty());
}

TEST_F(ChartsWindowTest, EditsAreSavedAfterAMomentAndTheTitleShowsTheWait)
{
    const std::string id = NewChart();
    window->PaintKinds({Kind("AA")});
    EXPECT_TRUE(window->HasPendingSave());
    EXPECT_TRUE(window->isWindowModified());
    // No events are handled between the painting and this check, so a delayed save cannot have run
    // yet. The wait below runs the event loop, which lets it happen.
    EXPECT_NE(OnDisk(id), window->CurrentChart()) << "saved at once, not after a moment";
    QTRY_VERIFY_WITH_TIMEOUT(!window->HasPendingSave(), 5000);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(OnDisk(id), window->CurrentChart());
}

TEST_F(ChartsWindowTest, PaintedAndPastedChartsSurviveARestartExactly)
{
    const std::string painted = NewChart();
    window->SetBrushAnswer(0);
    window->PaintKinds({Kind("AA"), Kind("KK"), Kind("AKs")});
    ASSERT_TRUE(window->SelectRange(QStringLiteral("AKs")));
    window->SetBrushAnswer(1);
    // AKs was all Raise, so this leaves 6667 for Raise and 3333 for Call. Such uneven shares would
    // show any rounding when the chart is written and read back.
    ASSERT_TRUE(window->SetSelectedFrequency(3333));
    const HandChart paintedChart = window->CurrentChart();

    const std::string pasted = NewChart();
    window->SetBrushAnswer(0);
    // The bracketed weight holds for the whole group up to its closing mark, both QQ-99 and
    // A5s-A2s, while AKo is taken whole.
    QGuiApplication::clipboard()->setText(QStringLiteral("[40]QQ-99, A5s-A2s[/40], AKo"));
    ASSERT_TRUE(window->PasteIntoAnswer());
    const HandChart pastedChart = window->CurrentChart();

    // Nothing was saved by hand after the paste, so an edit that is still waiting has to be
    // written as the old window goes.
    Reopen();
    ASSERT_TRUE(window->FindChart(painted));
    ASSERT_TRUE(window->FindChart(pasted));
    EXPECT_EQ(*window->FindChart(painted), paintedChart);
    EXPECT_EQ(*window->FindChart(pasted), pastedChart);
}

TEST_F(ChartsWindowTest, DeletingKeepsADatedBackup)
{
    const std::string id = NewChart();
    window->PaintKinds({Kind("AA")});
    const HandChart chart = window->CurrentChart();
    // Looked up while the file is still there; its name is also the start of the backup's name,
    // which goes on with ".deleted-" and more.
    const fs::path file = FileOf(id);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(window->DeleteCurrent());
    EXPECT_FALSE(window->FindChart(id));
    EXPECT_FALSE(fs::exists(file));
    std::vector<fs::path> backups;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(file.filename().string() + ".deleted-"))
            backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    // The edit that waited went into the backup, not lost.
    EXPECT_EQ(ParseChart(ReadSmallFile(backups.front(), ChartLimits::MaxFileBytes).text).chart, chart);
    // Waits longer than the save delay, so that a save left over from the painting would have run
    // by now and written the file again.
    QTest::qWait(ChartsWindow::SaveDelayMs + 100);
    EXPECT_FALSE(OnDisk(id)) << "a save brought the deleted chart back";
}

TEST_F(ChartsWindowTest, AFileChangedOnDiskIsReloadedWhenNothingWaits)
{
    const std::string id = NewChart();
    HandChart theirs = window->CurrentChart();
    theirs.SetName("Changed elsewhere");
    theirs.SetAnswer(Kind("22"), 1);
    // The write reports a failure as true, so false means that the file is in place.
    ASSERT_FALSE(WriteFileAtomically(FileOf(id), WriteChart(theirs), Overwrite::Replace));
    // Runs the event loop until the window has noticed the new file. A new chart is saved at once,
    // so no edit waits here and the file can be taken over without asking.
    QTRY_COMPARE_WITH_TIMEOUT(window->CurrentChart(), theirs, 5000);
    EXPECT_EQ(window->Ui().library->currentItem()->text(), QStringLiteral("Changed elsewhere"));
    EXPECT_FALSE(window->HasConflict());

    // A chart file that appears is listed too.
    HandChart added("added-elsewhere", "Added", {{"Yes", "", std::nullopt}, {"No", "", std::nullopt}}, 1);
    ASSERT_FALSE(WriteFileAtomically(folder / "added.chart", WriteChart(added), Overwrite::Replace));
    QTRY_VERIFY_WITH_TIMEOUT(window->FindChart("added-elsewhere") != nullptr, 5000);
    EXPECT_EQ(window->CurrentChart().Id(), id) << "the chart on show changed";
}

TEST_F(ChartsWindowTest, AChartWhoseFileWentLeavesTheLibraryUnlessAnEditWaits)
{
    const std::string gone = NewChart();
    const std::string kept = NewChart();
    // Only the second chart gets an edit that waits. That is what sets the two apart once their
    // files are gone: the first can leave the library without loss, the second would take the
    // painting with it.
    window->PaintKinds({Kind("AA")});
    const fs::path goneFile = FileOf(gone);
    const fs::path keptFile = FileOf(kept);
    fs::remove(goneFile);
    fs::remove(keptFile);
    QTRY_VERIFY_WITH_TIMEOUT(window->FindChart(gone) == nullptr, 5000);
    ASSERT_TRUE(window->FindChart(kept)) << "a chart with an edit waiting vanished";
    EXPECT_EQ(window->CurrentChart().Id(), kept);
    EXPECT_TRUE(window->HasConflict());
    window->KeepMine();
    EXPECT_EQ(OnDisk(kept), window->CurrentChart()) << "keeping the edits did not write them again";
}

TEST_F(ChartsWindowTest, AFileChangedWhileAnEditWaitsIsAConflictNeverOverwritten)
{
    const std::string id = NewChart();
    // Copied before the painting, so each side has a change the other lacks: 22 as Call in the
    // file, AA painted in the window. Neither can pass for the other in the comparisons below.
    HandChart theirs = window->CurrentChart();
    theirs.SetAnswer(Kind("22"), 1);
    window->PaintKinds({Kind("AA")});
    const HandChart mine = window->CurrentChart();
    ASSERT_FALSE(WriteFileAtomically(FileOf(id), WriteChart(theirs), Overwrite::Replace));
    // The save has to notice that the file is no longer the one the window last knew, and raise
    // the conflict instead of writing.
    window->SaveNow();
    EXPECT_TRUE(window->HasConflict());
    EXPECT_FALSE(window->Ui().conflictBar->isHidden());
    EXPECT_EQ(OnDisk(id), theirs) << "their change was overwritten";
    EXPECT_EQ(window->CurrentChart(), mine);

    // Settles the conflict for the window: its chart is written over the file at once, with no
    // further save needed.
    window->KeepMine();
    EXPECT_FALSE(window->HasConflict());
    EXPECT_EQ(OnDisk(id), mine);
}

TEST_F(ChartsWindowTest, TheFileOnDiskCanWinAConflict)
{
    const std::string id = NewChart();
    HandChart theirs = window->CurrentChart();
    theirs.SetAnswer(Kind("22"), 1);
    window->PaintKinds({Kind("AA")});
    ASSERT_FALSE(WriteFileAtomically(FileOf(id), WriteChart(theirs), Overwrite::Replace));
    // Looks at the folder at once instead of waiting for the change to be noticed, so here the
    // conflict comes from the scan and not from a save.
    window->RescanNow();
    ASSERT_TRUE(window->HasConflict());
    // Drops the painted edit and takes the file's chart. No save may be left waiting, or it would
    // write to the file that has just won.
    window->UseFileOnDisk();
    EXPECT_FALSE(window->HasConflict());
    EXPECT_EQ(window->CurrentChart(), theirs);
    EXPECT_FALSE(window->HasPendingSave());
    EXPECT_EQ(OnDisk(id), theirs);
}

TEST_F(ChartsWindowTest, ImportAndExportGoThroughTheStore)
{
    NewChart();
    window->PaintKinds({Kind("AA")});
    const HandChart chart = window->CurrentChart();
    const QString exported = m_dir.filePath(QStringLiteral("out.chart"));
    ASSERT_TRUE(window->ExportTo(exported));
    EXPECT_EQ(ParseChart(ReadSmallFile(exported.toStdString(), ChartLimits::MaxFileBytes).text).chart, chart)
        << "the edit waiting to be saved was not exported";

    HandChart other = chart;
    // Needs an id of its own, as the chart it was copied from is already in the library.
    other.SetId("imported-one");
    other.SetName("Imported");
    const QString importFile = m_dir.filePath(QStringLiteral("in.chart"));
    ASSERT_FALSE(WriteFileAtomically(importFile.toStdString(), WriteChart(other), Overwrite::Replace));
    ASSERT_TRUE(window->ImportFrom(importFile));
    EXPECT_EQ(window->CurrentChart(), other);

    const QString bad = m_dir.filePath(QStringLiteral("bad.chart"));
    std::ofstream(bad.toStdString()) << "not a chart\n";
    EXPECT_FALSE(window->ImportFrom(bad));
    // The message has to name the file, since the text in it is no chart and gives nothing else to
    // tell it by.
    EXPECT_TRUE(window->Ui().status->text().contains(bad)) << window->Ui().status->text().toStdString();
}

TEST_F(ChartsWindowTest, KeepsItsSizeBetweenOpenings)
{
    window->resize(1150, 700);
    window->close();
    Reopen();
    EXPECT_EQ(window->size(), QSize(1150, 700));
    // A second, different size shows that closing replaces the stored size, and that the first did
    // not match only because it was the window's usual one.
    window->resize(1250, 760);
    window->close();
    Reopen();
    EXPECT_EQ(window->size(), QSize(1250, 760));
}

TEST_F(ChartsWindowTest, TheTrainMenuOpensTheWindowOnce)
{
    test::ScriptedRandom random = test::ScriptedRandom::ThenSeeded(7);
    const std::unique_ptr<MainWindow> main = test::ShowMainWindow(random);
    auto *action = main->findChild<QAction *>(QStringLiteral("ChartsAction"));
    ASSERT_TRUE(action);
    action->trigger();
    ChartsWindow *charts = main->Charts();
    ASSERT_TRUE(charts);
    EXPECT_EQ(charts->objectName(), QStringLiteral("ChartsWindow"));
    EXPECT_TRUE(charts->isVisible());
    EXPECT_FALSE(charts->isModal());
    // A second trigger must give back the same window. A new one would be a second editor on the
    // same chart files.
    action->trigger();
    EXPECT_EQ(main->Charts(), charts);
}

} // namespace
} // namespace tarvik
