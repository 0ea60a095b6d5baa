/*
 * Builds the drill's main window from design tables and turns clicks, keys and list choices into
 * calls on the session. An answer goes through answered: showState draws the outcome, pending
 * events run so that it is seen, and showDeal puts out the next hand. showState compares the
 * session's state with m_shown, the copy last drawn, to keep repaints few. The cards are made at
 * the first showing, not in the constructor, so showDeal draws no cards before then. The
 * statistics, chart drill and charts windows are made when first asked for and then kept.
 */
#include "forms/MainWindow.h"

#include "cards/CardWidget.h"
#include "forms/AboutWindow.h"
#include "forms/ChartDrillWindow.h"
#include "forms/ApplicationTitle.h"
#include "forms/DrillPresentation.h"
#include "forms/MainWindowAccessibility.h"
#include "forms/OddsTableWindow.h"
#include "forms/SecondaryWindows.h"
#include "forms/StatisticsWindow.h"
#include "session/ChartStore.h"
#include "forms/ChartsWindow.h"
#include "history/History.h"
#include "forms/VersionCheck.h"
#include "forms/WindowPictures.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/KeyCodes.h"
#include "platform/PictureButton.h"
#include "platform/PictureCheckBox.h"
#include "platform/PictureView.h"
#include "platform/ScreenPlacement.h"
#include "platform/WebAddress.h"
#include "session/ChartStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace tarvik {

