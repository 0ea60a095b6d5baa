#pragma once

#include "forms/ChartGridEditor.h"
#include "session/ChartStore.h"
#include "trainer/HandChart.h"
#include "trainer/RangeNotation.h"

#include <QMainWindow>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QFileSystemWatcher;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QUndoGroup;
class QUndoStack;
class QVBoxLayout;

namespace tarvik {

// "Charts": the player's charts, and the editor of one.
//   Library  the charts folder (ChartStore), the built-in hand groups first
//            and read-only; new, duplicate, rename, delete (to a dated
//            backup), import, export
//   Grid     the 13 x 13 kinds, painted with the chosen answer; mixed
//            frequencies for the selected cells; the dealt range in its own view
//   Text     each answer's range in notation beside the grid, both ways
// Every edit is a command on the chart's undo stack and is saved on its own
// a moment later (the title's [*] shows the wait). A file changed by someone
// else is reloaded when nothing is waiting to be saved, and otherwise shown
// as a conflict for the player to settle; it is never overwritten unasked.
// Not modal.
class ChartsWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int SaveDelayMs = 300;
    // Changes in the folder often come in bursts (a save is several).
    static constexpr int RescanDelayMs = 150;

    explicit ChartsWindow(std::filesystem::path folder, QWidget *parent = nullptr);
    ~ChartsWindow() override;

    // The library, in the order shown.
    int ChartCount() const;
    const HandChart &ChartAt(int index) const;
    const HandChart *FindChart(std::string_view id) const;
    const HandChart &CurrentChart() const;
    bool IsBuiltIn(int index) const;
    bool SelectChart(std::string_view id);

    // A new chart (Raise, Call, Fold; Fold the default), saved at once and
    // selected; its id.
    std::string NewChart(const QString &name);
    // An editable copy of the current chart, saved at once and selected.
    std::string DuplicateCurrent();
    bool RenameCurrent(const QString &name);
    // Moves the chart's file to its dated backup; the second asks first.
    bool DeleteCurrent();
    bool DeleteAfterAsking();
    // Reads a chart file into the folder; asks before replacing a chart of its id.
    bool ImportFrom(const QString &fileName);
    bool ExportTo(const QString &fileName);

    // The answer the grid paints with, pastes into and sets frequencies of.
    int BrushAnswer() const;
    void SetBrushAnswer(int answer);
    void SetView(ChartGridEditor::View view);
    // Paints the kinds as one edit: the brush answer, or in the dealt view
    // the opposite of the first kind's state.
    bool PaintKinds(const std::vector<HandKind> &kinds);
    // Gives the brush answer `share` of the selected kinds (the current one
    // when none is selected).
    bool SetSelectedFrequency(Share share);
    // Selects the kinds a range names any combination of; false, with the
    // error shown, when it is no range.
    bool SelectRange(const QString &text);
    void SelectRow();
    void SelectColumn();

    // Answers.
    bool AddAnswer(const QString &label);
    bool RenameAnswer(int answer, const QString &label);
    bool SetAnswerColor(int answer, const QColor &color);
    bool SetAnswerKey(int answer, const QString &key);
    bool MoveAnswer(int from, int to);
    bool RemoveAnswer(int answer);
    bool MakeDefaultAnswer(int answer);

    // The clipboard: the brush answer's range (the dealt range in the dealt
    // view) replaced by the clipboard's; the answer's range or the whole
    // chart, one "Label: range" line an answer, in a dialect.
    bool PasteIntoAnswer();
    bool CopyAnswer(RangeDialect dialect);
    bool CopyChart(RangeDialect dialect);

    // Whether an edit waits to be saved.
    bool HasPendingSave() const;
    // Saves what waits now, as the timer would.
    void SaveNow();
    // Reads the folder again, as a change in it would.
    void RescanNow();
    // Whether the current chart's file changed on disk while an edit waited.
    bool HasConflict() const;
    // Settles a conflict: the file on disk wins, or the edits are written over it.
    void UseFileOnDisk();
    void KeepMine();

