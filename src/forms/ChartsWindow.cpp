/*
 * Runs the charts window: each stored chart is an Entry, one is shown for editing, and changes are
 * saved after a pause. Changes from the grid, a range field or a dialog pass through edit, which
 * pushes an undo command; its redo calls applyChart, which marks the entry dirty, starts the save
 * timer and refreshes the widgets. SaveNow and RescanNow compare the files with what the window
 * last knew, and raise a conflict where both sides changed. While m_refreshing is set, signals
 * from widgets being filled are ignored.
 */
#include "forms/ChartsWindow.h"

#include "forms/ApplicationTitle.h"
#include "forms/ChartColors.h"
#include "forms/ChartEdits.h"
#include "forms/ChartWords.h"
#include "session/TextFile.h"
#include "trainer/BuiltInCharts.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

namespace tarvik {

namespace fs = std::filesystem;

// Entries live behind unique_ptr, so their address stays the same when the vector grows or is
// rebuilt. The grid depends on this, as it keeps a pointer to the shown entry's chart.
struct ChartsWindow::Entry {
    HandChart chart;
    // What the chart's file holds as far as this window knows: what it read
    // or last wrote. A file that differs was changed by someone else.
    HandChart disk;
    // Empty for a chart without a file to compare with, for example after KeepMine on a file that
    // went. SaveNow then skips its look at the disk.
    fs::path file;
    bool builtIn = false;
    // Stays set through a conflict and after a failed save, and so means "not yet written" and not
    // "a save is scheduled".
    bool dirty = false;
    // The file changed (or went) while an edit waited; what it holds now.
    bool conflict = false;
    // With conflict set, an empty value means that the file is gone or no longer reads as a chart.
    std::optional<HandChart> diskNow;
    // Belongs to the window's undo group and not to the entry, so code that drops an entry must
    // delete the stack too.
    QUndoStack *undo = nullptr;
};

namespace {

constexpr char kGeometryKey[] = "chartsWindow/geometry";
// The merge keys of typing in a range field: one edit per field while typing.
constexpr int kTypingKey = 1000;

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

QString FromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// QSettings cannot be copied; returning it straight from the expression builds it in the caller's
// place.
QSettings WindowSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(ApplicationTitle),
                     QString::fromLatin1(ApplicationTitle));
}

// One edit of one chart: the chart before and after, so that any edit,
// whatever it touched, undoes exactly.
class ChartEditCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const std::string &, const HandChart &)>;

    // The command holds the id and two whole charts, and no pointer to an entry. The entry is
    // looked up again on each undo and redo, so a rescan in between leaves no dangling pointer
    // here.
    ChartEditCommand(const QString &text, std::string id, HandChart before, HandChart after, int mergeKey, Apply apply)
        : QUndoCommand(text)
        , m_id(std::move(id))
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_mergeKey(mergeKey)
        , m_apply(std::move(apply))
    {
    }

    // QUndoStack::push calls redo at once, so pushing the command is also what first makes the
    // edit.
    void redo() override { m_apply(m_id, m_after); }
    void undo() override { m_apply(m_id, m_before); }
    // Qt merges only neighbouring commands with the same id, and treats -1 as "do not merge".
    int id() const override { return m_mergeKey; }
    // The newer command has already been carried out when this runs. Taking only its result keeps
    // the older starting point: typing "A", "AK", "AKs" becomes one step, and one undo goes back
    // to before the "A".
    bool mergeWith(const QUndoCommand *other) override
    {
        // The cast relies on this class being the only one pushed on these stacks. A second kind
        // of command with an equal id would break it.
        const auto *next = static_cast<const ChartEditCommand *>(other);
        if (next->m_id != m_id)
            return false;
        m_after = next->m_after;
        return true;
    }

private:
    std::string m_id;
    HandChart m_before;
    HandChart m_after;
    int m_mergeKey;
    Apply m_apply;
};

// At most one decimal, and none when it would be zero: 12.04 gives "12", 12.34 gives "12.3".
QString Count(double combos)
{
    const double rounded = std::round(combos * 10.0) / 10.0;
    return rounded == std::round(rounded) ? QString::number(qint64(rounded)) : QString::number(rounded, 'f', 1);
}

QPixmap Swatch(const QColor &color)
{
    QPixmap swatch(14, 14);
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // An outline drawn with a pen one pixel wide covers one pixel more than the given size, so 13
    // fills the 14 pixels exactly.
    painter.drawRect(0, 0, 13, 13);
    return swatch;
}

QString ChartFileFilter()
{
    // A free function has no tr of its own, so the class's translation context is named by hand.
    return QCoreApplication::translate("tarvik::ChartsWindow", "Charts (*.chart);;All files (*)");
}

} // namespace

ChartsWindow::ChartsWindow(fs::path folder, QWidget *parent)
    : QMainWindow(parent, Qt::Window)
    , m_store(std::make_unique<ChartStore>(std::move(folder)))
{
    setObjectName(QStringLiteral("ChartsWindow"));
    m_undoGroup = new QUndoGroup(this);
    m_undoGroup->setObjectName(QStringLiteral("ChartsUndo"));
    // Starting a running single-shot timer begins its wait anew. Each edit thus pushes the save
    // back, and a burst of edits ends in one write.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(SaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &ChartsWindow::SaveNow);
    m_rescanTimer.setSingleShot(true);
    m_rescanTimer.setInterval(RescanDelayMs);
    connect(&m_rescanTimer, &QTimer::timeout, this, &ChartsWindow::RescanNow);
    // The order matters: loadLibrary fills widgets that createControls makes, and watchFolder
    // needs the file names that loadLibrary has found.
    createControls();
    loadLibrary();
    watchFolder();
    m_ui.library->setFocus();
    // The size for a first start. When settings hold no geometry, restoreGeometry fails and leaves
    // it in place.
    resize(1100, 720);
    restoreGeometry(WindowSettings().value(QLatin1String(kGeometryKey)).toByteArray());
}

// The body runs before the child widgets are destroyed, which SaveNow needs because it touches the
// status line and the conflict bar.
ChartsWindow::~ChartsWindow()
{
    // Nothing typed is lost with the window.
    SaveNow();
}

