/*
 * Drills one hand chart at a time: deals a hand, grades the answer clicked or typed, shows the
 * verdict and the score, and after a pause deals the next. startChart copies a listed chart,
 * builds a session on it and loads that chart's own options; deal, answer and nextHand then form
 * the loop. Two flags carry the state: m_handOnTable without m_waiting means a hand can be
 * answered, both together mean its verdict is showing. The session and the map work from m_chart,
 * so startChart drops both before it replaces the chart.
 */
#include "forms/ChartDrillWindow.h"

#include "cards/CardWidget.h"
#include "forms/ApplicationTitle.h"
#include "forms/ChartColors.h"
#include "forms/DrillPresentation.h"
#include "equity/KindEquity.h"
#include "equity/SampledEquity.h"
#include "forms/KindEquityText.h"
#include "forms/KindMap.h"
#include "platform/Announcements.h"
#include "platform/Colors.h"
#include "platform/StringGrid.h"
#include "session/ChartStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <random>

namespace tarvik {

namespace {

// The pause and the last chart are kept once for the whole window; the other options are kept for
// each chart under ChartGroup.
constexpr char kPauseKey[] = "chartDrill/pauseMs";
constexpr char kLastChartKey[] = "chartDrill/lastChart";

// Opens the settings anew on each call. QSettings cannot be copied, so the object has to be
// returned straight from the expression that makes it, without a named local.
QSettings UserSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(ApplicationTitle),
                     QString::fromLatin1(ApplicationTitle));
}

// A chart id may hold '/' or anything else: kept as one settings group.
QString ChartGroup(const QString &chartId)
{
    // The id "a/b" becomes "a%2Fb". Left as it is, its slash would open a group inside a group.
    return QStringLiteral("chartDrill/charts/") + QString::fromLatin1(QUrl::toPercentEncoding(chartId));
}

// Stable words in the settings file, as in the history's filters.
constexpr const char *kGradingWords[] = {"most-frequent", "any-played", "random-number"};

