// Drives the real main window with a long, seeded stream of random user input
// (clicks, keys, list choices, compact mode, the Help windows) and checks after
// every event that the window still tells the truth about the drill. A second
// mix, mostly answers, runs over a real history file and checks after every
// answer the row it left.
//
//   TARVIK_EXERCISE_EVENTS  how many events (20000 unless set)
//   TARVIK_EXERCISE_MIX     "answers" for the answer-heavy mix alone,
//                           "classic" for the first alone; both unless set
//   TARVIK_EXERCISE_SEED    the seed of the stream (a fixed one unless set)
//   TARVIK_EXERCISE_TRACE   when set, prints every event as it is sent
//
// A failure names the seed and the event number, so a run can be repeated.
#include "FormTestSupport.h"
#include "cards/CardWidget.h"
#include "forms/AboutWindow.h"
#include "forms/MainWindow.h"
#include "forms/OddsTableWindow.h"
#include "forms/SecondaryWindows.h"
#include "forms/StartUp.h"
#include "history/History.h"
#include "platform/Colors.h"
#include "platform/PictureButton.h"
#include "platform/PictureCheckBox.h"
#include "platform/PictureView.h"
#include "platform/StringGrid.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/Ranks.h"

#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::ScriptedRandom;

// The length of the classic run. The answer-heavy test passes its own default, and
// TARVIK_EXERCISE_EVENTS overrides both.
constexpr long long kDefaultEvents = 20000;
// Used when no seed is set, so plain runs repeat the same events. The standard leaves the
// algorithm of uniform_int_distribution open, so a seed repeats a run only with the same standard
// library.
constexpr unsigned long long kDefaultSeed = 20240611;

// Reads a whole number that is not negative. Unset, empty, malformed ("12x") and negative values
// all give the fallback. Zero is accepted: with no events, Run only checks the window as first
// shown.
long long EnvNumber(const char *name, long long fallback)
{
    const QByteArray text = qgetenv(name);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    return ok && value >= 0 ? value : fallback;
}

// Stands in for the browser: the exerciser never opens a web address, and
// this proves it.
class UrlTrap : public QObject {
    Q_OBJECT
public:
    // Must stay empty for the whole run: Check reports the first entry after the event that caused
    // it.
    std::vector<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, "Open", so it has to be a slot known to the
    // meta-object system. Renaming it means changing the setUrlHandler calls too.
    void Open(const QUrl &url) { opened.push_back(url); }
};

// Closes every message box as soon as it shows, from the box's own event loop.
class MessageBoxWatcher : public QObject {
public:
    // A running total, which CheckDeal compares with the total of boxes the model expects.
    int shown = 0;
    QString lastText;

protected:
    // Installed on the application object, so it sees the events of every widget and picks out the
    // message boxes by their type.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                ++shown;
                lastText = box->text();
                // Queued, because at the Show event a box run by exec() has not entered its loop
                // yet. Accepting it directly would come too early to end that loop.
                QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
            }
        }
        // The event goes on to the box in every case; this only watches.
        return false;
    }
};

// The defaults are the state the window must start in, "Pairs Only" included, since Run checks the
// model against the window before the first event. forceCard and cardPacks are indexes in the two
// lists, with 0 for no restriction.
struct Filters {
    bool disableZero = false;
    bool pairsOnly = true;
    bool suitedOnly = false;
    int forceCard = 0;
    int cardPacks = 0;
};

// The ace has the value 1 and the court cards 11 to 13, so neither counts as a number card.
bool IsNumberCard(const PlayingCard &card)
{
    return card.value >= 2 && card.value <= 10;
}

bool HasValue(const PlayingCard &a, const PlayingCard &b, int value)
{
    return a.value == value || b.value == value;
}

// The packs overlap: an ace and a five fit pack 1 by the ace and pack 3 because one card is no
// number card, but not pack 4. Packs 3 and 4 are exact opposites. Pack 0, no choice, lets every
// hand through.
bool FitsPack(int pack, const PlayingCard &a, const PlayingCard &b)
{
    switch (pack) {
    case 1:
        return HasValue(a, b, 1) || HasValue(a, b, 13);
    case 2:
        return HasValue(a, b, 11) || HasValue(a, b, 12);
    case 3:
        return !IsNumberCard(a) || !IsNumberCard(b);
    case 4:
        return IsNumberCard(a) && IsNumberCard(b);
    default:
        return true;
    }
}

// A row of the error table as it reads on screen.
using TextRow = std::array<std::string, 3>;

// The group the built-in chart gives two cards.
int GroupOf(const PlayingCard &a, const PlayingCard &b)
{
    // Without a single answer in the chart the group is -1, which equals no digit, so the model
    // would count a keypad answer to that hand as wrong.
    return BuiltInCharts::HandGroups().PureAnswer(Combo::Of(a, b)).value_or(-1);
}

// The harness's own reading of the filters, kept apart from the trainer's.
bool Passes(const Filters &f, const PlayingCard &a, const PlayingCard &b)
{
    // The conditions are joined by "and": the first one that fails rejects the hand. The group is
    // looked up only when group 0 is discarded.
    if (f.disableZero && GroupOf(a, b) == 0)
        return false;
    if (f.suitedOnly && a.suit != b.suit)
        return false;
    if (f.pairsOnly && a.value != b.value)
        return false;
    // A forced card needs to be only one of the two: with 7 chosen, a seven and a king pass.
    if (f.forceCard > 0 && !HasValue(a, b, f.forceCard))
        return false;
    return FitsPack(f.cardPacks, a, b);
}

// The cards stay in the order they were dealt, not sorted by rank: a king and then an ace of one
// suit give "KAs". Values index kRanks directly, from 1 for the ace to 13 for the king, and the
// '?' fills the unused place 0.
std::string Notation(const PlayingCard &a, const PlayingCard &b)
{
    static constexpr char kRanks[] = "?A23456789TJQK";
    std::string text{kRanks[a.value], kRanks[b.value]};
    if (a.suit == b.suit)
        text += 's';
    return text;
}

// Round half to even, in integers, so that it does not share the trainer's
// floating-point path.
std::string ExpectedSuccess(int right, int wrong)
{
    // The total must not be zero; Check sees to that before it calls. With 1 right and 7 wrong,
    // 100 / 8 gives 12 with remainder 4: exactly half, and 12 is even, so it stays "12 %". With 3
    // right and 5 wrong, 300 / 8 gives 37 with remainder 4, and the odd 37 goes up to "38 %".
    const long long total = right + wrong;
    const long long scaled = 100LL * right;
    long long quotient = scaled / total;
    const long long twiceRemainder = 2 * (scaled % total);
    if (twiceRemainder > total || (twiceRemainder == total && quotient % 2 != 0))
        ++quotient;
    return std::to_string(quotient) + " %";
}

// For the failure reports only. The value is printed as a number, so a queen in the suit numbered
// 2 reads "12C".
std::string CardName(const PlayingCard &card)
{
    static constexpr char kSuits[] = "SDCH";
    return std::to_string(card.value) + kSuits[card.suit];
}

// What the drill must look like, worked out from the events alone.
struct Model {
    // Start and Reset both mean no answers, but the label reads "0%" before anything happened and
    // "0 %" after a reset, so the model has to tell them apart.
    enum class Success { Start, Reset, Scored };