void ChartsWindow::createControls()
{
    // Actions first: the menus and the buttons share them.
    const auto action = [this](const QString &text, const char *name, const QKeySequence &keys = {}) {
        auto *made = new QAction(text, this);
        made->setObjectName(QLatin1String(name));
        made->setShortcut(keys);
        addAction(made);
        return made;
    };
    m_ui.newAction = action(tr("&New chart"), "NewChartAction", QKeySequence::New);
    m_ui.duplicateAction = action(tr("&Duplicate"), "DuplicateChartAction", QKeySequence(Qt::CTRL | Qt::Key_D));
    m_ui.renameAction = action(tr("&Rename…"), "RenameChartAction", QKeySequence(Qt::Key_F2));
    m_ui.deleteAction = action(tr("De&lete…"), "DeleteChartAction");
    m_ui.importAction = action(tr("&Import…"), "ImportChartAction", QKeySequence(Qt::CTRL | Qt::Key_I));
    m_ui.exportAction = action(tr("&Export…"), "ExportChartAction", QKeySequence(Qt::CTRL | Qt::Key_E));
    // Actions made by the group follow its active stack, so showChart switches what they undo, and
    // whether they are enabled, just by choosing the stack.
    m_ui.undoAction = m_undoGroup->createUndoAction(this, tr("&Undo"));
    m_ui.undoAction->setObjectName(QStringLiteral("UndoAction"));
    m_ui.undoAction->setShortcut(QKeySequence::Undo);
    m_ui.redoAction = m_undoGroup->createRedoAction(this, tr("&Redo"));
    m_ui.redoAction->setObjectName(QStringLiteral("RedoAction"));
    m_ui.redoAction->setShortcut(QKeySequence::Redo);
    addAction(m_ui.undoAction);
    addAction(m_ui.redoAction);
    m_ui.copyAnswerAction = action(tr("&Copy the answer's range"), "CopyAnswerAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    m_ui.copyChartAction = action(tr("Copy the &whole chart"), "CopyChartAction");
    m_ui.pasteAction = action(tr("&Paste into the answer"), "PasteAnswerAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    m_ui.selectRowAction = action(tr("Select the &row"), "SelectRowAction", QKeySequence(Qt::CTRL | Qt::Key_R));
    m_ui.selectColumnAction = action(tr("Select the c&olumn"), "SelectColumnAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    m_ui.selectAllAction = action(tr("Select &all"), "SelectAllAction");
    m_ui.selectNoneAction = action(tr("Select &none"), "SelectNoneAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));

    QMenu *chartMenu = menuBar()->addMenu(tr("&Chart"));
    chartMenu->setObjectName(QStringLiteral("ChartMenu"));
    chartMenu->addActions({m_ui.newAction, m_ui.duplicateAction, m_ui.renameAction, m_ui.deleteAction});
    chartMenu->addSeparator();
    chartMenu->addActions({m_ui.importAction, m_ui.exportAction});
    QMenu *editMenu = menuBar()->addMenu(tr("&Edit"));
    editMenu->setObjectName(QStringLiteral("EditMenu"));
    editMenu->addActions({m_ui.undoAction, m_ui.redoAction});
    editMenu->addSeparator();
    editMenu->addActions({m_ui.copyAnswerAction, m_ui.copyChartAction, m_ui.pasteAction});
    editMenu->addSeparator();
    editMenu->addActions({m_ui.selectRowAction, m_ui.selectColumnAction, m_ui.selectAllAction, m_ui.selectNoneAction});

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("ChartsCentral"));
    setCentralWidget(central);
    const auto button = [central](const QString &text, const char *name) {
        auto *made = new QPushButton(text, central);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    const auto toolButton = [central](QAction *shown) {
        auto *made = new QToolButton(central);
        made->setObjectName(shown->objectName() + QStringLiteral("Button"));
        // The button takes its text, its enabled state and its click from the action. Disabling
        // the action in refreshEditor therefore reaches the menu and the button alike.
        made->setDefaultAction(shown);
        made->setToolButtonStyle(Qt::ToolButtonTextOnly);
        made->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return made;
    };

    // The library.
    m_ui.library = new QListWidget(central);
    m_ui.library->setObjectName(QStringLiteral("ChartLibrary"));
    m_ui.library->setAccessibleName(tr("Charts"));
    auto *libraryLabel = new QLabel(tr("C&harts"), central);
    libraryLabel->setBuddy(m_ui.library);
    auto *libraryButtons = new QGridLayout;
    const std::array<QAction *, 6> libraryActions = {m_ui.newAction, m_ui.duplicateAction, m_ui.renameAction,
                                                      m_ui.deleteAction, m_ui.importAction, m_ui.exportAction};
    // Two buttons to a row: index 3 goes to row 1, column 1.
    for (std::size_t i = 0; i < libraryActions.size(); ++i)
        libraryButtons->addWidget(toolButton(libraryActions[i]), int(i / 2), int(i % 2));
    auto *libraryPanel = new QVBoxLayout;
    libraryPanel->addWidget(libraryLabel);
    libraryPanel->addWidget(m_ui.library, 1);
    libraryPanel->addLayout(libraryButtons);

    // The answers and the view.
    m_ui.answersView = new QRadioButton(tr("A&nswers"), central);
    m_ui.answersView->setObjectName(QStringLiteral("AnswersView"));
    // Set before the toggled signal is connected further down, so SetView does not run while the
    // controls are still being built.
    m_ui.answersView->setChecked(true);
    m_ui.dealtView = new QRadioButton(tr("Dea&lt"), central);
    m_ui.dealtView->setObjectName(QStringLiteral("DealtView"));
    auto *views = new QButtonGroup(central);
    views->setObjectName(QStringLiteral("ViewChoice"));
    views->addButton(m_ui.answersView);
    views->addButton(m_ui.dealtView);
    m_ui.answers = new QListWidget(central);
    m_ui.answers->setObjectName(QStringLiteral("AnswerList"));
    m_ui.answers->setAccessibleName(tr("Answers; the chosen one paints"));
    m_ui.answers->setMaximumHeight(150);
    m_ui.addAnswerButton = button(tr("Add…"), "AddAnswerButton");
    m_ui.renameAnswerButton = button(tr("Rename…"), "RenameAnswerButton");
    m_ui.colorAnswerButton = button(tr("Colour…"), "ColorAnswerButton");
    m_ui.keyAnswerButton = button(tr("Key…"), "KeyAnswerButton");
    m_ui.moveUpButton = button(tr("Up"), "MoveAnswerUpButton");
    m_ui.moveDownButton = button(tr("Down"), "MoveAnswerDownButton");
    m_ui.removeAnswerButton = button(tr("Remove"), "RemoveAnswerButton");
    m_ui.defaultAnswerButton = button(tr("Default"), "DefaultAnswerButton");
    m_ui.defaultAnswerButton->setToolTip(tr("The answer of every hand the other answers leave"));
    auto *answerButtons = new QGridLayout;
    const std::array<QPushButton *, 8> answerButtonList = {
        m_ui.addAnswerButton, m_ui.renameAnswerButton, m_ui.colorAnswerButton, m_ui.keyAnswerButton,
        m_ui.moveUpButton,    m_ui.moveDownButton,     m_ui.removeAnswerButton, m_ui.defaultAnswerButton};
    for (std::size_t i = 0; i < answerButtonList.size(); ++i)
        answerButtons->addWidget(answerButtonList[i], int(i / 4), int(i % 4));

    // The grid and what acts on its cells.
    m_ui.grid = new ChartGridEditor(central);
    m_ui.grid->setAccessibleName(tr("Hand grid"));
    m_ui.cellDetails = new QLabel(central);
    m_ui.cellDetails->setObjectName(QStringLiteral("CellDetails"));
    m_ui.cellDetails->setWordWrap(true);
    m_ui.cellDetails->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_ui.frequency = new QDoubleSpinBox(central);
    m_ui.frequency->setObjectName(QStringLiteral("FrequencyBox"));
    m_ui.frequency->setRange(0, 100);
    m_ui.frequency->setDecimals(2);
    m_ui.frequency->setSuffix(QStringLiteral(" %"));
    m_ui.frequency->setValue(50);
    m_ui.frequency->setAccessibleName(tr("Frequency of the chosen answer"));
    m_ui.frequencyButton = button(tr("Set &frequency"), "SetFrequencyButton");
    m_ui.frequencyButton->setToolTip(tr("Gives the chosen answer this share of the selected hands"));
    m_ui.selectRange = new QLineEdit(central);
    m_ui.selectRange->setObjectName(QStringLiteral("SelectRangeField"));
    m_ui.selectRange->setPlaceholderText(tr("Select a range: A2s+, TT+"));
    m_ui.selectRange->setAccessibleName(tr("Select the hands of a range"));
    auto *cellTools = new QHBoxLayout;
    auto *frequencyLabel = new QLabel(tr("Fre&quency:"), central);
    frequencyLabel->setBuddy(m_ui.frequency);
    cellTools->addWidget(frequencyLabel);
    cellTools->addWidget(m_ui.frequency);
    cellTools->addWidget(m_ui.frequencyButton);
    cellTools->addWidget(m_ui.selectRange, 1);

    auto *editorPanel = new QVBoxLayout;
    auto *viewRow = new QHBoxLayout;
    viewRow->addWidget(new QLabel(tr("Edit:"), central));
    viewRow->addWidget(m_ui.answersView);
    viewRow->addWidget(m_ui.dealtView);
    viewRow->addStretch();
    editorPanel->addLayout(viewRow);
    editorPanel->addWidget(m_ui.answers);
    editorPanel->addLayout(answerButtons);
    editorPanel->addWidget(m_ui.grid, 1);
    editorPanel->addWidget(m_ui.cellDetails);
    editorPanel->addLayout(cellTools);

    // The ranges as text, and the clipboard.
    auto *rangesPage = new QWidget;
    rangesPage->setObjectName(QStringLiteral("RangeFields"));
    m_rangeLayout = new QVBoxLayout(rangesPage);
    m_rangeLayout->addStretch(1);
    auto *rangesScroll = new QScrollArea(central);
    rangesScroll->setObjectName(QStringLiteral("RangeScroll"));
    rangesScroll->setWidgetResizable(true);
    // The scroll area becomes the page's parent here, which is why the page was made without one.
    rangesScroll->setWidget(rangesPage);
    m_ui.dialect = new QComboBox(central);
    m_ui.dialect->setObjectName(QStringLiteral("DialectChooser"));
    m_ui.dialect->setAccessibleName(tr("Notation to copy in"));
    // The dialect's value travels as the item's data and ChosenDialect reads it back, so the order
    // and the wording of the entries can change freely.
    for (RangeDialect dialect : {RangeDialect::Solver, RangeDialect::Equilab, RangeDialect::Flopzilla, RangeDialect::Plain})
        m_ui.dialect->addItem(ChartWords::DialectName(dialect), int(dialect));
    auto *clipboardRow = new QHBoxLayout;
    auto *dialectLabel = new QLabel(tr("Cop&y as:"), central);
    dialectLabel->setBuddy(m_ui.dialect);
    clipboardRow->addWidget(dialectLabel);
    clipboardRow->addWidget(m_ui.dialect, 1);
    auto *clipboardButtons = new QHBoxLayout;
    for (QAction *shown : {m_ui.copyAnswerAction, m_ui.copyChartAction, m_ui.pasteAction})
        clipboardButtons->addWidget(toolButton(shown));
    auto *textPanel = new QVBoxLayout;
    textPanel->addWidget(rangesScroll, 1);
    textPanel->addLayout(clipboardRow);
    textPanel->addLayout(clipboardButtons);

    // A file changed on disk while an edit waited.
    m_ui.conflictBar = new QFrame(central);
    m_ui.conflictBar->setObjectName(QStringLiteral("ConflictBar"));
    m_ui.conflictBar->setFrameShape(QFrame::StyledPanel);
    // Naming the object in the selector keeps the background to the bar itself; its buttons and
    // label are not restyled.
    m_ui.conflictBar->setStyleSheet(QStringLiteral("#ConflictBar { background: #fff3cd; }"));
    m_ui.conflictText = new QLabel(m_ui.conflictBar);
    m_ui.conflictText->setObjectName(QStringLiteral("ConflictText"));
    m_ui.conflictText->setWordWrap(true);
    m_ui.useDiskButton = new QPushButton(tr("Use the file on &disk"), m_ui.conflictBar);
    m_ui.useDiskButton->setObjectName(QStringLiteral("UseDiskButton"));
    m_ui.keepMineButton = new QPushButton(tr("&Keep my edits"), m_ui.conflictBar);
    m_ui.keepMineButton->setObjectName(QStringLiteral("KeepMineButton"));
    auto *conflictLayout = new QHBoxLayout(m_ui.conflictBar);
    conflictLayout->addWidget(m_ui.conflictText, 1);
    conflictLayout->addWidget(m_ui.useDiskButton);
    conflictLayout->addWidget(m_ui.keepMineButton);
    m_ui.conflictBar->hide();

    m_ui.status = new QLabel(central);
    m_ui.status->setObjectName(QStringLiteral("ChartsStatus"));
    m_ui.status->setWordWrap(true);
    m_ui.status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *columns = new QHBoxLayout;
    columns->addLayout(libraryPanel, 2);
    columns->addLayout(editorPanel, 5);
    columns->addLayout(textPanel, 3);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(m_ui.conflictBar);
    layout->addLayout(columns, 1);
    layout->addWidget(m_ui.status);

    // The chain ends at the grid for now. createRangeFields continues it through the range fields
    // to the dialect box, each time it builds them.
    setTabOrder(m_ui.library, m_ui.answersView);
    setTabOrder(m_ui.answersView, m_ui.dealtView);
    setTabOrder(m_ui.dealtView, m_ui.answers);
    setTabOrder(m_ui.answers, m_ui.grid);

    // Connected before loadLibrary selects its first row, so that selection already runs through
    // the usual path to showChart.
    connect(m_ui.library, &QListWidget::currentRowChanged, this, &ChartsWindow::onLibraryRowChanged);
    connect(m_ui.newAction, &QAction::triggered, this, [this] { NewChart(tr("New chart")); });
    connect(m_ui.duplicateAction, &QAction::triggered, this, &ChartsWindow::DuplicateCurrent);
    connect(m_ui.renameAction, &QAction::triggered, this, &ChartsWindow::askToRename);
    connect(m_ui.deleteAction, &QAction::triggered, this, &ChartsWindow::DeleteAfterAsking);
    connect(m_ui.importAction, &QAction::triggered, this, &ChartsWindow::askToImport);
    connect(m_ui.exportAction, &QAction::triggered, this, &ChartsWindow::askToExport);
    connect(m_ui.copyAnswerAction, &QAction::triggered, this, [this] { CopyAnswer(ChosenDialect()); });
    connect(m_ui.copyChartAction, &QAction::triggered, this, [this] { CopyChart(ChosenDialect()); });
    connect(m_ui.pasteAction, &QAction::triggered, this, &ChartsWindow::PasteIntoAnswer);
    connect(m_ui.selectRowAction, &QAction::triggered, this, &ChartsWindow::SelectRow);
    connect(m_ui.selectColumnAction, &QAction::triggered, this, &ChartsWindow::SelectColumn);
    connect(m_ui.selectAllAction, &QAction::triggered, this, [this] { m_ui.grid->SetSelection(ChartGridEditor::Selection().set()); });
    connect(m_ui.selectNoneAction, &QAction::triggered, this, [this] { m_ui.grid->SetSelection({}); });
    // The two buttons exclude each other, so this one's toggled fires for both directions and the
    // other needs no connection.
    connect(m_ui.answersView, &QRadioButton::toggled, this, [this](bool on) {
        SetView(on ? ChartGridEditor::View::Answers : ChartGridEditor::View::Dealt);
    });
    // Clearing the list reports row -1, and refilling it reports rows nobody chose; neither may
    // move the brush.
    connect(m_ui.answers, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0)
            SetBrushAnswer(row);
    });
    connect(m_ui.addAnswerButton, &QPushButton::clicked, this, &ChartsWindow::askAnswerLabel);
    connect(m_ui.renameAnswerButton, &QPushButton::clicked, this, &ChartsWindow::askAnswerRename);
    connect(m_ui.colorAnswerButton, &QPushButton::clicked, this, &ChartsWindow::askAnswerColor);
    connect(m_ui.keyAnswerButton, &QPushButton::clicked, this, &ChartsWindow::askAnswerKey);
    // At the top this asks for position -1, and the button below can ask for one past the end.
    // MoveAnswer refuses both, so the buttons need no check of their own.
    connect(m_ui.moveUpButton, &QPushButton::clicked, this, [this] { MoveAnswer(m_brushAnswer, m_brushAnswer - 1); });
    connect(m_ui.moveDownButton, &QPushButton::clicked, this, [this] { MoveAnswer(m_brushAnswer, m_brushAnswer + 1); });
    connect(m_ui.removeAnswerButton, &QPushButton::clicked, this, [this] { RemoveAnswer(m_brushAnswer); });
    connect(m_ui.defaultAnswerButton, &QPushButton::clicked, this, [this] { MakeDefaultAnswer(m_brushAnswer); });
    connect(m_ui.grid, &ChartGridEditor::painted, this, &ChartsWindow::PaintKinds);
    connect(m_ui.grid, &ChartGridEditor::hovered, this,
            [this](HandKind kind) { m_ui.cellDetails->setText(m_ui.grid->CellDetails(kind)); });
    // The box counts in percent and a share in hundredths of one: 33.33 becomes 3333. Rounding
    // matters, because a product that falls just short of 3333 would be cut to 3332.
    connect(m_ui.frequencyButton, &QPushButton::clicked, this,
            [this] { SetSelectedFrequency(Share(std::lround(m_ui.frequency->value() * 100.0))); });
    connect(m_ui.selectRange, &QLineEdit::returnPressed, this, [this] { SelectRange(m_ui.selectRange->text()); });
    connect(m_ui.useDiskButton, &QPushButton::clicked, this, &ChartsWindow::UseFileOnDisk);
    connect(m_ui.keepMineButton, &QPushButton::clicked, this, &ChartsWindow::KeepMine);
}

RangeDialect ChartsWindow::ChosenDialect() const
{
    return RangeDialect(m_ui.dialect->currentData().toInt());
}

// --- The library ------------------------------------------------------------

int ChartsWindow::ChartCount() const
{
    return int(m_entries.size());
}

// The index is not checked; the caller must keep it from 0 to ChartCount() - 1.
const HandChart &ChartsWindow::ChartAt(int index) const
{
    return m_entries[std::size_t(index)]->chart;
}

bool ChartsWindow::IsBuiltIn(int index) const
{
    return m_entries[std::size_t(index)]->builtIn;
}

// The pointer is borrowed and holds only until the entry is dropped, which a rescan, a deletion or
// UseFileOnDisk can do. Look it up again after anything that may run one of these.
ChartsWindow::Entry *ChartsWindow::FindEntry(std::string_view id) const
{
    const int index = IndexOf(id);
    return index < 0 ? nullptr : m_entries[std::size_t(index)].get();
}

int ChartsWindow::IndexOf(std::string_view id) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->chart.Id() == id)
            return int(i);
    return -1;
}