namespace {

constexpr ColorValue kShrinkStripColor = 0x7FFF85;
constexpr ColorValue kErrorTableColor = 0x99FF99;

void SetTextColor(QWidget *widget, ColorValue color)
{
    // A new palette costs a repaint and a style pass, even when equal.
    if (widget->palette().color(QPalette::WindowText) == ToQColor(color))
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    widget->setPalette(palette);
}

// The design of the labels, in stacking order (later ones lie over earlier
// ones). A size of 0 x 0 means sized to the text.
struct LabelDesign {
    // The member of Controls that createControls stores the finished label in, so a new row here
    // needs a field of its own there.
    QLabel *MainWindow::Controls::*field;
    const char *name;
    QRect geometry;
    const char *text;
    int pixels;
    bool bold;
    ColorValue color;
    // Without a value the label fills no background and the picture under it shows through.
    std::optional<ColorValue> opaqueColor;
    Qt::Alignment alignment;
    bool wordWrap;
    bool visible;
};

constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kTopCentre = Qt::AlignHCenter | Qt::AlignTop;

// The two compact labels start hidden; shrink shows them and expand hides them again. The compact
// verdict, at x 208, lies on the caption's strip, which runs from 16 to 281, so it must come after
// the caption in this table to be seen.
const LabelDesign kLabels[] = {
    {&MainWindow::Controls::compactCaption, "ShrinkLGLabel", {16, 160, 265, 33}, QT_TRANSLATE_NOOP("MainWindow", "Last Group"), 16, true, clWindowText,
     kShrinkStripColor, kTopCentre, true, false},
    {&MainWindow::Controls::verdictLabel, "GroupLabel", {416, 118, 0, 0}, "", 24, true, clWindowText, {}, kTopLeft, false, true},
    {&MainWindow::Controls::rightCountLabel, "RightAnswers", {416, 160, 0, 0}, "0", 19, true, clGreen, {}, kTopLeft, false, true},
    {&MainWindow::Controls::wrongCountLabel, "WrongAnswers", {416, 184, 0, 0}, "0", 19, true, clRed, {}, kTopLeft, false, true},
    {&MainWindow::Controls::lastGroupLabel, "LastGrpLbl", {307, 120, 91, 20}, QT_TRANSLATE_NOOP("MainWindow", "Last Group"), 16, true, clWindowText, {},
     kTopCentre, true, true},
    {&MainWindow::Controls::successCaption, "Label3", {312, 224, 0, 0}, QT_TRANSLATE_NOOP("MainWindow", "Success: "), 16, true, clWindowText, {}, kTopLeft, false, true},
    {&MainWindow::Controls::successRateLabel, "SuccessLabel", {416, 224, 0, 0}, QT_TRANSLATE_NOOP("MainWindow", "0%"), 16, false, clWindowText, {}, kTopLeft, false,
     true},
    {&MainWindow::Controls::rightCaption, "Label5", {312, 160, 0, 0}, QT_TRANSLATE_NOOP("MainWindow", "Right"), 16, true, clWindowText, {}, kTopLeft, false, true},
    {&MainWindow::Controls::wrongCaption, "Label6", {312, 184, 0, 0}, QT_TRANSLATE_NOOP("MainWindow", "Wrong"), 16, true, clWindowText, {}, kTopLeft, false, true},
    {&MainWindow::Controls::forceCardCaption, "Label4", {184, 336, 0, 0}, QT_TRANSLATE_NOOP("MainWindow", "Force Card"), 16, false, clWindowText, {}, kTopLeft, false, true},
    {&MainWindow::Controls::cardPacksCaption, "Label1", {184, 368, 0, 0}, QT_TRANSLATE_NOOP("MainWindow", "Card Packs"), 16, false, clWindowText, {}, kTopLeft, false, true},
    // The home page link area lies here.
    {&MainWindow::Controls::compactVerdictLabel, "ShrinkLG", {208, 158, 0, 0}, "", 24, true, clWindowText, {}, kTopLeft, false, false},
    {&MainWindow::Controls::hintLabel, "TutorLabel", {472, 320, 217, 73},
     QT_TRANSLATE_NOOP("MainWindow", "Click on the group's number to which the preflop hand belongs."), 19, true, clRed, clWhite, kTopLeft, true,
     true},
};

// The answer buttons, "Check Group" and "Reset", in tab order. An answer
// button is placed for the chart's answer of its label, and shows the label;
// the others name their field and caption.
struct ButtonDesign {
    // Either this is set and field is null, or the other way round. createControls tells the two
    // sorts apart by this member, and stores through field only when this is null.
    const char *answer;
    QPushButton *MainWindow::Controls::*field;
    const char *name;
    const char *caption;
    QRect geometry;
};

// The order of the answer rows matters beyond the drawing: the tab order follows it, and
// firstAnswerButton takes the first row whose label the chart has.
const ButtonDesign kButtons[] = {
    {"1", nullptr, "Button2", nullptr, {80, 192, 41, 25}},
    {"2", nullptr, "Button3", nullptr, {136, 192, 41, 25}},
    {"3", nullptr, "Button4", nullptr, {192, 192, 41, 25}},
    {"4", nullptr, "Button5", nullptr, {248, 192, 41, 25}},
    {"5", nullptr, "Button6", nullptr, {80, 224, 41, 25}},
    {"6", nullptr, "Button7", nullptr, {136, 224, 41, 25}},
    {"7", nullptr, "Button8", nullptr, {192, 224, 41, 25}},
    {"8", nullptr, "Button9", nullptr, {248, 224, 41, 25}},
    {"0", nullptr, "ZeroButton", nullptr, {8, 192, 57, 57}},
    {nullptr, &MainWindow::Controls::checkGroupButton, "Button10", QT_TRANSLATE_NOOP("MainWindow", "Check Group"),
     {304, 64, 145, 25}},
    {nullptr, &MainWindow::Controls::resetButton, "ResetButton", QT_TRANSLATE_NOOP("MainWindow", "Reset"),
     {304, 32, 145, 25}},
};

struct CheckDesign {
    PictureCheckBox *MainWindow::Controls::*field;
    const char *name;
    const char *caption;
    QRect geometry;
    bool checked;
};

const CheckDesign kChecks[] = {
    {&MainWindow::Controls::discardZeroCheck, "DisableZero", QT_TRANSLATE_NOOP("MainWindow", "Discard Group 0"),
     {40, 320, 153, 19}, false},
    {&MainWindow::Controls::pairsOnlyCheck, "PairsOnly", QT_TRANSLATE_NOOP("MainWindow", "Pairs Only"),
     {40, 344, 153, 19}, true},
    {&MainWindow::Controls::suitedOnlyCheck, "SuitedOnly", QT_TRANSLATE_NOOP("MainWindow", "Suited Only"),
     {40, 368, 137, 19}, false},
};

// Each item's index is the value of the filter it chooses (ForcedRank, CardPack).
const char *const kForceCardItems[] = {
    QT_TRANSLATE_NOOP("MainWindow", "None"),  QT_TRANSLATE_NOOP("MainWindow", "Ace"),
    QT_TRANSLATE_NOOP("MainWindow", "2"),     QT_TRANSLATE_NOOP("MainWindow", "3"),
    QT_TRANSLATE_NOOP("MainWindow", "4"),     QT_TRANSLATE_NOOP("MainWindow", "5"),
    QT_TRANSLATE_NOOP("MainWindow", "6"),     QT_TRANSLATE_NOOP("MainWindow", "7"),
    QT_TRANSLATE_NOOP("MainWindow", "8"),     QT_TRANSLATE_NOOP("MainWindow", "9"),
    QT_TRANSLATE_NOOP("MainWindow", "Ten"),   QT_TRANSLATE_NOOP("MainWindow", "Jack"),
    QT_TRANSLATE_NOOP("MainWindow", "Queen"), QT_TRANSLATE_NOOP("MainWindow", "King"),
};
const char *const kCardPacksItems[] = {
    QT_TRANSLATE_NOOP("MainWindow", "None"),          QT_TRANSLATE_NOOP("MainWindow", "Aces and Kings"),
    QT_TRANSLATE_NOOP("MainWindow", "Queens and Jacks"), QT_TRANSLATE_NOOP("MainWindow", "Picture Cards"),
    QT_TRANSLATE_NOOP("MainWindow", "Number Cards"),
};

// Looks the texts up when called, in the same "MainWindow" context that QT_TRANSLATE_NOOP marked
// them with. createControls calls this while the window is being built, so a translator has to be
// installed before that to have an effect on the lists.
template <std::size_t N>
QStringList Translated(const char *const (&texts)[N])
{
    QStringList list;
    for (const char *text : texts)
        list.append(QCoreApplication::translate("MainWindow", text));
    return list;
}

// The places of the other controls.
constexpr QRect kHomePageLinkGeometry(472, 392, 217, 41);
constexpr QRect kHiddenDealButtonGeometry(128, 16, 75, 33);
constexpr QRect kHiddenRecordErrorButtonGeometry(128, 64, 75, 25);
constexpr QRect kForceCardListGeometry(272, 328, 145, 28);
constexpr QRect kCardPacksListGeometry(272, 360, 145, 28);
constexpr QRect kErrorTableGeometry(472, 32, 209, 275);
constexpr QRect kShrinkButtonGeometry(653, 2, 27, 27);
constexpr QRect kExpandButtonGeometry(267, 2, 27, 27);
// Where the cards are made, and where every deal puts them.
constexpr QPoint kFirstCardStart(0, 0);
constexpr QPoint kSecondCardStart(50, 88);
constexpr QPoint kFirstCardPlace(50, 50);
constexpr QPoint kSecondCardPlace(150, 50);

} // namespace

// m_shown starts as a copy of the session's state, so the first showState draws what has changed
// since this moment; until then the labels keep their design texts.
MainWindow::MainWindow(DrillSession &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_shown(session.State())
    , m_versionCheckAddress(HomePageUrl())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    // A single border: no resizing and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setFont(SansFont(16, false));
    m_client->setAutoFillBackground(true);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, ToQColor(clBtnFace));
    m_client->setPalette(palette);
    setCentralWidget(m_client);
    // The window takes its size from its contents. This is what lets setClientSize resize the
    // whole window by fixing the size of m_client alone.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The order counts: NameControls and connectHandlers work on controls that must exist, and
    // connectHandlers also needs the menu's actions. resetToDesign comes last because ticking a
    // stored preference there has to reach handlers that are already connected.
    createControls();
    NameControls(m_ui, m_session.Chart());
    createMenu();
    connectHandlers();

    resetToDesign();
}