    int right = 0;
    int wrong = 0;
    Success success = Success::Start;
    std::deque<TextRow> errors; // newest first, at most nine
    Filters filters;
    bool compact = false;
    // Set by the first expansion and not cleared afterwards: the full window then has another
    // client size than it started with.
    bool expandedOnce = false;
    // Empty until the first answer or reveal. A reset changes the colour of this text but leaves
    // the text itself.
    std::string groupText;
    ColorValue groupColor = clWindowText;
    std::string lastGroup = "Last Group ";
    // The hint goes with the first answer, and neither a reset nor a filter brings it back.
    bool tutorVisible = true;

    // The filters the hand on the table was dealt under, and whether a filter
    // changed since.
    Filters dealtUnder;
    bool filtersChangedSinceDeal = false;
    // Deals and "no hand can pass" boxes the events should have caused.
    int deals = 0;
    int boxes = 0;
    // Answers the history should hold, and whether the hand on the table was
    // looked up ("Check Group") since it was dealt.
    long long recorded = 0;
    bool lookedUp = false;
    // The hand on the table was answered already: no hand could be dealt
    // after it, so it stayed, and another answer to it is a repeat.
    bool answered = false;
};

// Which events come, and how often.
enum class Mix {
    Classic, // every control alike: few events are answers
    Answers, // mostly answers, with the filters and the windows between them
};

// What one event must do to the drill.
struct Effect {
    // The order matters: the values index m_effects and the names in Summary(), and Expand has to
    // stay last because the size of m_effects is worked out from it.
    enum Kind { None, Answer, Reveal, Reset, DisableZeroSet, PairsSet, SuitedSet, ForceChoice, PacksChoice,
                Shrink, Expand };
    Kind kind = None;
    // Its meaning depends on the kind: the number answered, 1 or 0 for a check box now on or off,
    // or the index chosen in a list. The other kinds leave it at 0.
    int value = 0;
};

// Each event sends real input to the window and returns the Effect it must have. Apply() carries
// that effect out on the model, and the checks then compare the window, the trainer and the
// history with the model. What the window shows is not copied into the score, the errors or the
// labels of the model, or the comparison would prove nothing. The references and the history
// pointer are not owned and must outlive this object.
class Exerciser {
public:
    Exerciser(unsigned long long seed, ApplicationWindows &forms, ScriptedRandom &draws, UrlTrap &urls,
              MessageBoxWatcher &boxes, Mix mix = Mix::Classic, History *history = nullptr)
        : m_seed(seed)
        , m_rng(seed)
        , m_forms(forms)
        , m_form(*forms.mainWindow)
        , m_draws(draws)
        , m_urls(urls)
        , m_boxes(boxes)
        , m_trace(!qEnvironmentVariableIsEmpty("TARVIK_EXERCISE_TRACE"))
        , m_mix(mix)
        , m_history(history)
    {
        // A history may hold answers already, so the counts start from what it has. With
        // m_lastRowMs at 0 the first check reads every row of the chart, and the earlier rows must
        // be part of the expected number.
        if (m_history) {
            m_model.recorded = m_history->CountAnswers(AllCharts());
            m_rowsAtLastMs = std::size_t(m_model.recorded);
        }
        m_answerButtons = {m_form.Ui().answerButtons[0], m_form.Ui().answerButtons[1], m_form.Ui().answerButtons[2], m_form.Ui().answerButtons[3], m_form.Ui().answerButtons[4],
                           m_form.Ui().answerButtons[5],    m_form.Ui().answerButtons[6], m_form.Ui().answerButtons[7], m_form.Ui().answerButtons[8]};
    }

    // Runs the events; returns an empty string, or what broke and where.
    std::string Run(long long events, long long progressEvery)
    {
        // Before any event, this proves that the model's defaults match the window; otherwise the
        // first event would be blamed for a difference that was there from the start.
        if (std::string broken = Check(); !broken.empty())
            return Report(0, "the window as shown", broken);
        const auto start = std::chrono::steady_clock::now();
        for (long long n = 1; n <= events; ++n) {
            m_event.clear();
            // Kept from before the event, because an answer is judged against the hand it was
            // given to, and by the time the checks run the next hand may be on the table.
            const PlayingCard first = m_form.Core().FirstCard();
            const PlayingCard second = m_form.Core().SecondCard();
            const long long drawsBefore = m_draws.draws;
            // The senders set this when a control itself misbehaves, such as a popup that does not
            // open. It takes precedence over the checks below.
            m_failure.clear();

            const Effect effect = NextEvent();
            if (m_trace)
                std::printf("exercise: #%lld %s\n", n, m_event.c_str());
            // Lets queued work finish, so the checks see the window at rest.
            QCoreApplication::processEvents();
            // A window manager hands the activation back to the main window
            // when a modal box closes; offscreen, nobody does.
            if (!QApplication::activeWindow()) {
                m_form.activateWindow();
                QCoreApplication::processEvents();
            }
            ++m_effects[effect.kind];
            // The model has to move before the checks, which compare the window with what it
            // should look like after the event.
            Apply(effect, first, second);

            // Only the first stage that fails is reported. The later ones would mostly repeat the
            // same damage.
            std::string broken = m_failure;
            if (broken.empty())
                broken = CheckDeal(first, second, drawsBefore);
            if (broken.empty())
                broken = Check();
            if (broken.empty())
                broken = CheckHistory(effect, first, second, n);
            if (!broken.empty())
                return Report(n, m_event, broken);

            // Added only after the event passed, so the report lists up to eight events before the
            // broken one, and the broken one by itself.
            m_recentEvents.push_back(m_event);
            if (m_recentEvents.size() > 8)
                m_recentEvents.pop_front();
            // Zero turns the progress lines off, and testing it first also keeps the remainder
            // from dividing by zero.
            if (progressEvery > 0 && n % progressEvery == 0) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::printf("exercise: %lld of %lld events, no invariant broken (%.0f s; %d right, %d wrong)\n",
                            n, events, seconds, m_model.right, m_model.wrong);
                std::fflush(stdout);
            }
        }
        return {};
    }

    // How often each kind of effect came about, for the log.
    std::string Summary() const
    {
        // In the order of Effect::Kind, one name for each kind. A new kind needs its name at the
        // same place here.
        static const char *const kNames[] = {"no effect", "answers", "reveals", "resets", "\"Discard Group 0\"",
                                             "\"Pairs Only\"", "\"Suited Only\"", "\"Force Card\" choices",
                                             "\"Card Packs\" choices", "shrinks", "expands"};
        std::ostringstream out;
        for (int kind = 0; kind < int(std::size(m_effects)); ++kind)
            out << (kind ? ", " : "") << m_effects[kind] << " " << kNames[kind];
        out << "; " << m_model.deals << " deals, " << m_model.boxes << " \"no hand can pass\" messages, "
            << m_abouts << " About windows";
        if (m_history)
            out << "; " << m_model.recorded << " answers in the history";
        return out.str();
    }