const HandChart *ChartsWindow::FindChart(std::string_view id) const
{
    const Entry *entry = FindEntry(id);
    return entry ? &entry->chart : nullptr;
}

ChartsWindow::Entry *ChartsWindow::CurrentEntry() const
{
    // An index of -1 stands for an empty library, so callers have to expect null.
    return m_current >= 0 && m_current < ChartCount() ? m_entries[std::size_t(m_current)].get() : nullptr;
}

const HandChart &ChartsWindow::CurrentChart() const
{
    // Gives callers a valid reference when no chart is shown. They tell the cases apart by asking
    // the chart, for example with IsAnswer.
    static const HandChart none;
    const Entry *entry = CurrentEntry();
    return entry ? entry->chart : none;
}

QUndoStack *ChartsWindow::CurrentUndoStack() const
{
    const Entry *entry = CurrentEntry();
    return entry ? entry->undo : nullptr;
}

void ChartsWindow::loadLibrary()
{
    ChartListing listing = m_store->LoadAll();
    for (StoredChart &stored : listing.charts) {
        auto entry = std::make_unique<Entry>();
        // Copied first and moved on the next line; the other way round, the chart would be taken
        // from an emptied object.
        entry->chart = stored.chart;
        entry->disk = std::move(stored.chart);
        entry->file = std::move(stored.file);
        entry->builtIn = stored.builtIn;
        entry->undo = new QUndoStack(m_undoGroup);
        m_entries.push_back(std::move(entry));
    }
    QStringList problems;
    for (const ChartStoreResult &problem : listing.problems)
        problems << ChartWords::StoreResult(problem);
    setStatus(problems.join(QLatin1Char('\n')));
    fillLibrary();
    // Runs after fillLibrary has put its guard back, so a change of row here goes on to showChart.
    m_ui.library->setCurrentRow(0);
}

void ChartsWindow::fillLibrary()
{
    // The former value is kept and put back at the end, not simply set to false, so a refresh
    // running inside another does not lift the outer guard early.
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    m_ui.library->clear();
    for (const auto &entry : m_entries) {
        const QString name = FromUtf8(entry->chart.Name());
        auto *item = new QListWidgetItem(entry->builtIn ? tr("%1 (built in, read-only)").arg(name) : name, m_ui.library);
        item->setData(Qt::UserRole, FromUtf8(entry->chart.Id()));
        item->setToolTip(entry->builtIn ? tr("Duplicate it to make a chart of your own from it")
                                        : FromUtf8(entry->file.string()));
    }
    // Clearing the list lost the highlight. Under the guard, setting it again does not reload the
    // chart or drop the selection.
    m_ui.library->setCurrentRow(m_current);
    m_refreshing = wasRefreshing;
}