MainWindow::~MainWindow() = default;

// Creation order is stacking order, since Qt puts a new child over its siblings: the background
// first, then the labels, then the buttons, lists and table. Moving a block here changes what
// covers what. The cards come later, in prepareFirstShowing, and placeCard moves them down to
// their level.
void MainWindow::createControls()
{
    m_ui.background = new PictureView(m_client);
    m_ui.background->setObjectName(QStringLiteral("Image1"));
    m_ui.background->SetAutoSize(true);
    m_ui.background->SetPictureSource(&MainBackgroundPicture);
    m_ui.background->move(0, 0);
    // Its picture covers the client area whole: the client's own background
    // need not be filled under it first.
    m_ui.background->setAttribute(Qt::WA_OpaquePaintEvent);

    for (const LabelDesign &design : kLabels) {
        auto *label = new QLabel(tr(design.text), m_client);
        label->setObjectName(QString::fromLatin1(design.name));
        label->setFont(SansFont(design.pixels, design.bold));
        label->setTextFormat(Qt::PlainText);
        SetTextColor(label, design.color);
        label->setAlignment(design.alignment);
        label->setWordWrap(design.wordWrap);
        if (design.opaqueColor) {
            label->setAutoFillBackground(true);
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, ToQColor(*design.opaqueColor));
            label->setPalette(palette);
        }
        label->move(design.geometry.topLeft());
        // A fixed size is also a mark for later: showState sees that the minimum and maximum sizes
        // are equal and leaves such a label's size alone.
        if (design.geometry.width() > 0)
            label->setFixedSize(design.geometry.size());
        else
            label->adjustSize();
        label->setVisible(design.visible);
        m_ui.*design.field = label;
    }

    m_ui.homePageLink = new PictureView(m_client);
    m_ui.homePageLink->setObjectName(QStringLiteral("Image2"));
    m_ui.homePageLink->setGeometry(kHomePageLinkGeometry);
    m_ui.homePageLink->setCursor(Qt::PointingHandCursor);
    // Puts the link under the compact verdict and the hint, yet over the labels made before those
    // two, as the gap in kLabels shows.
    m_ui.homePageLink->stackUnder(m_ui.compactVerdictLabel);

    // Windowed controls lie over every windowless one, the cards included.
    m_ui.hiddenDealButton = new QPushButton(QStringLiteral("Button1"), m_client);
    m_ui.hiddenDealButton->setObjectName(QStringLiteral("Button1"));
    m_ui.hiddenDealButton->setGeometry(kHiddenDealButtonGeometry);
    m_ui.hiddenDealButton->setFocusPolicy(Qt::NoFocus);
    m_ui.hiddenDealButton->hide();

    const QFont buttonFont = SansFont(16, true);
    const HandChart &chart = m_session.Chart();
    // Indexed by the chart's own answer number, not by the order of kButtons. onAnswerClicked
    // relies on this when it passes a button's position on as the answer.
    m_ui.answerButtons.assign(std::size_t(chart.AnswerCount()), nullptr);
    for (const ButtonDesign &design : kButtons) {
        const std::optional<int> answer = design.answer ? chart.FindAnswer(design.answer) : std::nullopt;
        // The chart has no answer with this label, so no button is made for it. Rows without an
        // answer, "Check Group" and "Reset", go on.
        if (design.answer && !answer)
            continue;
        const QString caption = answer ? QString::fromStdString(chart.Answer(*answer).label) : tr(design.caption);
        auto *button = new QPushButton(caption, m_client);
        button->setObjectName(QString::fromLatin1(design.name));
        button->setFont(buttonFont);
        button->setGeometry(design.geometry);
        // Enter clicks a focused button as Space does.
        button->setAutoDefault(true);
        // The digit keys are caught here, in eventFilter, so they answer while any of these
        // buttons has the focus, "Check Group" and "Reset" included. The lists, the table and the
        // check boxes get no filter.
        button->installEventFilter(this);
        if (answer)
            m_ui.answerButtons[std::size_t(*answer)] = button;
        else
            m_ui.*design.field = button;
    }

    auto makeList = [this](const char *name, QRect geometry, const QStringList &items) {
        auto *list = new QComboBox(m_client);
        list->setObjectName(QString::fromLatin1(name));
        list->addItems(items);
        // Room for every item, so that the list can open without scrolling: 14 rows for the forced
        // card, 5 for the card packs.
        list->setMaxVisibleItems(items.size());
        list->setGeometry(geometry);
        return list;
    };
    m_ui.forceCardList = makeList("ForceCard", kForceCardListGeometry, Translated(kForceCardItems));
    m_ui.cardPacksList = makeList("CardPacks", kCardPacksListGeometry, Translated(kCardPacksItems));

    m_ui.hiddenRecordErrorButton = new QPushButton(QStringLiteral("ErrTableBtn"), m_client);
    m_ui.hiddenRecordErrorButton->setObjectName(QStringLiteral("ErrTableBtn"));
    m_ui.hiddenRecordErrorButton->setGeometry(kHiddenRecordErrorButtonGeometry);
    m_ui.hiddenRecordErrorButton->setFocusPolicy(Qt::NoFocus);
    m_ui.hiddenRecordErrorButton->hide();

    m_ui.errorTable = new StringGrid(m_client);
    m_ui.errorTable->setObjectName(QStringLiteral("StringGrid1"));
    m_ui.errorTable->SetColCount(3);
    // Row 0 holds the titles, which leaves rows 1 to 9 for errors. showState writes error n into
    // row n + 1, so ErrorRowCount and this number have to be changed together.
    m_ui.errorTable->SetRowCount(10);
    m_ui.errorTable->SetFixedRows(1);
    m_ui.errorTable->SetFixedCols(0);
    m_ui.errorTable->SetDefaultColWidth(64);
    m_ui.errorTable->SetDefaultRowHeight(24);
    m_ui.errorTable->SetGridLineWidth(1);
    m_ui.errorTable->SetOptions(GridOptions(goFixedVertLine) | goFixedHorzLine | goHorzLine | goRangeSelect);
    m_ui.errorTable->SetColTitles({tr("Hand"), tr("Sol"), tr("Err")});
    m_ui.errorTable->SetFixedColor(clGreen);
    m_ui.errorTable->setFont(SansFont(19, true));
    m_ui.errorTable->SetFontColor(clWindowText);
    m_ui.errorTable->SetDefaultCellsAlignment(caCenter);
    m_ui.errorTable->SetDefaultMultiLineCells(false);
    m_ui.errorTable->setGeometry(kErrorTableGeometry);

    for (const CheckDesign &design : kChecks) {
        auto *check = new PictureCheckBox(m_client);
        check->setObjectName(QString::fromLatin1(design.name));
        check->SetCaption(tr(design.caption));
        // No handler is connected yet, so the starting tick alone calls nothing in the drill.
        check->SetChecked(design.checked);
        check->SetTransparent(true);
        check->SetPlayMusic(false);
        check->setGeometry(design.geometry);
        m_ui.*design.field = check;
    }

    m_ui.shrinkButton = new PictureButton(m_client);
    m_ui.shrinkButton->setObjectName(QStringLiteral("ShrinkBtn"));
    m_ui.shrinkButton->SetGlyphSource(&ShrinkButtonPicture);
    m_ui.shrinkButton->setGeometry(kShrinkButtonGeometry);
    m_ui.shrinkButton->setCursor(Qt::PointingHandCursor);

    m_ui.expandButton = new PictureButton(m_client);
    m_ui.expandButton->setObjectName(QStringLiteral("ExpandBtn"));
    m_ui.expandButton->SetGlyphSource(&ExpandButtonPicture);
    m_ui.expandButton->setGeometry(kExpandButtonGeometry);
    // The window opens at full size; shrink brings this button out and expand puts it away again.
    m_ui.expandButton->hide();

    // The tab order: answers "1" to "8", "0", "Check Group", "Reset", the
    // lists, the error table, the check boxes, the bit-buttons.
    QList<QWidget *> tabOrder;
    // The same lookup as when the buttons were made: a label that the chart lacks has no button
    // and must not enter the chain.
    for (const ButtonDesign &design : kButtons)
        if (const std::optional<int> answer = design.answer ? chart.FindAnswer(design.answer) : std::nullopt)
            tabOrder.append(m_ui.answerButtons[std::size_t(*answer)]);
    tabOrder.append({m_ui.checkGroupButton, m_ui.resetButton, m_ui.forceCardList, m_ui.cardPacksList,
                     m_ui.errorTable, m_ui.discardZeroCheck, m_ui.pairsOnlyCheck, m_ui.suitedOnlyCheck,
                     m_ui.shrinkButton, m_ui.expandButton});
    // setTabOrder links just two widgets, so the chain is built pair by pair from the front. Each
    // call places the second widget after one whose own place is already settled; another order
    // could undo earlier links.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void MainWindow::createMenu()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("File1"));
    m_ui.exitAction = file->addAction(tr("E&xit"));
    m_ui.exitAction->setObjectName(QStringLiteral("Exit1"));

    QMenu *train = menuBar()->addMenu(tr("&Train"));
    train->setObjectName(QStringLiteral("Train1"));
    m_ui.statisticsAction = train->addAction(tr("&Statistics…"));
    m_ui.statisticsAction->setObjectName(QStringLiteral("Statistics1"));
    m_ui.statisticsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // Until the history is open there is nothing to show.
    m_ui.statisticsAction->setEnabled(false);
    train->addSeparator();
    m_ui.drillWeakHandsAction = train->addAction(tr("Drill &weak hands"));
    m_ui.drillWeakHandsAction->setObjectName(QStringLiteral("DrillWeakHands1"));
    // A checkable action emits toggled whenever its tick changes, by the user or by the program.
    // That is why the two options are connected to toggled, while the other actions use triggered.
    m_ui.drillWeakHandsAction->setCheckable(true);
    m_ui.numberRowAnswersAction = train->addAction(tr("Answer with the &number row"));
    m_ui.numberRowAnswersAction->setObjectName(QStringLiteral("NumberRowAnswers1"));
    m_ui.numberRowAnswersAction->setCheckable(true);
    train->addSeparator();
    m_ui.drillChartAction = train->addAction(tr("&Drill a chart…"));
    m_ui.drillChartAction->setObjectName(QStringLiteral("DrillChartAction"));
    m_ui.chartsAction = train->addAction(tr("&Charts…"));
    m_ui.chartsAction->setObjectName(QStringLiteral("ChartsAction"));

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    m_ui.homePageAction = help->addAction(tr("Home Page"));
    m_ui.homePageAction->setObjectName(QStringLiteral("Web1"));
    m_ui.oddsTableAction = help->addAction(tr("Odds Table"));
    m_ui.oddsTableAction->setObjectName(QStringLiteral("OddsTable1"));
    m_ui.aboutAction = help->addAction(tr("About"));
    m_ui.aboutAction->setObjectName(QStringLiteral("About1"));
}