// One percent is FullShare / 100. The 'g' format keeps up to six significant digits and drops
// trailing zeros, so an eighth reads 12.5 and not 12.5000.
QString PercentText(Share share)
{
    return QString::number(double(share) / (FullShare / 100), 'g', 6);
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Names, scenarios and labels come from chart files: as plain text, a "<" in them is shown as
    // typed rather than read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetTextColor(QWidget *widget, const QColor &color)
{
    // Changes a copy of the widget's own palette, so its other colours stay. Without a colour
    // group, setColor sets the active, inactive and disabled text alike.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Pixels, shared by the number and the verdict, so the column under the cards keeps its width
// whatever they say.
constexpr int kVerdictWidth = 380;

const QColor kRightColor(0x1E, 0x7B, 0x34);
const QColor kWrongColor(0xB0, 0x23, 0x18);

} // namespace

// The order of the body matters: the pause is read before createControls shows it in its box, and
// reloadCharts fills controls that must exist by then. A first chart may already be started here,
// before a caller has had a chance to hand over a history.
ChartDrillWindow::ChartDrillWindow(std::filesystem::path chartsFolder, RandomSource &random, const Clock &clock,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_folder(std::move(chartsFolder))
    , m_random(random)
    , m_clock(clock)
    , m_nextTimer(this)
{
    setObjectName(QStringLiteral("ChartDrillWindow"));
    setWindowTitle(tr("Drill a chart"));
    m_nextTimer.setSingleShot(true);
    connect(&m_nextTimer, &QTimer::timeout, this, &ChartDrillWindow::nextHand);
    // The settings may hold anything: text that is no number reads as 0, and a value out of range
    // is brought back into it. 0 is a valid pause and takes the branch of answer that uses no
    // timer.
    m_pauseMs = std::clamp(UserSettings().value(QLatin1String(kPauseKey), DefaultPauseMs).toInt(), 0, MaxPauseMs);
    createControls();
    reloadCharts();
}

// m_chart is a member and is destroyed before QWidget's destructor deletes the child widgets, the
// map among them.
ChartDrillWindow::~ChartDrillWindow()
{
    // The map reads the chart: it lets go before the chart does.
    m_ui.kindMap->SetChart(nullptr);
}

// Builds the widgets once, with no chart in them yet. What depends on the chart, such as its name,
// the answer buttons and the option values, is filled in by startChart each time one starts.
void ChartDrillWindow::createControls()
{
    auto *layout = new QVBoxLayout(this);

    auto *chooserRow = new QHBoxLayout;
    auto *chooserCaption = MakeLabel(this, "ChartChooserCaption", tr("&Chart:"));
    m_ui.chartChooser = new QComboBox(this);
    m_ui.chartChooser->setObjectName(QStringLiteral("ChartChooser"));
    m_ui.chartChooser->setAccessibleName(tr("Chart"));
    chooserCaption->setBuddy(m_ui.chartChooser);
    chooserRow->addWidget(chooserCaption);
    chooserRow->addWidget(m_ui.chartChooser, 1);
    layout->addLayout(chooserRow);

    m_ui.nameLabel = MakeLabel(this, "ChartName");
    QFont nameFont = m_ui.nameLabel->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
    m_ui.nameLabel->setFont(nameFont);
    m_ui.scenarioLabel = MakeLabel(this, "ChartScenario");
    m_ui.scenarioLabel->setWordWrap(true);
    m_ui.noHandLabel = MakeLabel(this, "NoHandLabel");
    m_ui.noHandLabel->setWordWrap(true);
    SetTextColor(m_ui.noHandLabel, kWrongColor);
    m_ui.noHandLabel->hide();
    layout->addWidget(m_ui.nameLabel);
    layout->addWidget(m_ui.scenarioLabel);
    layout->addWidget(m_ui.noHandLabel);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *cards = new QHBoxLayout;
    m_ui.firstCard = new CardWidget(this, m_random);
    m_ui.firstCard->setObjectName(QStringLiteral("FirstCard"));
    m_ui.secondCard = new CardWidget(this, m_random);
    m_ui.secondCard->setObjectName(QStringLiteral("SecondCard"));
    for (CardWidget *card : {m_ui.firstCard, m_ui.secondCard}) {
        card->setFixedSize(CardWidget::CardWidth, CardWidget::CardHeight);
        // Each card's picture covers it whole: nothing under it need be drawn first.
        card->setAttribute(Qt::WA_OpaquePaintEvent);
        // Nothing is dealt yet; deal shows both cards once they have a value and a suit.
        card->hide();
        cards->addWidget(card);
    }
    cards->addStretch(1);
    left->addLayout(cards);
    m_ui.numberLabel = MakeLabel(this, "RandomNumber");
    QFont numberFont = m_ui.numberLabel->font();
    numberFont.setBold(true);
    m_ui.numberLabel->setFont(numberFont);
    // Shown and hidden with the grading: its room stays, so that nothing moves.
    QSizePolicy numberPolicy = m_ui.numberLabel->sizePolicy();
    numberPolicy.setRetainSizeWhenHidden(true);
    m_ui.numberLabel->setSizePolicy(numberPolicy);
    m_ui.numberLabel->setFixedSize(kVerdictWidth, m_ui.numberLabel->fontMetrics().lineSpacing() + 4);
    m_ui.numberLabel->hide();
    left->addWidget(m_ui.numberLabel);
    auto *answers = new QWidget(this);
    // rebuildAnswerButtons finds this row by its object name and uses the result unchecked, so the
    // name must be the same in both places.
    answers->setObjectName(QStringLiteral("AnswerButtons"));
    // A layout made with a widget as its parent installs itself there, which is how
    // answers->layout() on the next line can reach it.
    new QHBoxLayout(answers);
    answers->layout()->setContentsMargins(0, 0, 0, 0);
    left->addWidget(answers);
    m_ui.nextButton = new QPushButton(tr("&Next hand"), this);
    m_ui.nextButton->setObjectName(QStringLiteral("NextHandButton"));
    // Enabled only while a verdict waits out its pause; deal switches it off again.
    m_ui.nextButton->setEnabled(false);
    // The filter lets the keys that deal the next hand work while this button has the focus;
    // eventFilter says when.
    m_ui.nextButton->installEventFilter(this);
    connect(m_ui.nextButton, &QPushButton::clicked, this, &ChartDrillWindow::nextHand);
    left->addWidget(m_ui.nextButton, 0, Qt::AlignLeft);
    m_ui.verdictLabel = MakeLabel(this, "Verdict");
    m_ui.verdictLabel->setWordWrap(true);
    QFont verdictFont = m_ui.verdictLabel->font();
    verdictFont.setBold(true);
    verdictFont.setPointSizeF(verdictFont.pointSizeF() * 1.2);
    m_ui.verdictLabel->setFont(verdictFont);
    // Room for two lines whatever the verdict. The labels an answer changes
    // have fixed sizes: Qt then lays nothing out again, and an answer repaints
    // the labels, not the window.
    m_ui.verdictLabel->setFixedSize(kVerdictWidth, 2 * QFontMetrics(verdictFont).lineSpacing() + 4);
    m_ui.verdictLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ui.verdictLabel->setAccessibleName(tr("No answer yet"));
    left->addWidget(m_ui.verdictLabel);
    left->addStretch(1);
    middle->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    m_ui.kindMap = new KindMap(this);
    m_ui.kindMap->setAccessibleName(tr("The chart, the last hand answered lit"));
    m_ui.cellLabel = MakeLabel(this, "CellContent");
    m_ui.cellLabel->setWordWrap(true);
    // As wide as the map above it and two lines high, for the same reason as the verdict: new text
    // must not set off a new layout.
    m_ui.cellLabel->setFixedSize(m_ui.kindMap->sizeHint().width(), 2 * m_ui.cellLabel->fontMetrics().lineSpacing() + 4);
    m_ui.cellLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ui.equityLabel = MakeLabel(this, "HandEquity");
    m_ui.equityLabel->setWordWrap(true);
    m_ui.equityLabel->setFixedSize(m_ui.kindMap->sizeHint().width(),
                                   2 * m_ui.equityLabel->fontMetrics().lineSpacing() + 4);
    m_ui.equityLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    right->addWidget(m_ui.kindMap);
    right->addWidget(m_ui.cellLabel);
    right->addWidget(m_ui.equityLabel);
    right->addStretch(1);
    middle->addLayout(right);
    layout->addLayout(middle);

    auto *score = new QGridLayout;
    // Puts a caption over its value in one column of the grid and returns the value label, the
    // part that showScore rewrites.
    const auto addScore = [this, score](int column, const char *captionName, const QString &caption,
                                        const char *name) {
        QLabel *captionLabel = MakeLabel(this, captionName, caption);
        QLabel *value = MakeLabel(this, name);
        // Wide enough for five digits and a percent sign, so a count going from 99 to 100 moves
        // nothing.
        value->setFixedSize(value->fontMetrics().horizontalAdvance(QStringLiteral("00000 %")),
                            value->fontMetrics().lineSpacing() + 2);
        // A bare number means little when read aloud, so the value carries its caption as its
        // accessible name.
        value->setAccessibleName(caption);
        captionLabel->setBuddy(value);
        score->addWidget(captionLabel, 0, column);
        score->addWidget(value, 1, column);
        return value;
    };
    m_ui.rightLabel = addScore(0, "RightCaption", tr("Right"), "RightCount");
    m_ui.wrongLabel = addScore(1, "WrongCaption", tr("Wrong"), "WrongCount");
    m_ui.rateLabel = addScore(2, "SuccessCaption", tr("Success"), "SuccessRate");
    m_ui.streakLabel = addScore(3, "StreakCaption", tr("Streak"), "Streak");
    SetTextColor(m_ui.rightLabel, kRightColor);
    SetTextColor(m_ui.wrongLabel, kWrongColor);
    layout->addLayout(score);

    // The main window's grid: a wrong answer pushes the drawn rows down
    // rather than drawing every cell anew.
    m_ui.errorTable = new StringGrid(this);
    m_ui.errorTable->setObjectName(QStringLiteral("LastErrors"));
    m_ui.errorTable->setAccessibleName(tr("Last errors"));
    m_ui.errorTable->SetColCount(3);
    // One row more than there are errors: row 0 holds the titles, so error 0 stands in row 1.
    m_ui.errorTable->SetRowCount(ErrorRowCount + 1);
    m_ui.errorTable->SetFixedRows(1);
    m_ui.errorTable->SetFixedCols(0);
    m_ui.errorTable->SetDefaultColWidth(120);
    m_ui.errorTable->SetDefaultRowHeight(fontMetrics().height() + 4);
    m_ui.errorTable->SetGridLineWidth(1);
    m_ui.errorTable->SetOptions(GridOptions(goFixedVertLine) | goFixedHorzLine | goHorzLine);
    m_ui.errorTable->SetColTitles({tr("Hand"), tr("Right"), tr("Answered")});
    m_ui.errorTable->SetFixedColor(ToColorValue(palette().color(QPalette::Button)));
    m_ui.errorTable->SetColor(ToColorValue(palette().color(QPalette::Base)));
    m_ui.errorTable->SetFontColor(ToColorValue(palette().color(QPalette::WindowText)));
    m_ui.errorTable->SetDefaultCellsAlignment(caCenter);
    // Typing answers a hand: the grid never takes the keys, and shows no
    // current cell.
    m_ui.errorTable->setFocusPolicy(Qt::NoFocus);
    // The two colours are copied into the handler when it is made, so it needs neither the window
    // nor its palette later.
    m_ui.errorTable->OnGetCellColor = [base = palette().color(QPalette::Base),
                                       text = palette().color(QPalette::WindowText)](
                                          QObject *, int, int, GridDrawState state, CellAlignment &, bool &,
                                          QBrush &brush, CellFont &font) {
        // A selected cell gets the colours of an ordinary one. Title cells are left out and keep
        // the fixed colour set above.
        if (state.testFlag(gdSelected) && !state.testFlag(gdFixed)) {
            brush = base;
            font.Color = text;
        }
    };
    m_ui.errorTable->setFixedSize(m_ui.errorTable->sizeHint());
    layout->addWidget(m_ui.errorTable, 0, Qt::AlignLeft);

    auto *options = new QGroupBox(tr("Options of this chart"), this);
    options->setObjectName(QStringLiteral("ChartOptions"));
    auto *form = new QFormLayout(options);
    m_ui.gradingList = new QComboBox(options);
    m_ui.gradingList->setObjectName(QStringLiteral("Grading"));
    // The order is a contract: an item's index is cast to GradingMode and also picks the word in
    // kGradingWords. A new mode has to take the same place in all three, and the clamp in
    // optionsChanged has to grow with it.
    m_ui.gradingList->addItems({tr("Most frequent"), tr("Any played"), tr("Random number")});
    form->addRow(tr("&Grading:"), m_ui.gradingList);
    m_ui.anyPlayedShare = new QSpinBox(options);
    m_ui.anyPlayedShare->setObjectName(QStringLiteral("AnyPlayedShare"));
    // The same limits as the clamp in LoadOptions, so a stored percentage is shown unchanged.
    m_ui.anyPlayedShare->setRange(1, 100);
    m_ui.anyPlayedShare->setSuffix(tr(" %"));
    form->addRow(tr("&Played at least:"), m_ui.anyPlayedShare);
    m_ui.skipFoldedCheck = new QCheckBox(options);
    m_ui.skipFoldedCheck->setObjectName(QStringLiteral("SkipAlwaysFolded"));
    form->addRow(m_ui.skipFoldedCheck);
    m_ui.borderCheck = new QCheckBox(tr("Deal the &border hands more often"), options);
    m_ui.borderCheck->setObjectName(QStringLiteral("WeightBorder"));
    m_ui.borderCheck->setToolTip(tr("Hands whose neighbours in the grid have other answers come %1 times as often")
                                     .arg(BorderWeight));
    form->addRow(m_ui.borderCheck);
    m_ui.weakHandsCheck = new QCheckBox(tr("Drill &weak hands"), options);
    m_ui.weakHandsCheck->setObjectName(QStringLiteral("WeakHands"));
    form->addRow(m_ui.weakHandsCheck);
    m_ui.pauseBox = new QSpinBox(options);
    m_ui.pauseBox->setObjectName(QStringLiteral("Pause"));
    m_ui.pauseBox->setRange(0, MaxPauseMs);
    m_ui.pauseBox->setSingleStep(100);
    m_ui.pauseBox->setSuffix(tr(" ms"));
    // Set before the signal is connected below, so showing the stored pause does not write it
    // back.
    m_ui.pauseBox->setValue(m_pauseMs);
    form->addRow(tr("Pause &before the next hand:"), m_ui.pauseBox);
    layout->addWidget(options);

    // activated comes only from the user's choice, not from setCurrentIndex, so reloadCharts and
    // startChart can set the list without starting a chart a second time.
    connect(m_ui.chartChooser, &QComboBox::activated, this, [this](int index) {
        // Choosing the chart drilled again keeps its score.
        if (!m_chart || m_ui.chartChooser->itemData(index).toString() != QString::fromStdString(m_chart->Id()))
            startChart(index);
    });
    // Unlike activated, these signals also fire when code sets a control; m_showingOptions tells
    // optionsChanged to ignore those.
    connect(m_ui.gradingList, &QComboBox::currentIndexChanged, this, &ChartDrillWindow::optionsChanged);
    connect(m_ui.anyPlayedShare, &QSpinBox::valueChanged, this, &ChartDrillWindow::optionsChanged);
    for (QCheckBox *check : {m_ui.skipFoldedCheck, m_ui.borderCheck, m_ui.weakHandsCheck})
        connect(check, &QCheckBox::toggled, this, &ChartDrillWindow::optionsChanged);
    connect(m_ui.pauseBox, &QSpinBox::valueChanged, this, &ChartDrillWindow::setPauseMs);
}

// --- Charts ------------------------------------------------------------------

void ChartDrillWindow::reloadCharts()
{
    // Reads the folder again and fills the list. The chart being drilled is a copy of its own, so
    // clearing m_charts does not touch it.
    ChartStore store(m_folder, m_clock);
    ChartListing listing = store.LoadAll();
    m_charts.clear();
    for (StoredChart &stored : listing.charts)
        m_charts.push_back(std::move(stored.chart));

    // The chart being drilled comes first, and the one remembered from an earlier run counts only
    // when none is.
    QString wanted = m_chart ? QString::fromStdString(m_chart->Id())
                             : UserSettings().value(QLatin1String(kLastChartKey)).toString();
    m_ui.chartChooser->clear();
    for (const HandChart &chart : m_charts)
        m_ui.chartChooser->addItem(QString::fromStdString(chart.Name()), QString::fromStdString(chart.Id()));
    if (m_charts.empty()) {
        showNoHand(tr("No chart could be read from %1.").arg(QString::fromStdString(m_folder.string())));
        return;
    }
    // findData gives -1 for a chart that is gone or was never set, and the maximum turns that into
    // the first chart of the list.
    const int index = std::max(0, m_ui.chartChooser->findData(wanted));
    // The chart drilled goes on undisturbed when it is still the same.
    if (m_chart && *m_chart == m_charts[std::size_t(index)]) {
        // Refilling the list has put it back on its first entry. A chart with the same id but
        // changed content does not get here: it fails the comparison and is started anew.
        m_ui.chartChooser->setCurrentIndex(index);
        return;
    }
    startChart(index);
}

// Starts the chart even when it is the one being drilled, which begins a new session; a choice
// from the list leaves that case alone. An unknown id changes nothing and gives false.
bool ChartDrillWindow::chooseChart(const QString &id)
{
    const int index = m_ui.chartChooser->findData(id);
    if (index < 0)
        return false;
    startChart(index);
    return true;
}

void ChartDrillWindow::startChart(int listIndex)
{
    if (listIndex < 0 || std::size_t(listIndex) >= m_charts.size())
        return;
    // First the pause ends, so the old timer cannot deal into the new session. Then the session is
    // closed and the map and session let go, all while the old chart still exists.
    m_nextTimer.stop();
    m_waiting = false;
    m_handOnTable = false;
    if (m_session)
        m_session->Close();
    m_ui.kindMap->SetChart(nullptr);
    m_session.reset();
    // A copy, because reloadCharts clears m_charts while the session and the map go on using this
    // chart.
    m_chart = std::make_unique<HandChart>(m_charts[std::size_t(listIndex)]);
    m_session = std::make_unique<DrillSession>(*m_chart, m_random, m_clock);
    m_session->AttachHistory(m_history);

    const QString id = QString::fromStdString(m_chart->Id());
    UserSettings().setValue(QLatin1String(kLastChartKey), id);
    m_ui.chartChooser->setCurrentIndex(listIndex);
    m_options = LoadOptions(id);
    // Without this guard the first control set would run optionsChanged, which reads all of them:
    // the new grading mixed with the previous chart's other options would be saved under the new
    // chart's id.
    m_showingOptions = true;
    m_ui.gradingList->setCurrentIndex(int(m_options.grading.mode));
    m_ui.anyPlayedShare->setValue(int(m_options.grading.anyPlayedAtLeast / (FullShare / 100)));
    m_ui.anyPlayedShare->setEnabled(m_options.grading.mode == GradingMode::AnyPlayed);
    m_ui.skipFoldedCheck->setText(tr("&Skip the hands whose only answer is %1")
                                      .arg(QString::fromStdString(m_chart->Answer(m_chart->DefaultAnswer()).label)));
    m_ui.skipFoldedCheck->setChecked(m_options.skipAlwaysFolded);
    m_ui.borderCheck->setChecked(m_options.weightBorder);
    m_ui.weakHandsCheck->setChecked(m_options.weakHands);
    m_showingOptions = false;
    // Before deal below, so that the first hand already follows this chart's options.
    applyOptions();

    const QString name = QString::fromStdString(m_chart->Name());
    setWindowTitle(tr("Drill a chart: %1").arg(name));
    m_ui.nameLabel->setText(name);
    m_ui.scenarioLabel->setText(QString::fromStdString(m_chart->Scenario()));
    m_ui.scenarioLabel->setVisible(!m_chart->Scenario().empty());
    m_ui.verdictLabel->clear();
    m_ui.verdictLabel->setAccessibleName(tr("No answer yet"));
    m_ui.cellLabel->clear();
    m_ui.equityLabel->clear();
    m_ui.kindMap->SetChart(m_chart.get());
    // Before deal, because deal may find no hand to give and must then disable the new buttons,
    // not the old ones.
    rebuildAnswerButtons();
    showScore();
    deal();
    // Walking the list with the arrow keys goes on from chart to chart; Tab
    // leads to the answers.
    if (!m_ui.chartChooser->hasFocus() && !m_ui.answerButtons.empty() && m_ui.answerButtons.front()->isEnabled())
        m_ui.answerButtons.front()->setFocus(Qt::OtherFocusReason);
}

// Makes one button for each answer, in the chart's order. onAnswerClicked relies on that: a
// button's place in the vector is its answer's index.
void ChartDrillWindow::rebuildAnswerButtons()
{
    // Deleting a button also takes it out of the row's layout, so only the vector is left to
    // clear.
    for (QPushButton *button : m_ui.answerButtons)
        delete button;
    m_ui.answerButtons.clear();
    auto *row = findChild<QWidget *>(QStringLiteral("AnswerButtons"));
    QWidget *previous = m_ui.chartChooser;
    for (int i = 0; i < m_chart->AnswerCount(); ++i) {
        const QString label = QString::fromStdString(m_chart->Answer(i).label);
        // Every key that gives this answer, as typed: its own, its place, its letter.
        QStringList keys;
        // A candidate is listed only if AnswerOfText really gives this answer for it. When no
        // answer has a key of its own, Raise, Call and Fold show 1/R, 2/C and 3/F; with Call and
        // Check in one chart, neither shows C. Asking the same function that reads the keys keeps
        // the hints true.
        for (const QString &candidate : {QString::number(i + 1), QString::fromStdString(m_chart->KeyOf(i)),
                                         label.left(1)}) {
            const QString shown = candidate.toUpper();
            if (!candidate.isEmpty() && !keys.contains(shown) && AnswerOfText(*m_chart, candidate) == i)
                keys.append(shown);
        }
        // A label that is its own key ("0" of the hand groups) says so already.
        const bool keysShown = !keys.isEmpty() && keys != QStringList{label.toUpper()};
        auto *button = new QPushButton(keysShown ? tr("%1 (%2)").arg(label, keys.join(QLatin1Char('/'))) : label, row);
        button->setObjectName(QStringLiteral("AnswerButton%1").arg(i));
        // The accessible name is the label alone; the keys go into the description, so they are
        // not read as part of the answer.
        button->setAccessibleName(label);
        button->setAccessibleDescription(keys.isEmpty() ? QString() : tr("Keys: %1").arg(keys.join(QLatin1String(", "))));
        button->setAutoDefault(false);
        // The answer's colour through the palette: a style sheet would make
        // every paint of the button go through the style sheet engine.
        const QColor color = AnswerColor(*m_chart, i);
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, color);
        palette.setColor(QPalette::ButtonText, TextColorOn(color));
        palette.setColor(QPalette::Disabled, QPalette::Button, color.lighter(130));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, TextColorOn(color).lighter(160));
        button->setPalette(palette);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, &ChartDrillWindow::onAnswerClicked);
        row->layout()->addWidget(button);
        // Chains the Tab order as the buttons are made: the chart list, the answers from first to
        // last, then Next hand.
        setTabOrder(previous, button);
        previous = button;
        m_ui.answerButtons.push_back(button);
    }
    setTabOrder(previous, m_ui.nextButton);
}