void ChartsWindow::onLibraryRowChanged(int row)
{
    if (m_refreshing)
        return;
    showChart(row);
}

// Works through the list and not by calling showChart, so highlight and editor stay together. If
// the row is already current, no signal comes and the editor stays as it is, with its selection.
bool ChartsWindow::SelectChart(std::string_view id)
{
    const int index = IndexOf(id);
    if (index < 0)
        return false;
    m_ui.library->setCurrentRow(index);
    return true;
}

void ChartsWindow::showChart(int index)
{
    // The index may be -1 after the last chart went. CurrentEntry is then null and the grid, the
    // undo stack and the range fields are emptied.
    m_current = index;
    m_typingField = -1;
    Entry *entry = CurrentEntry();
    m_undoGroup->setActiveStack(entry ? entry->undo : nullptr);
    // The grid keeps this pointer. Code that drops the shown entry must come back here before the
    // grid paints again.
    m_ui.grid->SetChart(entry ? &entry->chart : nullptr);
    m_ui.grid->SetSelection({});
    m_brushAnswer = 0;
    // Done for each chart shown, even when the number of answers is the same, so no half-typed
    // text or problem note of the former chart stays behind.
    createRangeFields();
    refreshEditor();
}

// Brings all widgets in line with the current chart, whatever changed it: an edit, an undo, the
// disk or a new choice. It only reads the chart and may run at any time, except that the brush is
// pulled back into range.
void ChartsWindow::refreshEditor()
{
    const Entry *entry = CurrentEntry();
    const bool editable = entry && !entry->builtIn;
    // Qt shows its mark for unsaved work in place of "[*]" while the window is set as modified, as
    // the next statement does.
    setWindowTitle(entry ? tr("%1 Charts: %2[*]").arg(QString::fromLatin1(ApplicationTitle), FromUtf8(entry->chart.Name()))
                         : tr("%1 Charts[*]").arg(QString::fromLatin1(ApplicationTitle)));
    setWindowModified(HasPendingSave());
    for (QAction *change : {m_ui.renameAction, m_ui.deleteAction, m_ui.pasteAction})
        change->setEnabled(editable);
    for (QWidget *change : std::initializer_list<QWidget *>{
             m_ui.addAnswerButton, m_ui.renameAnswerButton, m_ui.colorAnswerButton, m_ui.keyAnswerButton,
             m_ui.moveUpButton, m_ui.moveDownButton, m_ui.removeAnswerButton, m_ui.defaultAnswerButton,
             m_ui.frequency, m_ui.frequencyButton})
        change->setEnabled(editable);
    // Frequencies are of answers: nothing to set in the dealt view.
    m_ui.frequencyButton->setEnabled(editable && m_ui.grid->CurrentView() == ChartGridEditor::View::Answers);
    m_ui.grid->SetReadOnly(!editable);
    // Removing an answer, or undoing the addition of one, can leave the brush past the end: brush
    // 3 with three answers left becomes 2. This must come before the colour and the lists use it.
    if (entry && m_brushAnswer >= entry->chart.AnswerCount())
        m_brushAnswer = std::max(0, entry->chart.AnswerCount() - 1);
    m_ui.grid->SetBrushColor(entry ? AnswerColor(entry->chart, m_brushAnswer) : QColor(Qt::black));
    m_ui.grid->ChartChanged();
    refreshAnswers();
    // One field for each answer and one for the dealt range, so three answers need four. A range
    // edit must not change that count, since rebuilding would delete the very field whose
    // textChanged is still running.
    if (entry && int(m_ui.ranges.size()) != entry->chart.AnswerCount() + 1)
        createRangeFields();
    refreshRangeTexts();
    refreshConflict();
    // hovered comes only when the pointer enters another cell, so after an edit the details of the
    // cell under a resting pointer have to be written again here.
    if (m_ui.grid->underMouse())
        if (const std::optional<HandKind> kind = m_ui.grid->KindAt(m_ui.grid->mapFromGlobal(QCursor::pos())))
            m_ui.cellDetails->setText(m_ui.grid->CellDetails(*kind));
}

void ChartsWindow::refreshAnswers()
{
    const Entry *entry = CurrentEntry();
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    m_ui.answers->clear();
    if (entry) {
        const HandChart &chart = entry->chart;
        for (int i = 0; i < chart.AnswerCount(); ++i) {
            const ChartAnswer &answer = chart.Answer(i);
            QString text = FromUtf8(answer.label);
            const std::string key = chart.KeyOf(i);
            if (!key.empty())
                text = tr("%1 (key %2)").arg(text, FromUtf8(key));
            if (i == chart.DefaultAnswer())
                text = tr("%1, default").arg(text);
            auto *item = new QListWidgetItem(QIcon(Swatch(AnswerColor(chart, i))), text, m_ui.answers);
            // The same words again for screen readers, which cannot see the swatch beside them.
            item->setData(Qt::AccessibleTextRole, text);
        }
        m_ui.answers->setCurrentRow(m_brushAnswer);
    }
    m_refreshing = wasRefreshing;
}

void ChartsWindow::createRangeFields()
{
    for (const RangeField &field : m_ui.ranges) {
        // Deleting a widget also takes it out of its layout and cuts its connections, so nothing
        // else has to be undone.
        delete field.caption;
        delete field.text;
        delete field.problem;
    }
    m_ui.ranges.clear();
    const Entry *entry = CurrentEntry();
    if (!entry)
        return;
    QWidget *page = m_rangeLayout->parentWidget();
    const int answers = entry->chart.AnswerCount();
    // The loop runs one past the last answer on purpose: that extra field is the dealt range.
    // Other functions know it the same way, by its index being equal to AnswerCount().
    for (int field = 0; field <= answers; ++field) {
        const bool dealt = field == answers;
        const QString suffix = dealt ? QStringLiteral("Dealt") : QString::number(field);
        RangeField made;
        made.caption = new QLabel(page);
        made.caption->setObjectName(QStringLiteral("RangeCaption") + suffix);
        made.text = new QPlainTextEdit(page);
        made.text->setObjectName(QStringLiteral("RangeText") + suffix);
        // Tab then moves on to the next field, so the keyboard cannot get stuck in the text.
        made.text->setTabChangesFocus(true);
        made.text->setFixedHeight(made.text->fontMetrics().lineSpacing() * 4);
        made.caption->setBuddy(made.text);
        made.problem = new QLabel(page);
        made.problem->setObjectName(QStringLiteral("RangeProblem") + suffix);
        made.problem->setWordWrap(true);
        made.problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
        made.problem->hide();
        // Before the closing stretch, which keeps the fields together at the top.
        for (QWidget *part : {static_cast<QWidget *>(made.caption), static_cast<QWidget *>(made.text),
                              static_cast<QWidget *>(made.problem)})
            m_rangeLayout->insertWidget(m_rangeLayout->count() - 1, part);
        // Only the index is kept, so after a reordering the field edits whichever answer now
        // stands at that place, and refreshRangeTexts rewrites its text to match.
        connect(made.text, &QPlainTextEdit::textChanged, this, [this, field] { onRangeEdited(field); });
        m_ui.ranges.push_back(made);
    }
    QWidget *previous = m_ui.grid;
    for (const RangeField &field : m_ui.ranges) {
        setTabOrder(previous, field.text);
        previous = field.text;
    }
    setTabOrder(previous, m_ui.dialect);
}

void ChartsWindow::refreshRangeTexts()
{
    const Entry *entry = CurrentEntry();
    if (!entry)
        return;
    const HandChart &chart = entry->chart;
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    const bool partlyDealt = chart.DealtCount() < Combo::Count;
    for (int field = 0; field < int(m_ui.ranges.size()); ++field) {
        const RangeField &ui = m_ui.ranges[std::size_t(field)];
        const bool dealt = field == chart.AnswerCount();
        QString caption;
        WeightedRange range;
        if (dealt) {
            range = DealtRange(chart);
            caption = tr("Dealt: %1 combos, %2 %")
                          .arg(chart.DealtCount())
                          .arg(100.0 * chart.DealtCount() / Combo::Count, 0, 'f', 1);
        } else {
            range = chart.AnswerRange(field);
            const AnswerCount count = CountAnswer(chart, field);
            caption = tr("%1: %2 combos, %3 %")
                          .arg(FromUtf8(chart.Answer(field).label), Count(count.combos))
                          .arg(100.0 * count.combos / Combo::Count, 0, 'f', 1);
            // The second figure is left out when everything is dealt, as it would repeat the
            // first, and when nothing is, which would divide by zero.
            if (partlyDealt && chart.DealtCount() > 0)
                caption = tr("%1 (%2 % of the dealt)").arg(caption).arg(100.0 * count.dealtCombos / chart.DealtCount(), 0, 'f', 1);
            if (field == chart.DefaultAnswer())
                caption = tr("%1; the default: what the others leave").arg(caption);
        }
        ui.caption->setText(caption);
        ui.text->setAccessibleName(caption);
        // The default answer's range is what the other answers leave over, so it can be read here
        // but not typed.
        ui.text->setReadOnly(entry->builtIn || (!dealt && field == chart.DefaultAnswer()));
        // The field being typed in keeps the player's own writing.
        if (field == m_typingField)
            continue;
        const QString written = FromUtf8(WriteRange(range, RangeDialect::Solver).value_or(std::string()));
        // setPlainText resets the cursor and the field's own undo history, so text that is already
        // right is left alone.
        if (ui.text->toPlainText() != written)
            ui.text->setPlainText(written);
        ui.problem->hide();
        ui.problem->clear();
    }
    m_refreshing = wasRefreshing;
}