void MainWindow::connectHandlers()
{
    // All the answer buttons share one slot, which finds out from sender() which of them was
    // clicked.
    for (QPushButton *button : m_ui.answerButtons)
        connect(button, &QPushButton::clicked, this, &MainWindow::onAnswerClicked);
    connect(m_ui.checkGroupButton, &QPushButton::clicked, this, &MainWindow::checkGroup);
    connect(m_ui.resetButton, &QPushButton::clicked, this, &MainWindow::resetScore);
    // This button and the next one are never shown by this window, but a click() from code still
    // reaches their handlers.
    connect(m_ui.hiddenDealButton, &QPushButton::clicked, this, &MainWindow::dealNextHand);
    connect(m_ui.hiddenRecordErrorButton, &QPushButton::clicked, this, &MainWindow::recordError);
    connect(m_ui.discardZeroCheck, &PictureCheckBox::clicked, this, &MainWindow::onDiscardZeroClicked);
    connect(m_ui.pairsOnlyCheck, &PictureCheckBox::clicked, this, &MainWindow::onPairsOnlyClicked);
    connect(m_ui.suitedOnlyCheck, &PictureCheckBox::clicked, this, &MainWindow::onSuitedOnlyClicked);
    // activated: a choice by the user only, not a change made by the program.
    connect(m_ui.forceCardList, &QComboBox::activated, this, &MainWindow::onForceCardChosen);
    connect(m_ui.cardPacksList, &QComboBox::activated, this, &MainWindow::onCardPacksChosen);
    connect(m_ui.shrinkButton, &QPushButton::clicked, this, &MainWindow::shrink);
    connect(m_ui.expandButton, &QPushButton::clicked, this, &MainWindow::expand);
    connect(m_ui.homePageLink, &PictureView::clicked, this, &MainWindow::openHomePage);
    connect(m_ui.exitAction, &QAction::triggered, this, &MainWindow::exit);
    connect(m_ui.homePageAction, &QAction::triggered, this, &MainWindow::openHomePage);
    connect(m_ui.oddsTableAction, &QAction::triggered, this, &MainWindow::showOddsTable);
    connect(m_ui.aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    connect(m_ui.numberRowAnswersAction, &QAction::toggled, this, &MainWindow::setNumberRowAnswers);
    connect(m_ui.drillWeakHandsAction, &QAction::toggled, this, &MainWindow::setDrillWeakHands);
    connect(m_ui.statisticsAction, &QAction::triggered, this, &MainWindow::showStatistics);
    // The lambda drops the bool that triggered carries, since showChartDrill takes a chart id.
    // Called this way it names no chart, and the window keeps its own choice.
    connect(m_ui.drillChartAction, &QAction::triggered, this, [this] { showChartDrill(); });
    connect(m_ui.chartsAction, &QAction::triggered, this, &MainWindow::showCharts);
    m_ui.errorTable->OnGetCellColor = [this](QObject *sender, int row, int col, GridDrawState state,
                                             CellAlignment &alignment, bool &multiLine, QBrush &brush,
                                             CellFont &font) {
        errorTableCellColor(sender, row, col, state, alignment, multiLine, brush, font);
    };
}

QSize MainWindow::ClientSize() const
{
    return m_client->size();
}

void MainWindow::setClientSize(QSize size)
{
    m_client->setFixedSize(size);
    // Resize the window now, not at the next layout pass.
    layout()->activate();
}

// --- Start-up --------------------------------------------------------------

void MainWindow::resetToDesign()
{
    // The background picture sets the full size of the client area. expand goes back to
    // ExpandedClientSize instead, so the two must agree if the window is to return to the size it
    // opened with.
    setClientSize(m_ui.background->size());
    // The trainer's score starts at 0 and its outputs match the design's texts.
    m_ui.forceCardList->setCurrentIndex(0);
    m_ui.cardPacksList->setCurrentIndex(0);
    m_ui.errorTable->SetColor(kErrorTableColor);
    // Both actions start unticked. A stored "on" therefore changes the tick, and toggled runs the
    // setter, which switches the option on in the drill as well; a stored "off" changes nothing
    // and runs no setter.
    m_ui.numberRowAnswersAction->setChecked(m_preferences.NumberRowAnswers());
    m_ui.drillWeakHandsAction->setChecked(m_preferences.DrillWeakHands());
}

// Makes the cards, deals the first hand, gives the focus to the first answer and then looks for a
// newer version. showEvent calls it once, before the window appears.
void MainWindow::prepareFirstShowing()
{
    // Set before anything else: showDeal below may open a message box, which runs an event loop,
    // and a show event arriving in it must not make a second pair of cards.
    m_firstShowingPrepared = true;

    m_ui.firstCard = new CardWidget(m_client, m_session.Random());
    m_ui.firstCard->setObjectName(QStringLiteral("FFirstCard"));
    m_ui.firstCard->hide();
    m_ui.firstCard->SetValue(1);
    m_ui.firstCard->SetSuit(Clubs);
    m_ui.firstCard->move(kFirstCardStart);
    m_ui.firstCard->show();

    m_ui.secondCard = new CardWidget(m_client, m_session.Random());
    m_ui.secondCard->setObjectName(QStringLiteral("FSecondCard"));
    m_ui.secondCard->hide();
    m_ui.secondCard->SetValue(2);
    m_ui.secondCard->SetSuit(Clubs);
    m_ui.secondCard->move(kSecondCardStart);
    m_ui.secondCard->show();
    // Each card's picture covers it whole: nothing under it need be drawn first.
    for (CardWidget *card : {m_ui.firstCard, m_ui.secondCard})
        card->setAttribute(Qt::WA_OpaquePaintEvent);

    showDeal(m_session.Deal());
    firstAnswerButton()->setFocus();
    checkNewerVersion();
}

// Has to be called before the window is first shown, because the check is taken up just once, at
// the end of prepareFirstShowing. One handed over later stays unused.
void MainWindow::SetVersionCheck(std::unique_ptr<VersionCheck> check)
{
    m_versionCheck = std::move(check);
}

// Finishes the check handed over by SetVersionCheck if it was made for the same address. With none
// handed over, or one for another address, a check is run from here instead.
void MainWindow::checkNewerVersion()
{
    if (m_versionCheck && m_versionCheck->HomePageUrl() == m_versionCheckAddress) {
        // Taken out of the member first, so that m_versionCheck is already empty while Finish runs
        // and the check is destroyed on return.
        const std::unique_ptr<VersionCheck> check = std::move(m_versionCheck);
        check->Finish();
        return;
    }
    tarvik::CheckNewerVersion(m_versionCheckAddress);
}

void MainWindow::showEvent(QShowEvent *event)
{
    // Show events come again whenever the window is hidden and shown, so the cards are made and
    // the window centred at the first one only. Later showings leave the window where the user
    // moved it.
    if (!m_firstShowingPrepared) {
        prepareFirstShowing();
        CentreOnScreen(*this);
    }
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The history outlives the window: the next start restores from here.
    m_session.Close();
    // close() sends that window a close event of its own, which merely being hidden along with its
    // parent would not.
    if (m_chartDrillWindow)
        m_chartDrillWindow->close();
    QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    // The first activation puts the focus on the first answer, so that the keys work at once.
    // Later activations leave the focus where the user had it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activatedOnce) {
        m_activatedOnce = true;
        firstAnswerButton()->setFocus(Qt::ActiveWindowFocusReason);
    }
    QMainWindow::changeEvent(event);
}