// --- Options -----------------------------------------------------------------

ChartDrillOptions ChartDrillWindow::LoadOptions(const QString &chartId)
{
    QSettings settings = UserSettings();
    settings.beginGroup(ChartGroup(chartId));
    ChartDrillOptions options;
    const QString grading = settings.value(QStringLiteral("grading")).toString();
    // A word that is not in the table matches nothing and leaves the default mode, so an unknown
    // entry cannot become an invalid enum value.
    for (int mode = 0; mode < int(std::size(kGradingWords)); ++mode)
        if (grading == QLatin1String(kGradingWords[mode]))
            options.grading.mode = GradingMode(mode);
    // Stored as whole percents: 40 becomes 40 * (FullShare / 100). An entry of 0, or one that is
    // no number, ends as 1 percent, and 250 ends as 100.
    const int percent = settings.value(QStringLiteral("anyPlayedPercent"), 25).toInt();
    options.grading.anyPlayedAtLeast = Share(std::clamp(percent, 1, 100) * (FullShare / 100));
    options.skipAlwaysFolded = settings.value(QStringLiteral("skipAlwaysFolded"), false).toBool();
    options.weightBorder = settings.value(QStringLiteral("weightBorder"), false).toBool();
    options.weakHands = settings.value(QStringLiteral("weakHands"), false).toBool();
    return options;
}