void ChartsWindow::onRangeEdited(int field)
{
    if (m_refreshing || field >= int(m_ui.ranges.size()))
        return;
    // Runs on each keystroke, so the text is often only half written. A parse error is shown below
    // the field and does not touch the chart.
    const RangeField &ui = m_ui.ranges[std::size_t(field)];
    const RangeParse parse = ParseRange(Utf8(ui.text->toPlainText()));
    if (parse.error) {
        // The chart keeps its last good state until the text reads again.
        ui.problem->setText(ChartWords::RangeProblem(*parse.error));
        ui.problem->setStyleSheet(QStringLiteral("color: #b00020;"));
        ui.problem->show();
        return;
    }
    QStringList warnings;
    for (const RangeProblem &warning : parse.warnings)
        warnings << ChartWords::RangeProblem(warning);
    ui.problem->setText(warnings.join(QLatin1Char('\n')));
    ui.problem->setStyleSheet(QStringLiteral("color: #7a5c00;"));
    ui.problem->setVisible(!warnings.isEmpty());
    // SetRangeOf reaches refreshRangeTexts before it returns, through the undo push and
    // applyChart. The mark keeps that refresh from rewriting "AKs, A" under the cursor, and from
    // hiding the warnings just set.
    m_typingField = field;
    // Each field has its own merge key, 1002 for field 2, so continued typing in one field is one
    // undo step while typing in another begins a new one.
    SetRangeOf(field, *parse.range, tr("Typing"), kTypingKey + field);
    m_typingField = -1;
}

bool ChartsWindow::SetRangeOf(int field, const WeightedRange &range, const QString &what, int mergeKey)
{
    const Entry *entry = CurrentEntry();
    if (!entry)
        return false;
    // The index after the last answer means the dealt range. This must be tested first, because no
    // answer with that index exists to take a label from.
    if (field == entry->chart.AnswerCount())
        return edit(tr("%1 the dealt range").arg(what), [&](HandChart &chart) {
            SetDealtRange(chart, range);
            return true;
        }, mergeKey);
    const QString label = FromUtf8(entry->chart.Answer(field).label);
    return edit(tr("%1 %2").arg(what, label), [&](HandChart &chart) { return SetAnswerRange(chart, field, range); },
                mergeKey);
}

void ChartsWindow::refreshConflict()
{
    const Entry *entry = CurrentEntry();
    const bool conflict = entry && entry->conflict;
    m_ui.conflictBar->setVisible(conflict);
    if (!conflict)
        return;
    const QString name = FromUtf8(entry->chart.Name());
    // Deleted and unreadable files both leave diskNow empty and share the second sentence. In that
    // case the button for the file on disk removes the chart from the library.
    m_ui.conflictText->setText(
        entry->diskNow ? tr("'%1' was changed on disk by another program while your edits waited to be saved. "
                            "Which shall stay?")
                             .arg(name)
                       : tr("The file of '%1' was deleted or damaged on disk while your edits waited to be saved.")
                             .arg(name));
}

void ChartsWindow::setStatus(const QString &text)
{
    m_ui.status->setText(text);
}

std::string ChartsWindow::UniqueId(const std::string &base) const
{
    // Makes an id from lower-case letters, digits and single dashes: "BTN vs. CO (3-bet)" becomes
    // "btn-vs-co-3-bet". Other bytes, those of accented letters included, count as separators.
    std::string id;
    for (char c : base) {
        const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9'))
            id += lower;
        else if (!id.empty() && id.back() != '-')
            id += '-';
    }
    while (!id.empty() && id.back() == '-')
        id.pop_back();
    // A name without a single plain letter or digit leaves nothing, and an id may not be empty.
    if (id.empty())
        id = "chart";
    // Keeps six characters free for a number, enough for "-2" up to "-99999", so the finished id
    // stays within the limit.
    id = id.substr(0, std::size_t(ChartLimits::MaxIdCharacters - 6));
    std::string candidate = id;
    // Tries "chart", then "chart-2", "chart-3" and so on. The built-in chart's id counts as taken
    // even if no entry holds it.
    for (int n = 2; FindEntry(candidate) || candidate == BuiltInCharts::HandGroupsId; ++n)
        candidate = id + "-" + std::to_string(n);
    return candidate;
}

bool ChartsWindow::addSaved(HandChart chart)
{
    // The file is written first, and an entry is made only when that worked, so a failed save
    // leaves the library as it was.
    const ChartStoreResult saved = m_store->Save(chart);
    if (!saved) {
        setStatus(ChartWords::StoreResult(saved));
        return false;
    }
    auto entry = std::make_unique<Entry>();
    // Chart and disk start out equal, and the entry is not dirty. The next scan then finds the new
    // file to be our own.
    entry->chart = chart;
    entry->disk = std::move(chart);
    entry->file = saved.file;
    entry->undo = new QUndoStack(m_undoGroup);
    const std::string id = entry->chart.Id();
    m_entries.push_back(std::move(entry));
    fillLibrary();
    SelectChart(id);
    setStatus(tr("Saved as %1.").arg(FromUtf8(saved.file.string())));
    return true;
}

std::string ChartsWindow::NewChart(const QString &name)
{
    QString unique = name;
    const auto taken = [this](const QString &candidate) {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const auto &entry) { return FromUtf8(entry->chart.Name()) == candidate; });
    };
    // Names count up like ids do: "New chart", "New chart 2", "New chart 3". This is for the
    // reader's sake, since charts are told apart by id.
    for (int n = 2; taken(unique); ++n)
        unique = tr("%1 %2").arg(name).arg(n);
    HandChart chart(UniqueId(Utf8(unique)), Utf8(unique),
                    {{Utf8(tr("Raise")), "r", std::nullopt}, {Utf8(tr("Call")), "c", std::nullopt}, {Utf8(tr("Fold")), "f", std::nullopt}},
                    2);
    // Copied now, because the chart is moved away in the next statement.
    const std::string id = chart.Id();
    return addSaved(std::move(chart)) ? id : std::string();
}

std::string ChartsWindow::DuplicateCurrent()
{
    const Entry *entry = CurrentEntry();
    if (!entry)
        return {};
    // The copy comes from memory, so edits not yet saved are in it. Built-in charts can be copied
    // too, and since addSaved leaves builtIn false, the copy can be edited.
    HandChart copy = entry->chart;
    const QString name = tr("%1 (copy)").arg(FromUtf8(copy.Name()));
    copy.SetName(Utf8(name).substr(0, ChartLimits::MaxNameCharacters));
    copy.SetId(UniqueId(entry->chart.Id() + "-copy"));
    const std::string id = copy.Id();
    return addSaved(std::move(copy)) ? id : std::string();
}

bool ChartsWindow::RenameCurrent(const QString &name)
{
    const std::string wanted = Utf8(name.trimmed());
    // Only the name changes. The id stays, and undo depends on that, because applyChart finds its
    // entry by id. The same name again is no change and returns false.
    const bool renamed = edit(tr("Rename to %1").arg(name.trimmed()), [&](HandChart &chart) {
        chart.SetName(wanted);
        return true;
    });
    if (renamed)
        fillLibrary();
    return renamed;
}

void ChartsWindow::askToRename()
{
    const Entry *entry = CurrentEntry();
    if (!entry || entry->builtIn)
        return;
    bool ok = false;
    // A dialog runs its own event loop, in which a rescan can drop entries. The entry is therefore
    // not used after it, and RenameCurrent looks up the current chart afresh.
    const QString name = QInputDialog::getText(this, tr("Rename the chart"), tr("Name:"), QLineEdit::Normal,
                                               FromUtf8(entry->chart.Name()), &ok);
    if (ok)
        RenameCurrent(name);
}

bool ChartsWindow::DeleteCurrent()
{
    Entry *entry = CurrentEntry();
    if (!entry || entry->builtIn)
        return false;
    // The backup holds the last edit too.
    SaveNow();
    // A chart the store no longer finds counts as deleted: what the player wanted is already so.
    // Other errors keep the entry.
    const ChartStoreResult deleted = m_store->Delete(entry->chart.Id());
    if (!deleted && deleted.error != ChartStoreError::NotFound) {
        setStatus(ChartWords::StoreResult(deleted));
        return false;
    }
    // Taken before the entry is erased, for the message at the end.
    const QString name = FromUtf8(entry->chart.Name());
    delete entry->undo;
    m_entries.erase(m_entries.begin() + m_current);
    // Deleting the last of five, index 4, moves to index 3, and deleting the only one gives -1.
    // showChart must follow before anything paints, since the grid still points at the erased
    // chart.
    m_current = std::min(m_current, ChartCount() - 1);
    fillLibrary();
    showChart(m_current);
    setStatus(deleted ? tr("'%1' deleted; its file is kept as %2.%3")
                            .arg(name, FromUtf8(deleted.file.string()), QStringLiteral(".deleted-…"))
                      : tr("'%1' deleted.").arg(name));
    // SaveNow stopped the timer. Charts it could not write are still dirty, and this gives them
    // another try.
    if (HasPendingSave())
        m_saveTimer.start();
    return true;
}