// --- Showing the drill's state ----------------------------------------------

void MainWindow::showState(bool errorRowPushed, bool verdictGiven)
{
    // errorRowPushed says that the newest error went in at the top, so the drawn rows may be moved
    // instead of redrawn. verdictGiven is passed on to AnnounceDrillChanges and changes nothing
    // that is drawn here.
    const DrillState &state = m_session.State();
    const HandChart &chart = m_session.Chart();
    auto setText = [](QLabel *label, const QString &text) {
        if (label->text() == text)
            return;
        label->setText(text);
        // Labels sized to their text have to grow with it: the right count needs more width when
        // "9" becomes "10". One with a fixed size, such as the 91 x 20 "Last Group" label, keeps
        // its place and wraps instead.
        if (label->minimumSize() != label->maximumSize())
            label->adjustSize();
    };

    if (state.hintVisible != m_shown.hintVisible)
        m_ui.hintLabel->setVisible(state.hintVisible);
    if (state.verdict != m_shown.verdict) {
        // Both verdict labels are kept up to date, the hidden one too, so shrink and expand have
        // only to show or hide the compact one.
        for (QLabel *label : {m_ui.verdictLabel, m_ui.compactVerdictLabel}) {
            setText(label, DrillPresentation::VerdictText(chart, state.verdict));
            SetTextColor(label, DrillPresentation::VerdictColor(state.verdict));
        }
    }
    if (state.subject != m_shown.subject)
        setText(m_ui.lastGroupLabel, DrillPresentation::SubjectCaption(state.subject));
    // These three need no comparison with m_shown, since setText drops a text that is already
    // there.
    setText(m_ui.rightCountLabel, DrillPresentation::CountText(state.right));
    setText(m_ui.wrongCountLabel, DrillPresentation::CountText(state.wrong));
    setText(m_ui.successRateLabel, DrillPresentation::SuccessText(state.successPercent));
    // A negative index would become a huge number in this cast and fail the range test below, so
    // one test covers both ends. The null test covers a default answer that kButtons has no row
    // for.
    const std::size_t defaultAnswer = std::size_t(chart.DefaultAnswer());
    if (defaultAnswer < m_ui.answerButtons.size() && m_ui.answerButtons[defaultAnswer])
        m_ui.answerButtons[defaultAnswer]->setEnabled(state.defaultAnswerAllowed);
    if (state.errors != m_shown.errors) {
        StringGrid &table = *m_ui.errorTable;
        // A wrong answer pushes every row down one: the drawn rows move, and
        // only the cells whose text differs are drawn.
        if (errorRowPushed)
            table.ShiftRowsDown(1);
        // The grid's row 0 is the titles, so errors[0] goes to row 1, errors[1] to row 2 and so
        // on.
        for (int row = 0; row < ErrorRowCount; ++row) {
            const QStringList cells = DrillPresentation::ErrorRowTexts(chart, state.errors[std::size_t(row)]);
            for (int col = 0; col < 3; ++col)
                table.SetCells(col, row + 1, cells[col]);
        }
    }
    // Takes the old state along with the new one, so it must run before m_shown is overwritten.
    AnnounceDrillChanges(m_ui, chart, m_shown, state, verdictGiven);
    m_shown = state;
}