void ChartDrillWindow::SaveOptions(const QString &chartId, const ChartDrillOptions &options)
{
    QSettings settings = UserSettings();
    settings.beginGroup(ChartGroup(chartId));
    settings.setValue(QStringLiteral("grading"), QLatin1String(kGradingWords[int(options.grading.mode)]));
    // The inverse of LoadOptions. The share came from a whole number of percents, so the division
    // gives that same number back.
    settings.setValue(QStringLiteral("anyPlayedPercent"), int(options.grading.anyPlayedAtLeast / (FullShare / 100)));
    settings.setValue(QStringLiteral("skipAlwaysFolded"), options.skipAlwaysFolded);
    settings.setValue(QStringLiteral("weightBorder"), options.weightBorder);
    settings.setValue(QStringLiteral("weakHands"), options.weakHands);
}

// Hands all options to the session's trainer. Each session starts with a new trainer, so
// startChart has to call this for every chart.
void ChartDrillWindow::applyOptions()
{
    Trainer &drill = m_session->Drill();
    // The trainer starts as the main window's drill does, pairs only.
    drill.SetPairsOnly(false);
    drill.SetGrading(m_options.grading);
    drill.SetSkipDefaultAnswer(m_options.skipAlwaysFolded);
    // A weight of 1 deals the border hands as often as the others, which is how the option is
    // switched off.
    drill.SetBorderWeight(m_options.weightBorder ? BorderWeight : 1);
    drill.SetDealingMode(m_options.weakHands ? DealingMode::WeakHands : DealingMode::Uniform);
}