bool ChartsWindow::DeleteAfterAsking()
{
    const Entry *entry = CurrentEntry();
    if (!entry || entry->builtIn)
        return false;
    QMessageBox ask(QMessageBox::Question, QString::fromLatin1(ApplicationTitle),
                    tr("Delete the chart '%1'? Its file is kept beside the others under a dated name.")
                        .arg(FromUtf8(entry->chart.Name())),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("DeleteChartQuestion"));
    // Enter alone then keeps the chart.
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes)
        return false;
    return DeleteCurrent();
}

bool ChartsWindow::ImportFrom(const QString &fileName)
{
    // Edits still waiting must be in their files before the store decides about the id and perhaps
    // replaces one of them.
    SaveNow();
    const fs::path file = fs::path(Utf8(fileName));
    // The first try refuses to replace, and so only finds out whether the id is taken. The file is
    // written over only after the player agrees.
    ChartStoreResult imported = m_store->Import(file, ChartStore::OnConflict::Refuse);
    if (imported.error == ChartStoreError::Exists) {
        QMessageBox ask(QMessageBox::Question, QString::fromLatin1(ApplicationTitle),
                        tr("A chart with the id '%1' is there already. Replace it with the imported one?")
                            .arg(FromUtf8(imported.id)),
                        QMessageBox::Yes | QMessageBox::No, this);
        ask.setObjectName(QStringLiteral("ReplaceChartQuestion"));
        ask.setDefaultButton(QMessageBox::No);
        if (ask.exec() != QMessageBox::Yes)
            return false;
        imported = m_store->Import(file, ChartStore::OnConflict::Replace);
        // Replacing is the player's choice: the chart on show takes it whole.
        if (imported)
            if (Entry *entry = FindEntry(imported.id)) {
                // The stored file is read back, so the entry gets what is really there. With chart
                // and disk both set to it, the rescan below sees no foreign change.
                const ChartParse parse = ParseChart(ReadSmallFile(imported.file, ChartLimits::MaxFileBytes).text);
                if (parse.chart) {
                    entry->chart = entry->disk = *parse.chart;
                    // The old steps hold charts from before the import; undoing one would bring
                    // back what the player chose to replace.
                    entry->undo->clear();
                }
            }
    }
    if (!imported) {
        setStatus(ChartWords::StoreResult(imported));
        return false;
    }
    // Scans at once and not when the timer fires, because a newly imported chart has no entry yet
    // and SelectChart would not find it.
    RescanNow();
    SelectChart(imported.id);
    setStatus(tr("Imported into %1.").arg(FromUtf8(imported.file.string())));
    return true;
}

void ChartsWindow::askToImport()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Import a chart"), QString(), ChartFileFilter());
    if (!file.isEmpty())
        ImportFrom(file);
}

bool ChartsWindow::ExportTo(const QString &fileName)
{
    const Entry *entry = CurrentEntry();
    if (!entry)
        return false;
    // The store exports by id and knows nothing of edits that exist only in this window, so they
    // are written first.
    SaveNow();
    const ChartStoreResult exported = m_store->Export(entry->chart.Id(), fs::path(Utf8(fileName)));
    setStatus(exported ? tr("Exported to %1.").arg(fileName) : ChartWords::StoreResult(exported));
    return bool(exported);
}

void ChartsWindow::askToExport()
{
    const Entry *entry = CurrentEntry();
    if (!entry)
        return;
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Export the chart"), FromUtf8(ChartStore::FileNameFor(entry->chart.Id())), ChartFileFilter());
    if (!file.isEmpty())
        ExportTo(file);
}

// --- Editing ----------------------------------------------------------------

bool ChartsWindow::edit(const QString &what, const std::function<bool(HandChart &)> &change, int mergeKey)
{
    // The change works on a copy. If it returns false, alters nothing, or leaves an error, the
    // copy is dropped and the chart needs no repair. Built-in charts are refused here, whatever
    // the buttons allow.
    Entry *entry = CurrentEntry();
    if (!entry || entry->builtIn)
        return false;
    HandChart after = entry->chart;
    if (!change(after) || after == entry->chart)
        return false;
    std::vector<ChartProblem> problems = CheckChart(after);
    // Only errors stop an edit; warnings let it pass.
    std::erase_if(problems, [](const ChartProblem &problem) { return !IsError(problem.kind); });
    if (!problems.empty()) {
        setStatus(tr("Not changed: %1.").arg(ChartWords::ChartProblem(problems.front())));
        return false;
    }
    setStatus({});
    // The push carries the edit out before it returns, through redo and applyChart. Callers may
    // therefore read the changed chart as soon as edit gives true, as AddAnswer does to find its
    // new answer.
    entry->undo->push(new ChartEditCommand(what, entry->chart.Id(), entry->chart, std::move(after), mergeKey,
                                           [this](const std::string &id, const HandChart &chart) { applyChart(id, chart); }));
    return true;
}

void ChartsWindow::applyChart(const std::string &id, const HandChart &chart)
{
    // Found by id because undo and redo come here long after the edit, when the entry may sit
    // elsewhere in the list or be gone.
    Entry *entry = FindEntry(id);
    if (!entry)
        return;
    const bool renamed = entry->chart.Name() != chart.Name();
    // Assigned in place, so the pointer held by the grid stays good.
    entry->chart = chart;
    // Undo and redo come this way too, and so count as changes to be saved like any other.
    entry->dirty = true;
    m_saveTimer.start();
    if (renamed)
        fillLibrary();
    if (entry == CurrentEntry())
        refreshEditor();
}

int ChartsWindow::BrushAnswer() const
{
    return m_brushAnswer;
}

void ChartsWindow::SetBrushAnswer(int answer)
{
    const Entry *entry = CurrentEntry();
    if (!entry || !entry->chart.IsAnswer(answer))
        return;
    m_brushAnswer = answer;
    m_ui.grid->SetBrushColor(AnswerColor(entry->chart, answer));
    // The list may already show this row, as when the click on it brought us here. Otherwise it is
    // moved under the guard, so its signal does not call back.
    if (m_ui.answers->currentRow() != answer) {
        const bool wasRefreshing = m_refreshing;
        m_refreshing = true;
        m_ui.answers->setCurrentRow(answer);
        m_refreshing = wasRefreshing;
    }
}

void ChartsWindow::SetView(ChartGridEditor::View view)
{
    m_ui.grid->SetView(view);
    const bool answers = view == ChartGridEditor::View::Answers;
    // Checking a button fires toggled, which calls this function a second time. By then the button
    // agrees with the view, so the recursion ends there.
    if (m_ui.answersView->isChecked() != answers)
        (answers ? m_ui.answersView : m_ui.dealtView)->setChecked(true);
    m_ui.answers->setEnabled(answers);
    m_ui.frequencyButton->setEnabled(answers && CurrentEntry() && !CurrentEntry()->builtIn);
}

bool ChartsWindow::PaintKinds(const std::vector<HandKind> &kinds)
{
    const Entry *entry = CurrentEntry();
    if (!entry || kinds.empty())
        return false;
    if (m_ui.grid->CurrentView() == ChartGridEditor::View::Dealt) {
        // The first kind decides for all: a stroke that starts on a half-dealt hand deals every
        // hand it crossed, and one that starts on a fully dealt hand leaves them all out. The grid
        // previews by the same rule.
        const bool deal = DealtShare(entry->chart, kinds.front()) < 1;
        return edit(deal ? tr("Deal %1").arg(FromUtf8(kinds.front().Text())) : tr("Leave out %1").arg(FromUtf8(kinds.front().Text())),
                    [&](HandChart &chart) {
                        SetDealtKinds(chart, kinds, deal);
                        return true;
                    });
    }
    const int answer = m_brushAnswer;
    return edit(tr("Paint %1").arg(FromUtf8(entry->chart.Answer(answer).label)), [&](HandChart &chart) {
        // The qualified name picks the free function that edits a chart; without it the call would
        // mean this member.
        tarvik::PaintKinds(chart, kinds, answer);
        return true;
    });
}

bool ChartsWindow::SetSelectedFrequency(Share share)
{
    const Entry *entry = CurrentEntry();
    if (!entry || !entry->chart.IsAnswer(m_brushAnswer) || m_ui.grid->CurrentView() != ChartGridEditor::View::Answers)
        return false;
    std::vector<HandKind> kinds = m_ui.grid->SelectedKinds();
    // With nothing selected, the current cell is meant, so the keyboard can set a single hand
    // without selecting it first.
    if (kinds.empty())
        kinds.push_back(m_ui.grid->CurrentCell());
    const int answer = m_brushAnswer;
    // Tells a refusal by SetFrequency from the other reasons edit may return false, such as an
    // unchanged chart, which need no advice. edit itself gives no message when the change
    // declines.
    bool possible = true;
    const bool changed = edit(tr("%1 at %2 %").arg(FromUtf8(entry->chart.Answer(answer).label), FromUtf8(ShareAsPercent(share))),
                              [&](HandChart &chart) { return possible = SetFrequency(chart, kinds, answer, share); });
    if (!possible)
        setStatus(tr("The default answer holds these hands whole: choose the answer that takes the rest and give it "
                     "its share instead."));
    return changed;
}