private:
    // Gives 0 to n - 1; n must be at least 1. The choice of events comes from this one stream, so
    // adding, removing or reordering a call changes all later events of a given seed.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // Joins the steps of one event: a choice by mouse reads as the list opened and then, after ";
    // ", the item picked.
    void Note(const std::string &text)
    {
        if (!m_event.empty())
            m_event += "; ";
        m_event += text;
    }

    // Climbs from an unnamed object to its parent until one has a name, or ends with "nothing" at
    // the top.
    static std::string Name(const QObject *object)
    {
        if (!object)
            return "nothing";
        if (!object->objectName().isEmpty())
            return object->objectName().toStdString();
        // An unnamed part of some control: say whose.
        return std::string("a ") + object->metaObject()->className() + " in " + Name(object->parent());
    }

    // A control the mouse can reach: shown, and inside the client area (the
    // compact window cuts most of them off).
    bool Reachable(const QWidget *widget) const
    {
        // The whole control has to fit: one that the edge of the window cuts through counts as out
        // of reach.
        return widget->isVisible() && QRect(QPoint(0, 0), m_form.ClientSize()).contains(widget->geometry());
    }

    // A click or a key for the main window finds it active, as the window
    // system makes it on the user's first touch.
    void Touch()
    {
        if (QApplication::activeWindow() != &m_form) {
            m_form.activateWindow();
            QCoreApplication::processEvents();
        }
    }

    // Any pixel of the control, so clicks near the edges are tried too. The braces fix the order
    // of the two draws, x before y, which a repeatable run needs.
    QPoint Inside(const QWidget *widget) { return {Pick(widget->width()), Pick(widget->height())}; }

    // --- The events --------------------------------------------------------

    Effect NextEvent()
    {
        // The weight is the event's share of the total, not a percentage.
        struct Kind {
            int weight;
            Effect (Exerciser::*send)();
        };
        static const Kind kinds[] = {
            {30, &Exerciser::ClickAnswerButton}, {30, &Exerciser::PressKey},
            {3, &Exerciser::ClickCheckGroup},    {2, &Exerciser::ClickReset},
            {6, &Exerciser::ClickCheckBox},      {2, &Exerciser::EnterOnCheckBox},
            {4, &Exerciser::ChooseByMouse},      {4, &Exerciser::ChooseByKeyboard},
            {2, &Exerciser::ClickOrDragGrid},    {2, &Exerciser::ClickBitButton},
            {1, &Exerciser::OddsTable},          {2, &Exerciser::ActivateMainWindow},
            {1, &Exerciser::FocusByTab},
        };
        // The weights add up to 89, worked out once at the first call, so a changed weight needs
        // no other edit.
        static const int total = [] {
            int sum = 0;
            for (const Kind &kind : kinds)
                sum += kind.weight;
            return sum;
        }();
        // Three events in four answer the hand on the table, by a button or
        // by the keypad with the focus where the keypad answers; the rest
        // are the classic mix.
        if (m_mix == Mix::Answers && Chance(75))
            return Chance(40) ? ClickAnswerButton() : KeypadAnswer();
        // "About" opens rarely: it is the one slow event.
        if (Pick(400) == 0)
            return About();
        // Walks the table, taking each weight off the roll until it falls inside one. A roll of 61
        // loses 30 for the answer buttons and 30 for the keys, and the remaining 1 is below 3, so
        // it clicks "Check Group".
        int roll = Pick(total);
        for (const Kind &kind : kinds) {
            if (roll < kind.weight)
                return (this->*kind.send)();
            roll -= kind.weight;
        }
        // Not reached, since the roll is smaller than the sum of the weights.
        return {};
    }

    Effect ClickAnswerButton()
    {
        QPushButton *button = m_answerButtons[Pick(9)];
        Note("click " + Name(button));
        // In compact mode most buttons are cut off, so the event does nothing. It still counts as
        // an event and is noted.
        if (!Reachable(button))
            return {};
        Touch();
        QTest::mouseClick(button, Qt::LeftButton, {}, Inside(button));
        // The "0" button is disabled while "Discard Group 0" is on. The click is sent all the
        // same, and the checks then prove that it changed nothing.
        if (!button->isEnabled())
            return {};
        return {Effect::Answer, button->text().toInt()};
    }

    // A keypad digit with the focus on an answer button, "Check Group" or
    // "Reset", where the keypad answers.
    Effect KeypadAnswer()
    {
        // The digit is the answer whichever of these has the focus; the number on a focused answer
        // button plays no part.
        QWidget *targets[] = {m_answerButtons[std::size_t(Pick(9))], m_form.Ui().checkGroupButton,
                              m_form.Ui().resetButton};
        // Four times in five this is the answer button, the first entry. Otherwise it is any of
        // the three with equal chance.
        QWidget *target = targets[Pick(Chance(80) ? 1 : 3)];
        const int digit = Pick(10);
        Note("keypad " + std::to_string(digit) + " to " + Name(target));
        // Asks for visible and not for reachable: a control cut off by the compact window can
        // still hold the focus, so the keypad answers there too.
        if (!target->isVisible() || !target->isEnabled())
            return {};
        Touch();
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key(Qt::Key_0 + digit), Qt::KeypadModifier);
        // No group has the number 9, and 0 is refused while group 0 is discarded. Neither key may
        // change the score or deal.
        if (digit == 9 || (digit == 0 && m_model.filters.disableZero))
            return {};
        return {Effect::Answer, digit};
    }

    Effect ClickCheckGroup()
    {
        Note("click Button10");
        if (!Reachable(m_form.Ui().checkGroupButton))
            return {};
        Touch();
        QTest::mouseClick(m_form.Ui().checkGroupButton, Qt::LeftButton, {}, Inside(m_form.Ui().checkGroupButton));
        // The model shows the group of the hand and marks it as looked up, which the history row
        // of the next answer has to repeat.
        return {Effect::Reveal};
    }

    Effect ClickReset()
    {
        Note("click ResetButton");
        if (!Reachable(m_form.Ui().resetButton))
            return {};
        Touch();
        QTest::mouseClick(m_form.Ui().resetButton, Qt::LeftButton, {}, Inside(m_form.Ui().resetButton));
        return {Effect::Reset};
    }

    PictureCheckBox *PickCheckBox()
    {
        PictureCheckBox *boxes[] = {m_form.Ui().discardZeroCheck, m_form.Ui().pairsOnlyCheck, m_form.Ui().suitedOnlyCheck};
        return boxes[Pick(3)];
    }

    // The state passed in is the one the box ends with. A box that is neither of the first two is
    // taken for "Suited Only".
    Effect CheckBoxEffect(PictureCheckBox *box, bool state)
    {
        if (box == m_form.Ui().discardZeroCheck)
            return {Effect::DisableZeroSet, state};
        if (box == m_form.Ui().pairsOnlyCheck)
            return {Effect::PairsSet, state};
        return {Effect::SuitedSet, state};
    }

    // A press that turns the box over; released on it, it is a click, released
    // away from it, nothing.
    Effect ClickCheckBox()
    {
        PictureCheckBox *box = PickCheckBox();
        const bool releaseOutside = Chance(15);
        Note(std::string(releaseOutside ? "press and leave " : "click ") + Name(box));
        if (!Reachable(box))
            return {};
        Touch();
        // The state before the press is what the later checks rest on: the press must turn it
        // over, and a release outside must bring it back.
        const bool before = box->Checked();
        QTest::mousePress(box, Qt::LeftButton, {}, Inside(box));
        if (box->Checked() == before)
            m_failure = Name(box) + " did not turn over at the press";
        // Either 3 to 22 pixels past the right edge or 2 to 11 above the top. The point is drawn
        // even when the release stays inside.
        const QPoint away = Chance(50) ? QPoint(box->width() + 3 + Pick(20), Pick(box->height()))
                                       : QPoint(Pick(box->width()), -2 - Pick(10));
        QTest::mouseRelease(box, Qt::LeftButton, {}, releaseOutside ? away : Inside(box));
        // No effect is returned, so Check() expects the old state and fails if the box stayed
        // turned over.
        if (releaseOutside)
            return {};
        // The press turned the box over, so the new state is the opposite of the one before.
        return CheckBoxEffect(box, !before);
    }

    // Enter on a focused box: a click without turning it over.
    Effect EnterOnCheckBox()
    {
        PictureCheckBox *box = PickCheckBox();
        Note("Return on " + Name(box));
        Touch();
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Chance(50) ? Qt::Key_Return : Qt::Key_Enter,
                        Chance(50) ? Qt::KeypadModifier : Qt::NoModifier);
        // The state stays the same but still counts as set: Return on a checked "Discard Group 0"
        // deals a new hand, as Apply() expects.
        return CheckBoxEffect(box, box->Checked());
    }

    // Both lists report an index, and only the kind tells them apart. For "Force Card" the index
    // is also the card's value.
    Effect ListEffect(QComboBox *list, int index)
    {
        return {list == m_form.Ui().forceCardList ? Effect::ForceChoice : Effect::PacksChoice, index};
    }

    // Picks an item in an open popup with the mouse; the list reports that as
    // a choice even when the item was already chosen.
    Effect ChooseInOpenPopup(QComboBox *list)
    {
        QAbstractItemView *view = list->view();
        const int index = Pick(list->count());
        const QModelIndex item = view->model()->index(index, 0);
        // An item outside the visible part of the popup has no place to click, so it is scrolled
        // into view before its rectangle is asked for.
        view->scrollTo(item);
        const QPoint at = view->visualRect(item).center();
        Note("pick \"" + list->itemText(index).toStdString() + "\"");
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (view->isVisible()) {
            m_failure = "the popup of " + Name(list) + " stayed open after a click on an item";
            // Closed by hand so that the failed run does not leave a popup holding the mouse and
            // the keyboard.
            list->hidePopup();
            return {};
        }
        return ListEffect(list, index);
    }

    Effect ChooseByMouse()
    {
        QComboBox *list = Chance(50) ? m_form.Ui().forceCardList : m_form.Ui().cardPacksList;
        Note("open " + Name(list));
        if (!Reachable(list))
            return {};
        Touch();
        list->showPopup();
        // Without an open popup there is nothing to click on, so this ends the event as a failure.
        if (!list->view()->isVisible()) {
            m_failure = Name(list) + " did not open its popup";
            return {};
        }
        return ChooseInOpenPopup(list);
    }

    // Up or Down in the closed list: a choice only when the item moves.
    Effect ChooseByKeyboard()
    {
        QComboBox *list = Chance(50) ? m_form.Ui().forceCardList : m_form.Ui().cardPacksList;
        const bool down = Chance(50);
        Note(std::string(down ? "Down" : "Up") + " on " + Name(list));
        Touch();
        list->setFocus(Qt::TabFocusReason);
        const int before = list->currentIndex();
        QTest::keyClick(list, down ? Qt::Key_Down : Qt::Key_Up);
        // Up on the first item gives -1 and Down on the last gives the count; both lie outside the
        // list, so no choice is expected.
        const int expected = before + (down ? 1 : -1);
        if (expected < 0 || expected >= list->count())
            return {};
        return ListEffect(list, expected);
    }

    // The error table only displays. Clicking or dragging over it must leave the drill alone, so
    // the effect is None.
    Effect ClickOrDragGrid()
    {
        StringGrid *grid = m_form.Ui().errorTable;
        Note("drag over StringGrid1");
        if (!Reachable(grid))
            return {};
        Touch();
        const QPoint from = Inside(grid);
        // Half the time both points are the same, which makes it a plain click.
        const QPoint to = Chance(50) ? from : Inside(grid);
        QTest::mousePress(grid, Qt::LeftButton, {}, from);
        // Built by hand to carry the left button as held during the move. The button that changed
        // is none, as for any mouse move.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), grid->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, to);
        return {};
    }

    Effect ClickBitButton()
    {
        // Each mode offers only one of the two buttons.
        PictureButton *button = m_model.compact ? m_form.Ui().expandButton : m_form.Ui().shrinkButton;
        Note("click " + Name(button));
        if (!Reachable(button)) {
            // A failure here, unlike for other controls: the button for leaving the current mode
            // has to be in reach in that mode.
            m_failure = Name(button) + " cannot be reached in this mode";
            return {};
        }
        Touch();
        QTest::mouseClick(button, Qt::LeftButton, {}, Inside(button));
        // The model still holds the mode from before the click, because Apply() runs after this
        // returns.
        return {m_model.compact ? Effect::Expand : Effect::Shrink};
    }

    Effect OddsTable()
    {
        // Made by the menu's first use, not before.
        OddsTableWindow *const made = m_forms.secondaryWindows->OddsTableIfMade();
        // Testing for visible comes first, so the chance is drawn only when there is a window to
        // close.
        if (made && made->isVisible() && Chance(50)) {
            Note("close the Odds Table");
            made->close();
            if (made->isVisible())
                m_failure = "the Odds Table window did not close";
            return {};
        }
        Note("Help, Odds Table");
        Touch();
        m_form.Ui().oddsTableAction->trigger();
        // Asked for again, because the pointer above is null if this trigger made the window.
        // Choosing the entry with the window already open must leave it open.
        const OddsTableWindow *const table = m_forms.secondaryWindows->OddsTableIfMade();
        if (!table || !table->isVisible())
            m_failure = "\"Odds Table\" did not show its window";
        return {};
    }

    Effect About()
    {
        AboutWindow &about = m_forms.secondaryWindows->About();
        const bool byClick = Chance(70);
        Note(std::string("Help, About, closed by ") + (byClick ? "a click at 10,10" : "its close handler"));
        bool ran = false;
        // Queued before the action is triggered, because trigger() does not return while the modal
        // window is open. The timer fires inside the window's own loop and closes it from there.
        QTimer::singleShot(0, &about, [&] {
            ran = true;
            if (QApplication::activeModalWidget() != &about)
                m_failure = "the About window is not modal while open";
            if (byClick)
                QTest::mouseClick(about.Ui().picture, Qt::LeftButton, {}, QPoint(10, 10));
            else
                about.onPictureClicked();
            if (about.isVisible()) {
                m_failure = "the About window did not close";
                about.reject(); // never leave the run waiting on it
            }
        });
        ++m_abouts;
        m_form.Ui().aboutAction->trigger();
        // The action came back without the timer having run, so no modal loop was entered.
        if (!ran)
            m_failure = "\"About\" did not open its window";
        return {};
    }

    Effect ActivateMainWindow()
    {
        Note("activate the main window");
        // The Odds Table may have taken the activation; this hands it back without touching the
        // drill.
        m_form.activateWindow();
        return {};
    }

    Effect FocusByTab()
    {
        const bool back = Chance(30);
        Note(back ? "Shift+Tab" : "Tab");
        // With the focus nowhere the key goes to the main window itself.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &m_form, back ? Qt::Key_Backtab : Qt::Key_Tab);
        return {};
    }

    // A key to whatever has the focus.
    Effect PressKey()
    {
        // In a hundred keys about 55 are keypad digits, 15 digits of the top row and 30 from the
        // table below. Which effect to expect depends on what had the focus, and the lower half of
        // the method works that out.
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char *name;
        };
        static const Key keys[] = {
            {Qt::Key_Space, Qt::NoModifier, "Space"},   {Qt::Key_Return, Qt::NoModifier, "Return"},
            {Qt::Key_Enter, Qt::KeypadModifier, "Enter"}, {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_Up, Qt::NoModifier, "Up"},         {Qt::Key_Down, Qt::NoModifier, "Down"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},     {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        };
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        std::string name;
        int digit = -1;
        const int roll = Pick(100);
        if (roll < 55) { // the keypad: the answers
            digit = Pick(10);
            key = Qt::Key(Qt::Key_0 + digit);
            modifiers = Qt::KeypadModifier;
            name = "keypad " + std::to_string(digit);
        } else if (roll < 70) {
            digit = Pick(10);
            key = Qt::Key(Qt::Key_0 + digit);
            name = "key " + std::to_string(digit);
        } else {
            const Key &k = keys[Pick(int(std::size(keys)))];
            key = k.key;
            modifiers = k.modifiers;
            name = k.name;
        }

        // Read before the key is sent, since Tab or an arrow key can move the focus.
        QWidget *focus = QApplication::focusWidget();
        Note(name + " to " + Name(focus));
        auto *list = qobject_cast<QComboBox *>(focus);
        // The item chosen before the key, needed to tell whether an arrow or a digit moves the
        // choice.
        const int listBefore = list ? list->currentIndex() : 0;
        if (list) {
            // A list searches its items by the keys typed in quick succession;
            // start every search afresh so the run does not depend on timing.
            list->view()->keyboardSearch(QString());
        }
        QTest::keyClick(focus ? focus : &m_form, key, modifiers);
        // A key to the Odds Table, or to nothing, must leave the drill as it was.
        if (!focus || focus->window() != &m_form)
            return {};

        const bool keypadAnswerTarget =
            std::find(m_answerButtons.begin(), m_answerButtons.end(), focus) != m_answerButtons.end() ||
            focus == m_form.Ui().checkGroupButton || focus == m_form.Ui().resetButton;
        // The keys that press a focused button. Each control below decides which of them it takes.
        const bool pressesButton = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;

        if (keypadAnswerTarget) {
            // Only keypad digits answer. A digit of the top row has no modifier, falls through to
            // the next test and has no effect.
            if (digit >= 0 && modifiers == Qt::KeypadModifier) {
                if (digit == 9 || (digit == 0 && m_model.filters.disableZero))
                    return {};
                return {Effect::Answer, digit};
            }
            if (!pressesButton)
                return {};
            if (focus == m_form.Ui().checkGroupButton)
                return {Effect::Reveal};
            if (focus == m_form.Ui().resetButton)
                return {Effect::Reset};
            // What is left is one of the answer buttons, which makes the cast valid. Pressing it
            // by key gives its own number as the answer.
            return {Effect::Answer, static_cast<QPushButton *>(focus)->text().toInt()};
        }
        if (focus == m_form.Ui().shrinkButton || focus == m_form.Ui().expandButton) {
            if (!pressesButton)
                return {};
            return {focus == m_form.Ui().shrinkButton ? Effect::Shrink : Effect::Expand};
        }
        if (auto *box = qobject_cast<PictureCheckBox *>(focus)) {
            // Only Return and Enter count as a click here. For any other key no effect is
            // expected, so Check() fails if the box turned over.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return CheckBoxEffect(box, box->Checked());
            return {};
        }
        if (list) {
            if (key == Qt::Key_Space) { // opens the popup
                if (!list->view()->isVisible()) {
                    m_failure = "Space on " + Name(list) + " did not open its popup";
                    return {};
                }
                return ChooseInOpenPopup(list);
            }
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                // The same rule as in ChooseByKeyboard(): a step past either end of the list is no
                // choice.
                const int expected = listBefore + (key == Qt::Key_Down ? 1 : -1);
                if (expected < 0 || expected >= list->count())
                    return {};
                return ListEffect(list, expected);
            }
            // A digit finds the item that starts with it: "2" to "9" in Force Card.
            if (digit >= 2 && list == m_form.Ui().forceCardList && digit != listBefore)
                return ListEffect(list, digit);
        }
        return {};
    }

    // --- The model ---------------------------------------------------------

    void FilterChanged() { m_model.filtersChangedSinceDeal = true; }

    // The title goes back to "Last Group " even when no hand can be dealt.
    void Deal()
    {
        Model &m = m_model;
        m.lastGroup = "Last Group ";
        // Two different cards of one suit cannot have the same value, so no hand passes both
        // filters. A message box is due instead, and the old hand stays with its looked-up and
        // answered marks, which makes the next answer to it a repeat.
        if (m.filters.pairsOnly && m.filters.suitedOnly) {
            ++m.boxes;
            return;
        }
        ++m.deals;
        // Later changes of the filters must not be held against this hand, so they are copied at
        // the deal.
        m.dealtUnder = m.filters;
        m.filtersChangedSinceDeal = false;
        m.lookedUp = false;
        m.answered = false;
    }

    // Works from the hand before the event, passed in by Run(), because the window may already
    // show the next one. Several cases end in Deal(), which has to come after the old hand's marks
    // are read.
    void Apply(const Effect &effect, const PlayingCard &first, const PlayingCard &second)
    {
        Model &m = m_model;
        switch (effect.kind) {
        case Effect::None:
            break;
        case Effect::Answer: {
            const int group = GroupOf(first, second);
            if (effect.value == group) {
                ++m.right;
                m.groupColor = clGreen;
            } else {
                ++m.wrong;
                m.groupColor = clRed;
                m.errors.push_front({Notation(first, second), std::to_string(group), std::to_string(effect.value)});
                // Only as many wrong answers are kept as the table has rows; the oldest one drops
                // out.
                if (m.errors.size() > ErrorRowCount)
                    m.errors.pop_back();
            }
            m.groupText = std::to_string(group);
            m.success = Model::Success::Scored;
            m.tutorVisible = false;
            ++m.recorded;
            // Saved for CheckHistory(), which runs after the Deal() below may have cleared both
            // marks.
            m_answeredLookedUp = m.lookedUp;
            // Read before the next line sets the mark: the first answer to a hand is not a repeat,
            // and a further one to the same hand is.
            m_answeredRepeated = m.answered;
            m.answered = true;
            // A new hand follows right or wrong answers alike, and the group shown stays that of
            // the hand just answered.
            Deal();
            break;
        }
        case Effect::Reveal:
            m.lookedUp = true;
            m.groupText = std::to_string(GroupOf(first, second));
            m.groupColor = clBlack;
            // The title speaks of the hand on the table until the next deal, or an attempt at one,
            // changes it back.
            m.lastGroup = "This Group ";
            break;
        case Effect::Reset:
            // A reset clears the score and the errors but neither deals nor touches the filters,
            // the group shown or the count of recorded answers.
            m.right = m.wrong = 0;
            m.errors.clear();
            m.success = Model::Success::Reset;
            m.groupColor = clBlack;
            break;
        case Effect::DisableZeroSet:
            m.filters.disableZero = effect.value != 0;
            FilterChanged();
            // Switching it on deals at once, even if the hand is not of group 0. Switching it off
            // keeps the hand.
            if (m.filters.disableZero)
                Deal();
            break;
        case Effect::PairsSet:
            m.filters.pairsOnly = effect.value != 0;
            // No deal follows, so the hand on the table may now fail the filter. "Suited Only"
            // works the same way.
            FilterChanged();
            break;
        case Effect::SuitedSet:
            m.filters.suitedOnly = effect.value != 0;
            FilterChanged();
            break;
        case Effect::ForceChoice:
            // The two lists exclude each other, so any choice in one, even of its first item, sets
            // the other back to 0.
            m.filters.cardPacks = 0;
            m.filters.forceCard = effect.value;
            FilterChanged();
            // A hand that already has the card stays: with 7 chosen, a seven and a two are kept
            // and a king and a two are dealt anew.
            if (effect.value > 0 && !HasValue(first, second, effect.value))
                Deal();
            break;
        case Effect::PacksChoice:
            m.filters.forceCard = 0;
            m.filters.cardPacks = effect.value;
            FilterChanged();
            // As for a forced card, only a hand that does not fit the pack is replaced.
            if (effect.value > 0 && !FitsPack(effect.value, first, second))
                Deal();
            break;
        case Effect::Shrink:
            m.compact = true;
            break;
        case Effect::Expand:
            m.compact = false;
            m.expandedOnce = true;
            break;
        }
    }

    // --- The invariants ----------------------------------------------------

    // Whether the event dealt exactly when it had to, and what it dealt.
    std::string CheckDeal(const PlayingCard &first, const PlayingCard &second, long long drawsBefore)
    {
        Model &m = m_model;
        const Trainer &trainer = m_form.Core();
        const PlayingCard a = trainer.FirstCard();
        const PlayingCard b = trainer.SecondCard();
        std::ostringstream out;
        // Drawing cards moves this counter, so a deal is noticed even if it happens to bring the
        // same two cards.
        const bool drew = m_draws.draws != drawsBefore;
        const bool dealt = m.deals != m_dealsSeen;
        // Moved up to the current number on each call, so the next event is compared only with its
        // own deals.
        m_dealsSeen = m.deals;
        // Wrong in both directions: a deal that did not happen and cards drawn when none was due.
        if (dealt != drew) {
            out << (dealt ? "a deal was due but no card was drawn" : "cards were drawn without a deal");
            return out.str();
        }
        // Asked only when nothing was dealt. After a deal the same hand may come again, so no
        // change can be demanded.
        if (!dealt && (a != first || b != second)) {
            out << "the hand changed from " << CardName(first) << " " << CardName(second) << " to " << CardName(a)
                << " " << CardName(b) << " without a deal";
            return out.str();
        }
        // Both are totals since the start. A missing box and an extra one both show up at the
        // event that caused them.
        if (m_boxes.shown != m.boxes) {
            out << m_boxes.shown << " \"no hand can pass\" messages shown, " << m.boxes << " due";
            return out.str();
        }
        return {};
    }

    // Collects every difference instead of stopping at the first, so a report shows the whole
    // extent of the damage. An empty string means that all agrees.
    std::string Check()
    {
        const Model &m = m_model;
        MainWindow &f = m_form;
        const Trainer &t = f.Core();
        std::ostringstream out;
        auto text = [](const QLabel *label) { return label->text().toStdString(); };

        // The score and its labels.
        if (t.State().right != m.right || t.State().wrong != m.wrong)
            out << "score " << t.State().right << "+" << t.State().wrong << ", answers caused give " << m.right << "+"
                << m.wrong << "\n";
        if (text(f.Ui().rightCountLabel) != std::to_string(m.right) || text(f.Ui().wrongCountLabel) != std::to_string(m.wrong))
            out << "count labels read " << text(f.Ui().rightCountLabel) << " and " << text(f.Ui().wrongCountLabel) << ", expected "
                << m.right << " and " << m.wrong << "\n";
        // The total is tested for zero before ExpectedSuccess() divides by it.
        const std::string success = m.success == Model::Success::Start   ? "0%"
                                    : m.success == Model::Success::Reset ? "0 %"
                                    : (m.right + m.wrong == 0)           ? "0 %"
                                                                         : ExpectedSuccess(m.right, m.wrong);
        if (text(f.Ui().successRateLabel) != success)
            out << "success reads \"" << text(f.Ui().successRateLabel) << "\", expected \"" << success << "\"\n";

        // The error table: the newest nine wrong answers, newest first.
        for (int row = 1; row <= ErrorRowCount; ++row) {
            // Rows past the last error must be blank, which catches leftovers after a reset. With
            // two errors, rows 1 and 2 are compared with them and rows 3 and up with empty cells.
            const TextRow expected = row <= int(m.errors.size()) ? m.errors[row - 1] : TextRow{};
            for (int col = 0; col < 3; ++col) {
                const std::string cell = f.Ui().errorTable->Cells(col, row).toStdString();
                if (cell != expected[col])
                    out << "error table row " << row << " column " << col << " reads \"" << cell << "\", expected \""
                        << expected[col] << "\"\n";
            }
        }

        // The group shown and its title.
        for (const QLabel *label : {f.Ui().verdictLabel, f.Ui().compactVerdictLabel}) {
            // Both labels are checked in both modes, so the one not in use must be kept up to date
            // as well.
            if (text(label) != m.groupText || label->palette().color(QPalette::WindowText) != ToQColor(m.groupColor))
                out << Name(label) << " shows \"" << text(label) << "\" in "
                    << label->palette().color(QPalette::WindowText).name().toStdString() << ", expected \""
                    << m.groupText << "\" in " << ToQColor(m.groupColor).name().toStdString() << "\n";
        }
        if (text(f.Ui().lastGroupLabel) != m.lastGroup)
            out << "LastGrpLbl reads \"" << text(f.Ui().lastGroupLabel) << "\", expected \"" << m.lastGroup << "\"\n";
        // isVisibleTo() asks whether the label would show with the window, so the answer does not
        // depend on the state of the window itself.
        if (f.Ui().hintLabel->isVisibleTo(&f) != m.tutorVisible)
            out << "TutorLabel visible: " << f.Ui().hintLabel->isVisibleTo(&f) << ", expected " << m.tutorVisible << "\n";

        // The filters, in the trainer and on the controls.
        const Filters &mf = m.filters;
        // The trainer and the controls are each compared with the model, so a report tells which
        // side went wrong.
        if (t.DiscardsDefaultAnswer() != mf.disableZero || t.PairsOnly() != mf.pairsOnly || t.SuitedOnly() != mf.suitedOnly ||
            int(t.ForcedRankFilter()) != mf.forceCard || int(t.CardPackFilter()) != mf.cardPacks)
            out << "trainer filters " << t.DiscardsDefaultAnswer() << t.PairsOnly() << t.SuitedOnly() << " force "
                << int(t.ForcedRankFilter()) << " packs " << int(t.CardPackFilter()) << ", expected " << mf.disableZero << mf.pairsOnly
                << mf.suitedOnly << " force " << mf.forceCard << " packs " << mf.cardPacks << "\n";
        if (f.Ui().discardZeroCheck->Checked() != mf.disableZero || f.Ui().pairsOnlyCheck->Checked() != mf.pairsOnly ||
            f.Ui().suitedOnlyCheck->Checked() != mf.suitedOnly)
            out << "check boxes show " << f.Ui().discardZeroCheck->Checked() << f.Ui().pairsOnlyCheck->Checked()
                << f.Ui().suitedOnlyCheck->Checked() << ", expected " << mf.disableZero << mf.pairsOnly << mf.suitedOnly
                << "\n";
        if (f.Ui().forceCardList->currentIndex() != mf.forceCard || f.Ui().cardPacksList->currentIndex() != mf.cardPacks)
            out << "lists show " << f.Ui().forceCardList->currentIndex() << " and " << f.Ui().cardPacksList->currentIndex()
                << ", expected " << mf.forceCard << " and " << mf.cardPacks << "\n";
        // Holds whatever the model says, as the two choices exclude each other by rule.
        if ((int(t.ForcedRankFilter()) > 0 && int(t.CardPackFilter()) > 0) ||
            (f.Ui().forceCardList->currentIndex() > 0 && f.Ui().cardPacksList->currentIndex() > 0))
            out << "\"Force Card\" and \"Card Packs\" are both chosen\n";
        // Enabled has to be the opposite of the filter, so equal values are the error.
        if (f.Ui().answerButtons[0]->isEnabled() == mf.disableZero)
            out << "the \"0\" button is " << (f.Ui().answerButtons[0]->isEnabled() ? "enabled" : "disabled")
                << " while \"Discard Group 0\" is " << (mf.disableZero ? "on" : "off") << "\n";

        // The hand on the table and the two cards that show it.
        const PlayingCard a = t.FirstCard();
        const PlayingCard b = t.SecondCard();
        if (!DiffersFrom(a, b))
            out << "the hand holds " << CardName(a) << " twice\n";
        // Tested against the filters of its deal. After "Pairs Only" is switched on, a mixed hand
        // from before may rightly stay on the table.
        if (!Passes(m.dealtUnder, a, b))
            out << "the hand " << CardName(a) << " " << CardName(b) << " does not pass the filters of its deal\n";
        // The trainer judges by its present filters, so the question makes sense only while none
        // was touched since the deal.
        if (!m.filtersChangedSinceDeal && !t.PassesFilters(a, b))
            out << "the trainer says its own hand " << CardName(a) << " " << CardName(b) << " fails its filters\n";
        const std::pair<const CardWidget *, PlayingCard> cards[] = {{f.Ui().firstCard, a}, {f.Ui().secondCard, b}};
        for (int i = 0; i < 2; ++i) {
            const CardWidget *card = cards[i].first;
            const QPoint at(i == 0 ? 50 : 150, 50);
            if (!card || card->pos() != at || !card->isVisibleTo(&f) || card->Value() != cards[i].second.value ||
                card->Suit() != cards[i].second.suit)
                out << "card control " << i + 1 << " does not show " << CardName(cards[i].second) << " at "
                    << at.x() << "," << at.y() << "\n";
        }

        // The mode.
        const QSize client = f.ClientSize();
        // Over a run the size goes from full to compact with the first shrink, and each expansion
        // after that gives the expanded size, not the first one.
        const QSize expectedClient = m.compact       ? MainWindow::CompactClientSize
                                     : m.expandedOnce ? MainWindow::ExpandedClientSize
                                                      : MainWindow::FullClientSize;
        if (client != expectedClient)
            out << "client area " << client.width() << "x" << client.height() << ", expected "
                << expectedClient.width() << "x" << expectedClient.height() << "\n";
        if (f.Ui().expandButton->isVisibleTo(&f) != m.compact || f.Ui().compactCaption->isVisibleTo(&f) != m.compact ||
            f.Ui().compactVerdictLabel->isVisibleTo(&f) != m.compact)
            out << "the compact strip and ExpandBtn do not match the " << (m.compact ? "compact" : "full")
                << " mode\n";

        // Nothing left open, nothing handed to the browser.
        if (QWidget *modal = QApplication::activeModalWidget())
            out << "a modal window is still open: " << Name(modal) << "\n";
        if (QWidget *popup = QApplication::activePopupWidget())
            out << "a popup is still open: " << Name(popup) << "\n";
        // Asks only for a window already made, so that the check does not create one.
        if (const AboutWindow *about = m_forms.secondaryWindows->AboutIfMade(); about && about->isVisible())
            out << "the About window is still open\n";
        if (!m_urls.opened.empty())
            out << "a web address was opened: " << m_urls.opened.front().toString().toStdString() << "\n";
        return out.str();
    }

    // Everything but everyChart keeps its default.
    static Scope AllCharts()
    {
        Scope scope;
        scope.everyChart = true;
        return scope;
    }

    // After an answer, the history's newest row is that answer, as given; the
    // number of rows is the number of answers (counted now and then: a count
    // walks the whole file).
    std::string CheckHistory(const Effect &effect, const PlayingCard &first, const PlayingCard &second, long long n)
    {
        // The classic mix runs without a history, and then there is nothing to compare.
        if (!m_history)
            return {};
        std::ostringstream out;
        if (effect.kind == Effect::Answer) {
            // The rows from the newest millisecond seen on: those of that
            // millisecond, and this answer's. Rows of one millisecond come in
            // the replay's order, not as written, so this answer is any of
            // the newest millisecond's.
            std::vector<AnswerRecord> rows;
            // One millisecond is taken off so that the rows of the last one seen are read again.
            // If two rows carry 5000, reading from after 4999 brings those two and the new answer:
            // three, which is the remembered count plus one.
            const bool read = m_history->ForEachAnswerAfter(
                m_lastRowMs - 1, [&](const AnswerRecord &record) { rows.push_back(record); },
                std::string(BuiltInCharts::HandGroupsId));
            if (!read)
                return "the history could not be read";
            if (rows.size() != m_rowsAtLastMs + 1)
                out << "the answer left " << (long long)rows.size() - (long long)m_rowsAtLastMs
                    << " new rows in the history, not one\n";
            // Without rows there is no newest one to look at; the message above already tells of
            // it.
            if (rows.empty())
                return out.str();
            const std::int64_t newestMs = rows.back().atMs;
            const int group = GroupOf(first, second);
            const bool right = effect.value == group;
            // Every field has to match, the looked-up and repeated marks included, and these are
            // the marks saved before the deal.
            const auto isThisAnswer = [&](const AnswerRecord &row) {
                return row.atMs == newestMs && row.hand.first == first && row.hand.second == second &&
                       row.givenLabel == std::to_string(effect.value) && row.truthLabel == std::to_string(group) &&
                       row.right == right && row.chartId == BuiltInCharts::HandGroupsId &&
                       row.lookedUp == m_answeredLookedUp && row.repeated == m_answeredRepeated;
            };
            if (std::none_of(rows.begin(), rows.end(), isThisAnswer)) {
                const AnswerRecord &newest = rows.back();
                out << "no newest row is the answer: " << CardName(first) << " " << CardName(second) << " answered "
                    << effect.value << " for " << group << (right ? " (right)" : " (wrong)")
                    << (m_answeredLookedUp ? ", looked up" : "") << (m_answeredRepeated ? ", repeated" : "")
                    << "; the last row read holds " << CardName(newest.hand.first) << " "
                    << CardName(newest.hand.second) << " answered " << newest.givenLabel << " for "
                    << newest.truthLabel << (newest.right ? " (right)" : " (wrong)")
                    << (newest.lookedUp ? ", looked up" : "") << (newest.repeated ? ", repeated" : "") << "\n";
            }
            m_lastRowMs = newestMs;
            // Prepares the next call. If the new answer fell into millisecond 5000 with two
            // others, the count is now 3; if it came at 5003, the count is 1 and reading starts
            // there.
            m_rowsAtLastMs = std::size_t(std::count_if(
                rows.begin(), rows.end(), [&](const AnswerRecord &row) { return row.atMs == newestMs; }));
        }
        // The full count also follows each reset, since clearing the score must not remove answers
        // from the file.
        if (n % 1000 == 0 || effect.kind == Effect::Reset) {
            const long long rows = m_history->CountAnswers(AllCharts());
            if (rows != m_model.recorded)
                out << "the history holds " << rows << " answers, " << m_model.recorded << " were given\n";
        }
        // Checked after every event, not just after answers, so a history that stops saving is
        // noticed at once.
        if (m_history->State() != HistoryState::Ok)
            out << "the history is no longer saving: state " << int(m_history->State()) << "\n";
        return out.str();
    }

    // The seed and the event number are enough to run the same stream again. Event 0 stands for
    // the window before any input.
    std::string Report(long long n, const std::string &event, const std::string &broken)
    {
        std::ostringstream out;
        out << "seed " << m_seed << ", event " << n << " (" << event << ") broke:\n" << broken << "events before:\n";
        for (const std::string &earlier : m_recentEvents)
            out << "  " << earlier << "\n";
        return out.str();
    }

    // Kept beside the generator because the reports print it, and the generator cannot give it
    // back.
    const unsigned long long m_seed;
    std::mt19937_64 m_rng;
    ApplicationWindows &m_forms;
    MainWindow &m_form;
    ScriptedRandom &m_draws;
    UrlTrap &m_urls;
    MessageBoxWatcher &m_boxes;
    const bool m_trace;
    std::vector<QPushButton *> m_answerButtons;
    Model m_model;
    // The model's number of deals at the previous CheckDeal(). A difference means that the current
    // event dealt.
    int m_dealsSeen = 0;
    std::string m_event;
    std::string m_failure;
    std::deque<std::string> m_recentEvents;
    long long m_effects[Effect::Expand + 1] = {};
    int m_abouts = 0;
    const Mix m_mix;
    // Null when the run has no history.
    History *const m_history;
    // The time of the newest row checked. Together with the count below it marks where
    // CheckHistory() goes on reading, and the two must change together.
    std::int64_t m_lastRowMs = 0;
    std::size_t m_rowsAtLastMs = 0;
    bool m_answeredLookedUp = false;
    bool m_answeredRepeated = false;
};