void ChartDrillWindow::optionsChanged()
{
    // Nothing is taken over while startChart is filling in the controls, nor before a first chart
    // has a session to apply it to.
    if (m_showingOptions || !m_session)
        return;
    ChartDrillOptions options;
    // The list gives -1 when nothing is selected; the clamp makes that the first mode.
    options.grading.mode = GradingMode(std::clamp(m_ui.gradingList->currentIndex(), 0, 2));
    options.grading.anyPlayedAtLeast = Share(m_ui.anyPlayedShare->value() * (FullShare / 100));
    options.skipAlwaysFolded = m_ui.skipFoldedCheck->isChecked();
    options.weightBorder = m_ui.borderCheck->isChecked();
    options.weakHands = m_ui.weakHandsCheck->isChecked();
    m_ui.anyPlayedShare->setEnabled(options.grading.mode == GradingMode::AnyPlayed);
    if (options == m_options)
        return;
    // Compared before m_options is overwritten. The mode alone counts: the other options, the
    // percentage included, leave the hand on the table and work from the next deal on.
    const bool gradingChanged = options.grading.mode != m_options.grading.mode;
    m_options = options;
    SaveOptions(QString::fromStdString(m_chart->Id()), m_options);
    applyOptions();
    // A hand dealt under another grading has no number to grade by; a drill
    // that could deal nothing may be able to now.
    if (!m_handOnTable || (gradingChanged && !m_waiting))
        deal();
}