// Moves the card, gives it its face and makes sure of its place in the stack. The caller has to
// place the first card before the second: a card that needs restacking goes directly under the
// hidden button, so the one placed last lies on top.
void MainWindow::placeCard(CardWidget *card, const PlayingCard &face, QPoint at)
{
    card->move(at);
    card->SetValue(face.value);
    card->SetSuit(face.suit);
    card->show();
    // In front of every windowless control, still under the windowed ones,
    // the second card over the first. Restacking repaints the card, so only
    // when that order is not already there.
    const QObjectList &order = m_client->children();
    const qsizetype index = order.indexOf(card);
    // The hidden deal button was the first windowed control made, so its place in the child list
    // marks the border: children before it lie lower, those after it higher.
    const qsizetype limit = order.indexOf(m_ui.hiddenDealButton);
    // True if nothing but the second card lies between this card and the border. With the first
    // card at 20, the second at 21 and the button at 22, both pass: the first finds only the
    // second above it, the second finds nothing. A newly made card comes after the border, fails
    // the test and is restacked.
    bool stacked = index >= 0 && index < limit;
    for (qsizetype i = index + 1; stacked && i < limit; ++i)
        stacked = card == m_ui.firstCard && order[i] == m_ui.secondCard;
    if (!stacked)
        card->stackUnder(m_ui.hiddenDealButton);
}

// For the calls that deal only sometimes: an empty result means that no deal was made, so the
// cards and the running answer time are left alone.
void MainWindow::showDeal(std::optional<DealResult> result)
{
    if (result)
        showDeal(*result);
    else
        showState();
}

void MainWindow::showDeal(DealResult result)
{
    // Drawn first, so that the window is up to date behind the message box, which holds this
    // method until it is closed.
    showState();
    if (result == DealResult::NoHandCanPass) {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ApplicationTitle),
                        tr("No hand can be dealt: a pair is never suited, so \"Pairs Only\" and "
                           "\"Suited Only\" together let no hand through.\n\n"
                           "Switch one of them off to go on. The hand on the table stays."),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("NoHandMessage"));
        box.exec();
        // Leaves before HandShown, so the hand still on the table does not have its answer time
        // started afresh.
        return;
    }
    // There are no cards before the first showing; until then a deal updates the labels and
    // nothing else.
    if (!m_ui.firstCard || !m_ui.secondCard)
        return;
    const Trainer &drill = m_session.Drill();
    placeCard(m_ui.firstCard, drill.FirstCard(), kFirstCardPlace);
    placeCard(m_ui.secondCard, drill.SecondCard(), kSecondCardPlace);
    // Both cards have painted: the answer time runs from here.
    m_session.Drill().HandShown();
}