// Runs the mix over the real windows; with a history file, the answers go
// into it and every one is checked there.
void Exercise(Mix mix, long long defaultEvents, bool withHistory)
{
    const long long events = EnvNumber("TARVIK_EXERCISE_EVENTS", defaultEvents);
    const auto seed = static_cast<unsigned long long>(EnvNumber("TARVIK_EXERCISE_SEED", kDefaultSeed));
    // Without a setting, progress is printed only for runs longer than the test's default, every
    // 10000 events.
    const long long progressEvery = EnvNumber("TARVIK_EXERCISE_PROGRESS", events > defaultEvents ? 10000 : 0);
    std::printf("exercise: %lld events, seed %llu, %s mix%s\n", events, seed,
                mix == Mix::Answers ? "answer-heavy" : "classic", withHistory ? ", over a history file" : "");
    std::fflush(stdout);

    // The trainer's deals come from their own stream, derived from the seed,
    // and are counted: a deal always draws, so the count tells whether one happened.
    auto draws = ScriptedRandom::ThenSeeded(seed ^ 0x9E3779B97F4A7C15ULL);
    UrlTrap urls;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "Open");
    MessageBoxWatcher boxes;
    // Installed before the windows are made, so a box that appears at start is closed and counted
    // instead of blocking the test.
    qApp->installEventFilter(&boxes);
    // Declared outside the block below, so the windows and the history are gone before the folder
    // with the file is removed.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    // Outlives the windows, so the result is judged only after they are closed and the handlers
    // are taken off.
    std::string broken;
    {
        ApplicationWindows forms =
            CreateWindows(test::RefusingAddress(), std::make_unique<test::ForwardingRandom>(&draws));
        forms.mainWindow->show();
        forms.mainWindow->activateWindow();
        // Keys and focus need an active window, so the stream does not start before there is one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(forms.mainWindow.get()));
        // The model starts with no boxes, so one shown at start would shift every later count.
        ASSERT_EQ(boxes.shown, 0) << "a message box at start: " << boxes.lastText.toStdString();
        if (withHistory) {
            OpenHistory(forms, folder.filePath(QStringLiteral("history.sqlite3")));
            ASSERT_EQ(forms.history->State(), HistoryState::Ok);
        }

        const auto start = std::chrono::steady_clock::now();
        // Lives inside the block with the windows it refers to. The history pointer is null for a
        // run without a file.
        Exerciser exerciser(seed, forms, draws, urls, boxes, mix, withHistory ? forms.history.get() : nullptr);
        broken = exerciser.Run(events, progressEvery);
        std::printf("exercise: %s\n", exerciser.Summary().c_str());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("exercise: %s after %.1f s\n", broken.empty() ? "done, no invariant broken" : "stopped",
                    seconds);
        std::fflush(stdout);
    }

    // The filter and the URL handlers point to locals of this function, so they are taken off
    // before those go out of scope.
    qApp->removeEventFilter(&boxes);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(broken, "");
}

bool MixWanted(const char *name)
{
    const QByteArray wanted = qgetenv("TARVIK_EXERCISE_MIX");
    // With the variable unset both mixes run. A value that names neither mix skips both tests.
    return wanted.isEmpty() || wanted == name;
}

TEST(Exerciser, RandomInputKeepsTheDrillConsistent)
{
    if (!MixWanted("classic"))
        GTEST_SKIP() << "TARVIK_EXERCISE_MIX asks for another mix";
    Exercise(Mix::Classic, kDefaultEvents, false);
}

TEST(Exerciser, AnswerHeavyInputKeepsTheDrillAndItsHistoryConsistent)
{
    if (!MixWanted("answers"))
        GTEST_SKIP() << "TARVIK_EXERCISE_MIX asks for another mix";
    Exercise(Mix::Answers, 5000, true);
}

} // namespace
} // namespace tarvik

#include "test_Exerciser.moc"