void ChartDrillWindow::setPauseMs(int ms)
{
    // Both the box and other callers come through here. Setting the box fires its signal and
    // enters this method once more, now with an equal value, so it stops there. A pause already
    // running keeps its old length.
    m_pauseMs = std::clamp(ms, 0, MaxPauseMs);
    if (m_ui.pauseBox->value() != m_pauseMs)
        m_ui.pauseBox->setValue(m_pauseMs);
    UserSettings().setValue(QLatin1String(kPauseKey), m_pauseMs);
}

// --- The drill ---------------------------------------------------------------

void ChartDrillWindow::SetHistory(History *history)
{
    // Remembered as well as attached, because startChart gives it to every later session.
    m_history = history;
    if (m_session)
        m_session->AttachHistory(history);
}

void ChartDrillWindow::HistoryCleared()
{
    if (m_session)
        m_session->HistoryCleared();
}

// Leaves the window with a message and nothing to answer. Clearing m_handOnTable matters as much
// as disabling the buttons: a typed key reaches answer without them and is turned away there.
void ChartDrillWindow::showNoHand(const QString &why)
{
    m_handOnTable = false;
    m_ui.noHandLabel->setText(why);
    m_ui.noHandLabel->show();
    m_ui.firstCard->hide();
    m_ui.secondCard->hide();
    m_ui.numberLabel->hide();
    for (QPushButton *button : m_ui.answerButtons)
        button->setEnabled(false);
}

// Ends any pause and puts a new hand on the table, or says why there is none. All the ways to a
// new hand meet here, so the timer and m_waiting are reset before the first return.
void ChartDrillWindow::deal()
{
    m_nextTimer.stop();
    m_waiting = false;
    if (m_ui.nextButton->isEnabled())
        m_ui.nextButton->setEnabled(false);
    if (!m_session)
        return;
    // Asked before the trainer is, so that an empty range gets its own message and not the advice
    // about skipped hands.
    if (m_chart->DealtCount() == 0) {
        showNoHand(tr("This chart deals no hand: its dealt range is empty."));
        return;
    }
    if (m_session->Deal() == DealResult::NoHandCanPass) {
        showNoHand(m_options.skipAlwaysFolded
                       ? tr("No hand can be dealt: every hand this chart deals has only the answer %1. "
                            "Switch off skipping those hands to go on.")
                             .arg(QString::fromStdString(m_chart->Answer(m_chart->DefaultAnswer()).label))
                       : tr("No hand can be dealt from this chart."));
        return;
    }
    // Undoes showNoHand once a hand can be dealt again. isHidden looks at the label's own state;
    // isVisible would also be false while the window itself is not shown, as during the
    // constructor.
    if (!m_ui.noHandLabel->isHidden()) {
        m_ui.noHandLabel->hide();
        for (QPushButton *button : m_ui.answerButtons)
            button->setEnabled(true);
    }
    const Trainer &drill = m_session->Drill();
    m_ui.firstCard->SetValue(drill.FirstCard().value);
    m_ui.firstCard->SetSuit(drill.FirstCard().suit);
    m_ui.secondCard->SetValue(drill.SecondCard().value);
    m_ui.secondCard->SetSuit(drill.SecondCard().suit);
    m_ui.firstCard->show();
    m_ui.secondCard->show();
    // There is a number only when the trainer drew one for this hand. Otherwise the label is
    // hidden and keeps its room.
    if (const std::optional<int> number = drill.RandomNumber()) {
        const QString text = tr("Number: %1").arg(*number);
        m_ui.numberLabel->setText(text);
        m_ui.numberLabel->setAccessibleName(text);
        m_ui.numberLabel->show();
    } else {
        m_ui.numberLabel->hide();
    }
    m_handOnTable = true;
    // Comes last, after the cards and the number have been set and shown.
    m_session->Drill().HandShown();
}