    QUndoStack *CurrentUndoStack() const;
    QUndoGroup *UndoGroup() const { return m_undoGroup; }

    struct RangeField {
        QLabel *caption = nullptr; // the answer's count: "Raise: 212 combos, 16.0 %"
        QPlainTextEdit *text = nullptr;
        QLabel *problem = nullptr; // the parse error or warning, with its column
    };

    struct Controls {
        QListWidget *library = nullptr;
        QAction *newAction = nullptr;
        QAction *duplicateAction = nullptr;
        QAction *renameAction = nullptr;
        QAction *deleteAction = nullptr;
        QAction *importAction = nullptr;
        QAction *exportAction = nullptr;
        QAction *undoAction = nullptr;
        QAction *redoAction = nullptr;
        QAction *copyAnswerAction = nullptr;
        QAction *copyChartAction = nullptr;
        QAction *pasteAction = nullptr;
        QAction *selectRowAction = nullptr;
        QAction *selectColumnAction = nullptr;
        QAction *selectAllAction = nullptr;
        QAction *selectNoneAction = nullptr;
        QRadioButton *answersView = nullptr;
        QRadioButton *dealtView = nullptr;
        QListWidget *answers = nullptr;
        QPushButton *addAnswerButton = nullptr;
        QPushButton *renameAnswerButton = nullptr;
        QPushButton *colorAnswerButton = nullptr;
        QPushButton *keyAnswerButton = nullptr;
        QPushButton *moveUpButton = nullptr;
        QPushButton *moveDownButton = nullptr;
        QPushButton *removeAnswerButton = nullptr;
        QPushButton *defaultAnswerButton = nullptr;
        ChartGridEditor *grid = nullptr;
        QLabel *cellDetails = nullptr;
        QDoubleSpinBox *frequency = nullptr;
        QPushButton *frequencyButton = nullptr;
        QLineEdit *selectRange = nullptr;
        QComboBox *dialect = nullptr;
        // One per answer, then the dealt range's.
        std::vector<RangeField> ranges;
        QFrame *conflictBar = nullptr;
        QLabel *conflictText = nullptr;
        QPushButton *useDiskButton = nullptr;
        QPushButton *keepMineButton = nullptr;
        QLabel *status = nullptr;
    };
    const Controls &Ui() const { return m_ui; }
    // The dialect the copy actions use.
    RangeDialect ChosenDialect() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Entry;

    void createControls();
    void createRangeFields();
    void loadLibrary();
    void fillLibrary();
    void showChart(int index);
    void refreshEditor();
    void refreshAnswers();
    void refreshRangeTexts();
    void refreshConflict();
    void onRangeEdited(int field);
    void onLibraryRowChanged(int row);
    void setStatus(const QString &text);
    void watchFolder();
    void askToRename();
    void askToImport();
    void askToExport();
    void askAnswerLabel();
    void askAnswerRename();
    void askAnswerColor();
    void askAnswerKey();

    // Applies `change` to a copy of the current chart and pushes the result
    // as one undoable edit; false when nothing changed or the chart is
    // read-only or could not be saved so (the reason shown).
    bool edit(const QString &what, const std::function<bool(HandChart &)> &change, int mergeKey = -1);
    // What the undo stack's commands call.
    void applyChart(const std::string &id, const HandChart &chart);
    Entry *CurrentEntry() const;
    Entry *FindEntry(std::string_view id) const;
    int IndexOf(std::string_view id) const;
    std::string UniqueId(const std::string &base) const;
    bool addSaved(HandChart chart);
    bool SetRangeOf(int field, const WeightedRange &range, const QString &what, int mergeKey);

    std::unique_ptr<ChartStore> m_store;
    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_current = -1;
    int m_brushAnswer = 0;
    QUndoGroup *m_undoGroup = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_saveTimer;
    QTimer m_rescanTimer;
    QVBoxLayout *m_rangeLayout = nullptr;
    // The field whose text makes the edit under way: left as the player wrote it.
    int m_typingField = -1;
    bool m_refreshing = false;
    Controls m_ui;
};

} // namespace tarvik