// The one way on from an answer, whether clicked or typed. The verdict is drawn first, with the
// error table's rows moved down if the answer was wrong, and the next hand is dealt last.
void MainWindow::answered(const AnswerOutcome &outcome)
{
    showState(outcome.errorRowPushed, true);
    if (m_statisticsWindow)
        m_statisticsWindow->RefreshSoon();

    // Let the window paint the verdict before the cards change. Four rounds,
    // not one: a round that paints can post more work (a relayout, a second
    // paint of what moved), and the verdict must be on screen before the next
    // deal. Input already queued runs here too: an answer scored against this
    // same hand deals a hand of its own, and this one then deals again.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();

    showDeal(m_session.Deal());
}

// --- Handlers ----------------------------------------------------------------

void MainWindow::onAnswerClicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // The button's position in the vector is the chart's answer number, whatever label the button
    // bears.
    const auto found = std::find(m_ui.answerButtons.begin(), m_ui.answerButtons.end(), button);
    if (found != m_ui.answerButtons.end())
        answered(m_session.Answer(int(found - m_ui.answerButtons.begin())));
}

// Keypad digits and, if switched on, number row digits both end up here. If the session gives no
// outcome for the digit, nothing is drawn and the same hand stays.
void MainWindow::onAnswerKey(int keypadDigit)
{
    if (const std::optional<AnswerOutcome> outcome = m_session.KeypadAnswer(keypadDigit))
        answered(*outcome);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        // The keypad is tried first and works in either setting. A digit from the number row
        // counts only while m_numberRowAnswers is on, and a key is never taken as both.
        if (const std::optional<int> digit = KeypadDigit(key))
            onAnswerKey(*digit);
        else if (const std::optional<int> digit = NumberRowDigit(key); digit && m_numberRowAnswers)
            onAnswerKey(*digit);
    }
    // The key goes on to the button's own handling.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setNumberRowAnswers(bool on)
{
    m_numberRowAnswers = on;
    m_preferences.SetNumberRowAnswers(on);
    // Keeps the menu's tick right when the call comes from code. The tick's change emits toggled,
    // which calls this method once more with the same value; the second setChecked changes
    // nothing, emits nothing and so ends the round.
    m_ui.numberRowAnswersAction->setChecked(on);
}

void MainWindow::setDrillWeakHands(bool on)
{
    // Only the mode changes here: no hand is dealt, and the one on the table stays until it is
    // answered or a filter deals anew.
    m_session.SetDealingMode(on ? DealingMode::WeakHands : DealingMode::Uniform);
    m_preferences.SetDrillWeakHands(on);
    m_ui.drillWeakHandsAction->setChecked(on);
    // The only sign of the choice that moves nothing of the window's design.
    const QString title = QString::fromLatin1(ApplicationTitle);
    setWindowTitle(on ? tr("%1 (drilling weak hands)").arg(title) : title);
}

// May be called with null, which leaves nothing to show and so greys out the statistics action. A
// chart drill window that is already open is told here; one made later picks up m_history in
// showChartDrill.
void MainWindow::SetHistory(History *history)
{
    m_history = history;
    m_ui.statisticsAction->setEnabled(history != nullptr);
    m_session.AttachHistory(history);
    if (m_chartDrillWindow)
        m_chartDrillWindow->SetHistory(history);
}

// Null until showStatistics has made the window; the same holds for ChartDrill and Charts with
// theirs.
StatisticsWindow *MainWindow::Statistics() const
{
    return m_statisticsWindow;
}

void MainWindow::showStatistics()
{
    // The action is disabled without a history, but the window below takes a reference to it, so a
    // call from elsewhere has to be stopped too.
    if (!m_history)
        return;
    if (!m_statisticsWindow) {
        m_statisticsWindow = new StatisticsWindow(*m_history, &m_session.Memory(), this);
        // An open statistics window must not keep the program running after the main window has
        // closed. The chart drill and charts windows are set the same way.
        m_statisticsWindow->setAttribute(Qt::WA_QuitOnClose, false);
        connect(m_statisticsWindow, &StatisticsWindow::historyCleared, this,
                [this] {
                    // The session is told first, then the chart drill window if there is one, so
                    // that both drills learn that their past answers are gone.
                    m_session.HistoryCleared();
                    if (m_chartDrillWindow)
                        m_chartDrillWindow->HistoryCleared();
                });
    }
    // Read at every showing: the charts may have changed since.
    std::vector<HandChart> charts;
    // The loaded list is used for nothing else, so each chart is moved out of it rather than
    // copied.
    for (StoredChart &stored : ChartStore(ChartStore::DefaultFolder()).LoadAll().charts)
        charts.push_back(std::move(stored.chart));
    m_statisticsWindow->SetCharts(std::move(charts));
    m_statisticsWindow->show();
    // A window that is already open may lie behind others: show() alone would leave it there.
    m_statisticsWindow->raise();
    m_statisticsWindow->activateWindow();
}

ChartDrillWindow *MainWindow::ChartDrill() const
{
    return m_chartDrillWindow;
}