// Writes the counts and the error rows from the session's state. errorRowPushed must be true only
// when the last answer added an error at the top, as the session reports it.
void ChartDrillWindow::showScore(bool errorRowPushed)
{
    const DrillState &state = m_session->State();
    m_ui.rightLabel->setText(DrillPresentation::CountText(state.right));
    m_ui.wrongLabel->setText(DrillPresentation::CountText(state.wrong));
    m_ui.rateLabel->setText(DrillPresentation::SuccessText(state.successPercent));
    m_ui.streakLabel->setText(QString::number(state.streak));
    if (errorRowPushed)
        m_ui.errorTable->ShiftRowsDown(1);
    // Writes only cells whose text differs. When errors A and B have been shifted down for a new
    // error C, their rows already match and just the top row is written.
    for (int row = 0; row < ErrorRowCount; ++row) {
        const QStringList cells = DrillPresentation::ErrorRowTexts(*m_chart, state.errors[std::size_t(row)]);
        for (int column = 0; column < 3; ++column)
            if (m_ui.errorTable->Cells(column, row + 1) != cells[column])
                m_ui.errorTable->SetCells(column, row + 1, cells[column]);
    }
}

void ChartDrillWindow::answer(int index)
{
    // Clicks and keys both end here, so this one check keeps a hand from being graded twice: while
    // its verdict shows, further answers do nothing.
    if (!m_session || !m_handOnTable || m_waiting || !m_chart->IsAnswer(index))
        return;
    const AnswerOutcome outcome = m_session->Answer(index);
    // What follows is worded from this record and not from the trainer, so the verdict describes
    // the hand that was answered.
    const AnswerRecord &record = outcome.record;
    const QString verdict = VerdictText(*m_chart, record);
    m_ui.verdictLabel->setText(verdict);
    SetTextColor(m_ui.verdictLabel, record.right ? kRightColor : kWrongColor);
    m_ui.verdictLabel->setAccessibleName(verdict);
    const HandKind kind = record.Kind();
    m_ui.kindMap->SetLitKind(kind);
    const QString cell = tr("%1: %2").arg(QString::fromStdString(kind.Text()), CellText(*m_chart, Combo::Of(record.hand)));
    m_ui.cellLabel->setText(cell);
    m_ui.kindMap->setAccessibleDescription(cell);
    m_ui.equityLabel->setText(EquityText(*m_chart, Combo::Of(record.hand)));
    showScore(outcome.errorRowPushed);
    // The constructor and callers can run the drill while the window is not shown; nothing is
    // spoken then.
    if (isVisible())
        Speak(m_ui.verdictLabel, verdict);
    emit answered();

    m_waiting = true;
    // With a pause, control returns to the event loop, and the timer, the button or a key deals
    // the next hand, whichever comes first.
    if (m_pauseMs > 0) {
        m_ui.nextButton->setEnabled(true);
        m_nextTimer.start(m_pauseMs);
        return;
    }
    // As in the main window: the verdict is painted before the cards change.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    // The events just processed may have included a key or click that dealt already, or the choice
    // of another chart. Both clear m_waiting, and dealing again would replace a hand nobody has
    // answered.
    if (m_waiting)
        nextHand();
}

void ChartDrillWindow::nextHand()
{
    // The timer, the button, the keys and closeEvent can all call this. The first one deals and
    // clears the flag, so a late one cannot skip a hand.
    if (!m_waiting)
        return;
    deal();
}

// Works only as a slot, since sender() tells which button was clicked.
void ChartDrillWindow::onAnswerClicked()
{
    const auto found = std::find(m_ui.answerButtons.begin(), m_ui.answerButtons.end(), sender());
    if (found != m_ui.answerButtons.end())
        answer(int(found - m_ui.answerButtons.begin()));
}

// Returns true when the key is used up. Ctrl, Alt and Meta combinations are left to shortcuts and
// mnemonics; Shift is not, so capital letters answer too.
bool ChartDrillWindow::handleKey(QKeyEvent *event)
{
    if (!m_chart || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Tried before the answers: during a pause N deals the next hand even if an answer begins with
    // N. With a hand to answer, N goes on to AnswerOfText like any letter.
    if (m_waiting) {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_N:
            nextHand();
            return true;
        default:
            break;
        }
    }
    // During a pause answer ignores the index, but the key still counts as used and goes no
    // further.
    if (const std::optional<int> index = AnswerOfText(*m_chart, event->text())) {
        answer(*index);
        return true;
    }
    return false;
}

void ChartDrillWindow::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