bool ChartsWindow::SelectRange(const QString &text)
{
    const RangeParse parse = ParseRange(Utf8(text));
    if (parse.error) {
        setStatus(ChartWords::RangeProblem(*parse.error));
        return false;
    }
    ChartGridEditor::Selection selection;
    // A kind is selected as soon as one of its combinations has any weight: "AhKh" marks the whole
    // AKs cell, and a weight of 0.25 counts as much as 1.
    for (int id = 0; id < Combo::Count; ++id)
        if (parse.range->Weight(Combo(id)) > 0)
            selection.set(std::size_t(Combo(id).Kind().Id()));
    m_ui.grid->SetSelection(selection);
    setStatus({});
    return true;
}

void ChartsWindow::SelectRow()
{
    // Starts from the present selection, so the row is added to it and several rows can be
    // gathered one after another.
    ChartGridEditor::Selection selection = m_ui.grid->Selected();
    for (int column = 0; column < 13; ++column)
        selection.set(std::size_t(HandKind::AtCell(m_ui.grid->CurrentCell().Row(), column).Id()));
    m_ui.grid->SetSelection(selection);
}

void ChartsWindow::SelectColumn()
{
    ChartGridEditor::Selection selection = m_ui.grid->Selected();
    for (int row = 0; row < 13; ++row)
        selection.set(std::size_t(HandKind::AtCell(row, m_ui.grid->CurrentCell().Column()).Id()));
    m_ui.grid->SetSelection(selection);
}

// --- Answers ----------------------------------------------------------------

bool ChartsWindow::AddAnswer(const QString &label)
{
    const std::string wanted = Utf8(label.trimmed());
    const bool added = edit(tr("Add %1").arg(label.trimmed()), [&](HandChart &chart) {
        // Refused before adding. As the change itself declines, the player gets no message from
        // edit in this case.
        if (chart.AnswerCount() >= ChartLimits::MaxAnswers)
            return false;
        chart.AddAnswer({wanted, {}, std::nullopt});
        return true;
    });
    // Moves the brush to the last answer, taken to be the new one, so the next stroke paints it.
    if (added)
        SetBrushAnswer(CurrentChart().AnswerCount() - 1);
    return added;
}

bool ChartsWindow::RenameAnswer(int answer, const QString &label)
{
    const std::string wanted = Utf8(label.trimmed());
    return edit(tr("Rename an answer to %1").arg(label.trimmed()), [&](HandChart &chart) {
        // Tested inside the change, against the very copy that is about to be altered, since
        // MutableAnswer needs a valid index.
        if (!chart.IsAnswer(answer))
            return false;
        chart.MutableAnswer(answer).label = wanted;
        return true;
    });
}

bool ChartsWindow::SetAnswerColor(int answer, const QColor &color)
{
    return edit(tr("Recolour an answer"), [&](HandChart &chart) {
        if (!chart.IsAnswer(answer) || !color.isValid())
            return false;
        // rgb() carries the opacity in its top byte; the mask drops it, so 0xFF3A6EA5 is stored as
        // 0x3A6EA5.
        chart.MutableAnswer(answer).color = std::uint32_t(color.rgb() & 0xFFFFFF);
        return true;
    });
}

bool ChartsWindow::SetAnswerKey(int answer, const QString &key)
{
    return edit(tr("Set an answer's key"), [&](HandChart &chart) {
        if (!chart.IsAnswer(answer))
            return false;
        // Unlike a label, the key is not trimmed: a typed blank goes to CheckChart as it is and is
        // not quietly turned into "no key".
        chart.MutableAnswer(answer).key = Utf8(key);
        return true;
    });
}

bool ChartsWindow::MoveAnswer(int from, int to)
{
    const bool moved = edit(tr("Move an answer"), [&](HandChart &chart) {
        return chart.IsAnswer(from) && chart.IsAnswer(to) && chart.MoveAnswer(from, to);
    });
    // The brush goes with the moved answer, so pressing Up twice moves the same answer two places.
    if (moved)
        SetBrushAnswer(to);
    return moved;
}

bool ChartsWindow::RemoveAnswer(int answer)
{
    const bool removed = edit(tr("Remove an answer"), [&](HandChart &chart) { return chart.RemoveAnswer(answer); });
    // The brush stays at the same place, where the next answer has moved in. After removing the
    // last of three, index 2, it goes to 1.
    if (removed)
        SetBrushAnswer(std::min(answer, CurrentChart().AnswerCount() - 1));
    return removed;
}

bool ChartsWindow::MakeDefaultAnswer(int answer)
{
    return edit(tr("Change the default answer"), [&](HandChart &chart) { return chart.SetDefaultAnswer(answer); });
}

void ChartsWindow::askAnswerLabel()
{
    bool ok = false;
    const QString label = QInputDialog::getText(this, tr("Add an answer"), tr("Label:"), QLineEdit::Normal, QString(), &ok);
    if (ok)
        AddAnswer(label);
}

void ChartsWindow::askAnswerRename()
{
    // The reference is used only up to the dialog. RenameAnswer checks the index again, in case
    // the chart changed while the dialog was open.
    const HandChart &chart = CurrentChart();
    if (!chart.IsAnswer(m_brushAnswer))
        return;
    bool ok = false;
    const QString label = QInputDialog::getText(this, tr("Rename the answer"), tr("Label:"), QLineEdit::Normal,
                                                FromUtf8(chart.Answer(m_brushAnswer).label), &ok);
    if (ok)
        RenameAnswer(m_brushAnswer, label);
}

void ChartsWindow::askAnswerColor()
{
    const HandChart &chart = CurrentChart();
    if (!chart.IsAnswer(m_brushAnswer))
        return;
    const QColor color = QColorDialog::getColor(AnswerColor(chart, m_brushAnswer), this, tr("The answer's colour"));
    // A cancelled colour dialog returns an invalid colour, which must not count as a choice.
    if (color.isValid())
        SetAnswerColor(m_brushAnswer, color);
}

void ChartsWindow::askAnswerKey()
{
    const HandChart &chart = CurrentChart();
    if (!chart.IsAnswer(m_brushAnswer))
        return;
    bool ok = false;
    const QString key = QInputDialog::getText(this, tr("The answer's key"), tr("One character (empty: the drill chooses):"),
                                              QLineEdit::Normal, FromUtf8(chart.Answer(m_brushAnswer).key), &ok);
    // An empty text that was confirmed is passed on and clears the key; only ok tells it from a
    // cancelled dialog.
    if (ok)
        SetAnswerKey(m_brushAnswer, key);
}

// --- The clipboard ----------------------------------------------------------

bool ChartsWindow::PasteIntoAnswer()
{
    const Entry *entry = CurrentEntry();
    if (!entry || entry->builtIn)
        return false;
    const bool dealt = m_ui.grid->CurrentView() == ChartGridEditor::View::Dealt;
    // Caught before parsing, so the player learns the real obstacle. The default answer's range
    // follows from the others and cannot be set. In the dealt view the brush does not matter.
    if (!dealt && m_brushAnswer == entry->chart.DefaultAnswer()) {
        setStatus(tr("The default answer has what the others leave: choose another answer to paste into."));
        return false;
    }
    const RangeParse parse = ParseRange(Utf8(QGuiApplication::clipboard()->text()));
    if (parse.error) {
        setStatus(tr("The clipboard holds no range: %1").arg(ChartWords::RangeProblem(*parse.error)));
        return false;
    }
    // A merge key of -1 makes each paste an undo step of its own, even two in a row into the same
    // answer.
    const bool pasted = SetRangeOf(dealt ? entry->chart.AnswerCount() : m_brushAnswer, *parse.range, tr("Paste into"), -1);
    // Set after the edit because edit clears the message line on success. If it refused the range,
    // its own message stays.
    if (pasted)
        setStatus(tr("Pasted: %1 combos.").arg(parse.range->ComboCount()));
    return pasted;
}

bool ChartsWindow::CopyAnswer(RangeDialect dialect)
{
    const HandChart &chart = CurrentChart();
    const bool dealt = m_ui.grid->CurrentView() == ChartGridEditor::View::Dealt;
    if (!dealt && !chart.IsAnswer(m_brushAnswer))
        return false;
    const std::optional<std::string> text = WriteRange(dealt ? DealtRange(chart) : chart.AnswerRange(m_brushAnswer), dialect);
    // An empty result means that the notation cannot express the range. The clipboard keeps what
    // it held.
    if (!text) {
        setStatus(tr("Plain notation has no weights, and this range has some: choose another notation."));
        return false;
    }
    QGuiApplication::clipboard()->setText(FromUtf8(*text));
    setStatus(tr("Copied."));
    return true;
}

bool ChartsWindow::CopyChart(RangeDialect dialect)
{
    const HandChart &chart = CurrentChart();
    QStringList lines;
    for (int i = 0; i < chart.AnswerCount(); ++i) {
        const std::optional<std::string> text = WriteRange(chart.AnswerRange(i), dialect);
        // One answer that cannot be written stops the whole copy. The clipboard is set only after
        // the loop, so it never gets half a chart.
        if (!text) {
            setStatus(tr("Plain notation has no weights, and %1 has some: choose another notation.")
                          .arg(FromUtf8(chart.Answer(i).label)));
            return false;
        }
        lines << tr("%1: %2").arg(FromUtf8(chart.Answer(i).label), FromUtf8(*text));
    }
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    setStatus(tr("Copied."));
    return true;
}