// Opens the chart drill, or brings it forward, and picks the given chart. An empty id leaves the
// choice to the window.
void MainWindow::showChartDrill(const QString &chartId)
{
    if (!m_chartDrillWindow) {
        // Shares the session's random source and clock with this window's drill, rather than
        // having the new window make its own.
        m_chartDrillWindow = new ChartDrillWindow(ChartStore::DefaultFolder(), m_session.Random(), m_session.Time(), this);
        m_chartDrillWindow->setAttribute(Qt::WA_QuitOnClose, false);
        // The history may still be null at this point; SetHistory passes it on once it is there.
        m_chartDrillWindow->SetHistory(m_history);
        // The statistics window is looked up at each answer, not once here, because it may be
        // opened after this window.
        connect(m_chartDrillWindow, &ChartDrillWindow::answered, this, [this] {
            if (m_statisticsWindow)
                m_statisticsWindow->RefreshSoon();
        });
    } else {
        // Charts may have been added or edited since.
        m_chartDrillWindow->reloadCharts();
    }
    if (!chartId.isEmpty())
        m_chartDrillWindow->chooseChart(chartId);
    m_chartDrillWindow->show();
    m_chartDrillWindow->raise();
    m_chartDrillWindow->activateWindow();
}

ChartsWindow *MainWindow::Charts() const
{
    return m_chartsWindow;
}

void MainWindow::showCharts()
{
    // Works on the same default folder that the chart drill and the statistics read. Both read it
    // again each time they are opened from here, which is how they come to see charts changed in
    // this window.
    if (!m_chartsWindow) {
        m_chartsWindow = new ChartsWindow(ChartStore::DefaultFolder(), this);
        m_chartsWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    m_chartsWindow->show();
    m_chartsWindow->raise();
    m_chartsWindow->activateWindow();
}

// Shows the answer without dealing: the hand stays on the table. The second argument marks a
// verdict as given, although no answer was clicked.
void MainWindow::checkGroup()
{
    m_session.Drill().RevealAnswer();
    showState(false, true);
}

// Redraws the score without a deal, so the current hand can still be answered.
void MainWindow::resetScore()
{
    m_session.Drill().ResetScore();
    showState();
}

void MainWindow::onDiscardZeroClicked()
{
    // This filter hands back a deal result, unlike the two below, so a new hand or the message
    // that none can pass is shown straight away.
    showDeal(m_session.Drill().SetDiscardDefaultAnswer(m_ui.discardZeroCheck->Checked()));
}

// Sets the filter and deals nothing, as does onSuitedOnlyClicked. With both ticked no hand can
// pass, as a pair is never suited, but the message comes only with the next deal that is tried.
void MainWindow::onPairsOnlyClicked()
{
    m_session.Drill().SetPairsOnly(m_ui.pairsOnlyCheck->Checked());
}

void MainWindow::onSuitedOnlyClicked()
{
    m_session.Drill().SetSuitedOnly(m_ui.suitedOnlyCheck->Checked());
}

void MainWindow::onForceCardChosen(int index)
{
    // Puts the other list back to "None". A change made by code does not emit activated, so
    // onCardPacksChosen does not run and deal a second time.
    m_ui.cardPacksList->setCurrentIndex(0);
    // The item's index is cast straight to the rank: 0 is "None", 1 the ace, 11 the jack.
    // Reordering kForceCardItems would force the wrong card.
    showDeal(m_session.Drill().SetForcedRank(ForcedRank(index)));
}

void MainWindow::onCardPacksChosen(int index)
{
    m_ui.forceCardList->setCurrentIndex(0);
    // As with the forced card, the index is the value itself, so "Picture Cards", the fourth item,
    // gives CardPack(3).
    showDeal(m_session.Drill().SetCardPack(CardPack(index)));
}

void MainWindow::errorTableCellColor(QObject *, int row, int, GridDrawState, CellAlignment &, bool &, QBrush &,
                                     CellFont &font)
{
    // White titles on the green title row.
    if (row == 0)
        font.Color = ToQColor(clWhite);
}

// If the chart has no answer "1", the next label of kButtons that it does have is taken, with "0"
// tried last.
QPushButton *MainWindow::firstAnswerButton() const
{
    // The first in the tab order: the design's "1".
    for (const ButtonDesign &design : kButtons)
        if (const std::optional<int> answer = design.answer ? m_session.Chart().FindAnswer(design.answer) : std::nullopt)
            return m_ui.answerButtons[std::size_t(*answer)];
    return m_ui.answerButtons.front();
}

void MainWindow::focusZeroButtonIfEnabled()
{
    // A disabled button cannot take the focus; then it stays where it is.
    QPushButton *zero = m_ui.answerButtons[std::size_t(m_session.Chart().DefaultAnswer())];
    if (zero->isEnabled())
        zero->setFocus(Qt::OtherFocusReason);
}

// The client area is cut down and nothing is moved: controls beyond the new edge are simply
// clipped, which is why expand can bring them back by size alone.
void MainWindow::shrink()
{
    setClientSize(CompactClientSize);
    m_ui.expandButton->show();
    // The focus goes to an answer button because the shrink and expand buttons have no event
    // filter, and the digit keys would not answer from there.
    focusZeroButtonIfEnabled();
    m_ui.compactCaption->show();
    m_ui.compactVerdictLabel->show();
}

void MainWindow::expand()
{
    setClientSize(ExpandedClientSize);
    m_ui.expandButton->hide();
    focusZeroButtonIfEnabled();
    m_ui.compactCaption->hide();
    m_ui.compactVerdictLabel->hide();
}

void MainWindow::openHomePage()
{
    OpenWebAddress(HomePageUrl());
}

void MainWindow::exit()
{
    // Goes through close() so that closeEvent runs and the session is closed, just as with the
    // title bar's button.
    close();
}

void MainWindow::showOddsTable()
{
    // The pointer is empty until the secondary windows have been handed over; the menu item then
    // does nothing.
    if (m_secondaryWindows)
        m_secondaryWindows->OddsTable().showTable();
}

void MainWindow::showAbout()
{
    if (!m_secondaryWindows)
        return;
    m_secondaryWindows->About().showOver(*this);
    // The keypad answers here again, wherever the window manager would put
    // the focus (the Odds Table, if it was dragged meanwhile).
    activateWindow();
}

// Reached from the hidden deal button; it deals a new hand without scoring the one on the table.
void MainWindow::dealNextHand()
{
    showDeal(m_session.Deal());
}

void MainWindow::recordError()
{
    m_session.Drill().RecordError();
    showState();
}

} // namespace tarvik