// Watches the answer buttons and Next hand. Outside a pause the event passes through, so Space
// clicks the focused button as usual. The type is tested first because the cast is valid only for
// a key event.
bool ChartDrillWindow::eventFilter(QObject *watched, QEvent *event)
{
    // On a button, Space and Enter would click it: while the verdict waits
    // they deal instead.
    if (event->type() == QEvent::KeyPress && m_waiting && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void ChartDrillWindow::closeEvent(QCloseEvent *event)
{
    // Opened again, the window shows a hand to answer, not a pause with no end.
    if (m_waiting)
        nextHand();
    m_nextTimer.stop();
    if (m_session)
        m_session->Close();
    QWidget::closeEvent(event);
}

// --- Words -------------------------------------------------------------------

std::optional<int> ChartDrillWindow::AnswerOfText(const HandChart &chart, const QString &text)
{
    if (text.size() != 1 || !text[0].isLetterOrNumber())
        return std::nullopt;
    // The chart's own key comes first, so a "1" set for the third answer means the third and not
    // the first.
    if (const std::optional<int> own = chart.AnswerOfKey(text.toStdString()))
        return own;
    const QChar typed = text[0];
    if (typed.isDigit()) {
        // One digit among the chart's keys turns places off altogether. If an answer has the key
        // 0, a typed 1 that is nobody's key gives nothing, rather than the first answer.
        for (const ChartAnswer &answer : chart.Answers())
            if (answer.key.size() == 1 && answer.key[0] >= '0' && answer.key[0] <= '9')
                return std::nullopt;
        // Places count from 1: 2 gives index 1. A 0 gives -1, and a digit past the last answer is
        // too large; IsAnswer refuses both.
        const int place = typed.digitValue() - 1;
        return chart.IsAnswer(place) ? std::optional<int>(place) : std::nullopt;
    }
    std::optional<int> found;
    for (int i = 0; i < chart.AnswerCount(); ++i) {
        const QString label = QString::fromStdString(chart.Answer(i).label);
        // Case is folded on both sides, so r and R both find Raise.
        if (!label.isEmpty() && label[0].toCaseFolded() == typed.toCaseFolded()) {
            if (found)
                return std::nullopt; // two answers start alike: the letter is nobody's
            found = i;
        }
    }
    return found;
}

// Words what the chart plays with a combination: the label alone when one answer has it all,
// otherwise each answer with a share, as in "Raise 70 %, Call 30 %".
QString ChartDrillWindow::CellText(const HandChart &chart, Combo combo)
{
    if (const std::optional<int> pure = chart.PureAnswer(combo))
        return QString::fromStdString(chart.Answer(*pure).label);
    QStringList parts;
    for (int i = 0; i < chart.AnswerCount(); ++i)
        if (const Share share = chart.ShareOf(combo, i); share > 0)
            parts << tr("%1 %2 %").arg(QString::fromStdString(chart.Answer(i).label), PercentText(share));
    return parts.join(QLatin1String(", "));
}

// Gives one line for the whole kind of hand against a random one and, if the chart has a versus
// range, a second line for this exact combination, whose cards also block hands of that range.
QString ChartDrillWindow::EquityText(const HandChart &chart, Combo combo)
{
    const HandKind kind = HandKind::Of(combo.High(), combo.Low());
    QString text = tr("Equity %1 against a random hand").arg(KindEquityText::Percent(kind, 1));
    const std::optional<WeightedRange> &versus = chart.VersusRange();
    if (!versus)
        return text;
    // Sampled: exact takes a tenth of a second, too long between two hands.
    // Seeded by the combination, so one hand always reads the same.
    constexpr std::uint64_t kDeals = 20'000;
    // The product wraps around at 64 bits, which is well defined for unsigned numbers. Combination
    // 0 gets the seed 1.
    std::mt19937_64 engine(std::uint64_t(combo.Id()) * 0x9E3779B97F4A7C15ULL + 1);
    const SampledEquity sampled = SampleEquityAgainstRange(combo, *versus, kDeals, engine);
    // Checked before the averages are used: with no deal there is no equity to show, as when the
    // hand holds a card that every hand of the range needs.
    if (sampled.deals == 0)
        return text + QLatin1Char('\n') + tr("No hand of the versus range is left beside this one");
    // For an even hand with all 20,000 deals counted, the standard error is about 0.5 /
    // sqrt(20000) = 0.0035, shown as ± 0.4 %.
    return text + QLatin1Char('\n') +
           tr("%1 % against the versus range (sampled, ± %2 %)")
               .arg(QString::number(100 * sampled.equity, 'f', 1), QString::number(100 * sampled.standardError, 'f', 1));
}

// The chart's play is spelled out whenever the answer was wrong or the hand is mixed, so a right
// answer to a mixed hand reads "Right: Call — AJs is Raise 70 %, Call 30 %", and a plain one just
// "Right: Raise".
QString ChartDrillWindow::VerdictText(const HandChart &chart, const AnswerRecord &record)
{
    const Combo combo = Combo::Of(record.hand);
    const QString kind = QString::fromStdString(record.Kind().Text());
    const QString given = QString::fromStdString(record.givenLabel);
    const bool mixed = chart.IsMixed(combo);
    QString cell = CellText(chart, combo);
    // Under random number grading the shares alone do not explain a mixed hand's verdict, so the
    // number and the answer it called for are added. The mode is the record's, the one this answer
    // was graded by.
    if (mixed && record.grading == GradingMode::RandomNumber)
        cell = tr("%1; the number %2 says %3").arg(cell).arg(record.randomNumber).arg(QString::fromStdString(record.truthLabel));
    if (record.right)
        return mixed ? tr("Right: %1 — %2 is %3").arg(given, kind, cell) : tr("Right: %1").arg(given);
    return tr("Wrong: %1 is %2 — you answered %3").arg(kind, cell, given);
}

} // namespace tarvik