// --- Saving and the folder --------------------------------------------------

bool ChartsWindow::HasPendingSave() const
{
    // Charts in conflict are dirty too, so the window keeps its mark until the player has settled
    // them.
    return std::any_of(m_entries.begin(), m_entries.end(), [](const auto &entry) { return entry->dirty; });
}

void ChartsWindow::SaveNow()
{
    m_saveTimer.stop();
    for (const auto &entry : m_entries) {
        // A chart in conflict is passed over until UseFileOnDisk or KeepMine settles it; saving it
        // here would make that choice for the player.
        if (!entry->dirty || entry->conflict || entry->builtIn)
            continue;
        // Someone else's change since our last look is never written over.
        if (!entry->file.empty()) {
            const FileRead read = ReadSmallFile(entry->file, ChartLimits::MaxFileBytes);
            std::optional<HandChart> onDisk;
            if (read.error == FileReadError::None)
                onDisk = ParseChart(read.text).chart;
            // Contents are compared, not times, so a file merely touched or rewritten alike is no
            // conflict. A file that is missing or does not parse gives an empty value, which
            // differs from any chart and so becomes a conflict as well.
            if (onDisk != entry->disk) {
                entry->conflict = true;
                entry->diskNow = std::move(onDisk);
                continue;
            }
        }
        const ChartStoreResult saved = m_store->Save(entry->chart);
        if (!saved) {
            setStatus(ChartWords::StoreResult(saved));
            // The chart stays dirty, so a later call tries again, and the other charts still get
            // their turn.
            continue;
        }
        // Only after a successful write may disk take the new contents. Set earlier, a failed save
        // would make the untouched file look like someone else's change.
        entry->disk = entry->chart;
        entry->file = saved.file;
        entry->dirty = false;
    }
    setWindowModified(HasPendingSave());
    refreshConflict();
}

bool ChartsWindow::HasConflict() const
{
    const Entry *entry = CurrentEntry();
    return entry && entry->conflict;
}

void ChartsWindow::UseFileOnDisk()
{
    Entry *entry = CurrentEntry();
    if (!entry || !entry->conflict)
        return;
    // There is no version on disk to take, so taking the disk's side means letting the chart go,
    // with the same steps as DeleteCurrent.
    if (!entry->diskNow) {
        delete entry->undo;
        m_entries.erase(m_entries.begin() + m_current);
        m_current = std::min(m_current, ChartCount() - 1);
        fillLibrary();
        showChart(m_current);
        return;
    }
    // Both copies take the file's version, so chart and disk agree again and the next scan finds
    // nothing to do.
    entry->chart = entry->disk = *entry->diskNow;
    entry->diskNow.reset();
    entry->conflict = false;
    entry->dirty = false;
    // The undo steps lead to charts made from the version just given up.
    entry->undo->clear();
    fillLibrary();
    refreshEditor();
}

void ChartsWindow::KeepMine()
{
    Entry *entry = CurrentEntry();
    if (!entry || !entry->conflict)
        return;
    // Accepts the foreign version as the last one known, so the comparison in SaveNow passes and
    // our chart replaces it. Should the file change yet again before that, the conflict comes
    // back. Without a readable version the path is cleared, which skips the comparison.
    if (entry->diskNow)
        entry->disk = *entry->diskNow;
    else
        entry->file.clear();
    entry->diskNow.reset();
    entry->conflict = false;
    entry->dirty = true;
    SaveNow();
}

void ChartsWindow::watchFolder()
{
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->setObjectName(QStringLiteral("ChartsFolderWatcher"));
    // A single save can bring several notices. Each one starts the timer anew, so the folder is
    // read once after they stop.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_rescanTimer.start(); });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_rescanTimer.start(); });
    // The folder reports files that come and go, while a file rewritten in place is reported only
    // if it is watched itself. Hence both are added.
    m_watcher->addPath(FromUtf8(m_store->Folder().string()));
    QStringList files;
    for (const auto &entry : m_entries)
        if (!entry->file.empty())
            files << FromUtf8(entry->file.string());
    if (!files.isEmpty())
        m_watcher->addPaths(files);
}

void ChartsWindow::RescanNow()
{
    m_rescanTimer.stop();
    // Matches the files read now with the entries by id. An entry whose file is unchanged is kept
    // with its undo steps, one changed only on disk is reloaded, and one changed on both sides
    // goes into conflict.
    ChartListing listing = m_store->LoadAll();
    const Entry *shown = CurrentEntry();
    const std::string currentId = shown ? shown->chart.Id() : std::string();
    // Ids and names from before are kept so that the list is refilled only if it would look
    // different.
    std::vector<std::string> idsBefore;
    std::vector<std::string> namesBefore;
    for (const auto &entry : m_entries) {
        idsBefore.push_back(entry->chart.Id());
        namesBefore.push_back(entry->chart.Name());
    }
    bool currentChanged = false;
    std::vector<std::unique_ptr<Entry>> kept;
    for (StoredChart &stored : listing.charts) {
        const int index = IndexOf(stored.chart.Id());
        if (index < 0) {
            auto entry = std::make_unique<Entry>();
            entry->chart = stored.chart;
            entry->disk = std::move(stored.chart);
            entry->file = std::move(stored.file);
            entry->builtIn = stored.builtIn;
            entry->undo = new QUndoStack(m_undoGroup);
            kept.push_back(std::move(entry));
            continue;
        }
        // Only the pointer moves; the entry keeps its address, so the grid's chart stays valid.
        // Taking it out of m_entries leaves there, at the end of the loop, just the charts the
        // scan did not find.
        std::unique_ptr<Entry> entry = std::move(m_entries[std::size_t(index)]);
        m_entries.erase(m_entries.begin() + index);
        // The file is compared with what this window last read or wrote. Our own saves therefore
        // match here, even when the chart has been edited further since.
        if (!entry->builtIn && stored.chart != entry->disk) {
            if (entry->dirty || entry->conflict) {
                entry->conflict = true;
                entry->diskNow = stored.chart;
            } else {
                // Nothing of ours waits: the file's version is the chart.
                entry->chart = entry->disk = stored.chart;
                entry->undo->clear();
            }
            // Set for a conflict as well, though the chart itself is untouched then, because the
            // bar has to appear.
            currentChanged = currentChanged || entry->chart.Id() == currentId;
        }
        entry->file = std::move(stored.file);
        kept.push_back(std::move(entry));
    }
    // Charts whose file went: gone too, unless edits of them wait.
    for (auto &entry : m_entries) {
        if (entry->dirty || entry->conflict) {
            entry->conflict = true;
            // Marks the file as gone, which chooses the other sentence in refreshConflict and the
            // other path in KeepMine and UseFileOnDisk.
            entry->diskNow.reset();
            currentChanged = currentChanged || entry->chart.Id() == currentId;
            kept.push_back(std::move(entry));
        } else {
            delete entry->undo;
        }
    }
    // Entries moved out by the last loop leave null pointers behind, so IndexOf and the other
    // searches must not run between that loop and this assignment.
    m_entries = std::move(kept);
    QStringList problems;
    for (const ChartStoreResult &problem : listing.problems)
        problems << ChartWords::StoreResult(problem);
    // Set only when there is something to say, so a scan in the background does not wipe the last
    // message.
    if (!problems.isEmpty())
        setStatus(problems.join(QLatin1Char('\n')));
    std::vector<std::string> idsAfter;
    std::vector<std::string> namesAfter;
    for (const auto &entry : m_entries) {
        idsAfter.push_back(entry->chart.Id());
        namesAfter.push_back(entry->chart.Name());
    }
    const int index = IndexOf(currentId);
    // Our own saves come back here too: the editor is left alone unless
    // its chart changed.
    if (index < 0) {
        // The shown chart is gone, or none was shown. The nearest remaining place is taken: 5
        // becomes 2 when three charts are left, and -1 when none are.
        m_current = std::min(std::max(0, m_current), ChartCount() - 1);
        fillLibrary();
        showChart(m_current);
    } else {
        // The order now follows the listing, so the same chart may have another index. The grid's
        // pointer is still good and the selection stays.
        m_current = index;
        if (idsAfter != idsBefore || namesAfter != namesBefore)
            fillLibrary();
        if (currentChanged)
            refreshEditor();
    }
    // A file replaced by a rename is a new file to the watcher.
    const QStringList watched = m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    QStringList files;
    // Built-in charts have no path, and a chart in conflict may have lost its file; neither can be
    // watched.
    for (const auto &entry : m_entries)
        if (!entry->file.empty() && fs::exists(entry->file))
            files << FromUtf8(entry->file.string());
    if (!files.isEmpty())
        m_watcher->addPaths(files);
}

void ChartsWindow::closeEvent(QCloseEvent *event)
{
    // Saves while the window still stands. Charts left in conflict stay unwritten, and closing is
    // not held up for them.
    SaveNow();
    WindowSettings().setValue(QLatin1String(kGeometryKey), saveGeometry());
    QMainWindow::closeEvent(event);
}

// A window can be hidden without being closed, so edits and geometry are stored here too. If both
// happen, the second SaveNow finds no dirty charts but those that failed or are in conflict.
void ChartsWindow::hideEvent(QHideEvent *event)
{
    SaveNow();
    WindowSettings().setValue(QLatin1String(kGeometryKey), saveGeometry());
    QMainWindow::hideEvent(event);
}

} // namespace tarvik
