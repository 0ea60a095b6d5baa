#include "trainer/Trainer.h"

#include "trainer/GroupTable.h"
#include "trainer/Random.h"
#include "trainer/WeakHandDealer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tarvik {

namespace {

constexpr int kForceCardItems = 14; // "None", "Ace", "2" ... "King"
constexpr int kCardPacksItems = 5;  // "None" and the four packs
// Unlike the "0%" of start-up, a reset writes the blank.
const std::string kSuccessAfterReset = "0 %";

bool IsNumberCard(const TPlayingCard &card)
{
    return card.Value >= 2 && card.Value <= 10;
}

bool IsOneOf(const TPlayingCard &card, TCardValue a, TCardValue b)
{
    return card.Value == a || card.Value == b;
}

} // namespace

TTrainer::TTrainer(TrainerView *view)
    : m_view(view)
{
}

void TTrainer::Changed(Output output)
{
    if (m_view)
        m_view->OutputChanged(output);
}

void TTrainer::SetGroupLabel(std::string text, TColor color)
{
    m_groupLabelText = std::move(text);
    m_groupLabelColor = color;
    Changed(Output::GroupLabel);
}

// --- Dealing and filters ---------------------------------------------------

bool TTrainer::FitsForceCard(const TPlayingCard &first, const TPlayingCard &second) const
{
    return FForceCard <= 0 || first.Value == FForceCard || second.Value == FForceCard;
}

bool TTrainer::FitsCardPacks(const TPlayingCard &first, const TPlayingCard &second) const
{
    switch (FCardPacks) {
    case 1: // Aces and Kings
        return IsOneOf(first, 1, 13) || IsOneOf(second, 1, 13);
    case 2: // Queens and Jacks
        return IsOneOf(first, 11, 12) || IsOneOf(second, 11, 12);
    case 3: // Picture Cards, the Ace among them
        return !(IsNumberCard(first) && IsNumberCard(second));
    case 4: // Number Cards
        return IsNumberCard(first) && IsNumberCard(second);
    default:
        return true;
    }
}

bool TTrainer::PassesFilters(const TPlayingCard &first, const TPlayingCard &second) const
{
    if (FDisableZero && HandGroup(first, second) == 0)
        return false;
    if (FSuitedOnly && first.Suit != second.Suit)
        return false;
    if (FPairsOnly && first.Value != second.Value)
        return false;
    return FitsForceCard(first, second) && FitsCardPacks(first, second);
}

// Worked out whenever a filter changes, so that a deal knows before it draws
// whether it can ever keep a hand ("Pairs Only" with "Suited Only" cannot).
void TTrainer::UpdateFeasibility()
{
    m_anyHandCanPass = false;
    for (int a = 0; a < 52 && !m_anyHandCanPass; ++a) {
        const TPlayingCard first{TCardValue(a / 4 + 1), TCardSuit(a % 4)};
        for (int b = 0; b < 52; ++b) {
            const TPlayingCard second{TCardValue(b / 4 + 1), TCardSuit(b % 4)};
            if (a != b && PassesFilters(first, second)) {
                m_anyHandCanPass = true;
                break;
            }
        }
    }
}

void TTrainer::DealHand()
{
    m_lastGrpLbl = "Last Group ";
    Changed(Output::LastGrpLbl);

    if (!m_anyHandCanPass) {
        if (m_view)
            m_view->NoHandCanPass();
        return;
    }

    if (m_dealingMode == DealingMode::WeakHands) {
        DealWeakHand();
        return;
    }

    // The first draw that passes is kept, so every passing ordered hand is
    // equally likely.
    TPlayingCard first;
    TPlayingCard second;
    do {
        DealRandom(first);
        DealRandom(second);
    } while (!DiffersFrom(first, second) || !PassesFilters(first, second));

    FFirstCard = first;
    FSecondCard = second;
    m_shownAtMs.reset();
    if (m_view)
        m_view->HandDealt();
}

void TTrainer::DealWeakHand()
{
    const WeakHandDealer dealer(m_memory);
    const auto passes = [this](const TPlayingCard &first, const TPlayingCard &second) {
        return PassesFilters(first, second);
    };
    const std::optional<OrderedHand> hand =
        dealer.Deal(passes, HandKind::Of(FFirstCard, FSecondCard), m_clock->NowMs());
    if (!hand) {
        if (m_view)
            m_view->NoHandCanPass();
        return;
    }
    FFirstCard = hand->first;
    FSecondCard = hand->second;
    m_shownAtMs.reset();
    if (m_view)
        m_view->HandDealt();
}

void TTrainer::SetDisableZero(bool state)
{
    FDisableZero = state;
    UpdateFeasibility();
    m_zeroButtonEnabled = !state;
    Changed(Output::ZeroButton);
    if (state)
        DealHand();
}

void TTrainer::SetPairsOnly(bool state)
{
    FPairsOnly = state;
    UpdateFeasibility();
}

void TTrainer::SetSuitedOnly(bool state)
{
    FSuitedOnly = state;
    UpdateFeasibility();
}

void TTrainer::SetForceCard(int index)
{
    if (index < 0 || index >= kForceCardItems)
        return;
    FCardPacks = 0;
    FForceCard = index;
    UpdateFeasibility();
    if (index > 0 && !FitsForceCard(FFirstCard, FSecondCard))
        DealHand();
}

void TTrainer::SetCardPacks(int index)
{
    if (index < 0 || index >= kCardPacksItems)
        return;
    FForceCard = 0;
    FCardPacks = index;
    UpdateFeasibility();
    if (index > 0 && !FitsCardPacks(FFirstCard, FSecondCard))
        DealHand();
}

// --- The drill -------------------------------------------------------------

std::string TTrainer::SuccessText(int right, int wrong)
{
    const double total = double(right) + double(wrong);
    const double percent = total > 0 ? 100.0 * right / total : 0.0;
    // Round to nearest, an exact half to the even neighbour (12.5 -> 12, 37.5 -> 38).
    const double whole = std::floor(percent);
    const double fraction = percent - whole;
    long long rounded = static_cast<long long>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0))
        ++rounded;
    std::string text = std::to_string(rounded);
    text.append(" %");
    return text;
}

void TTrainer::SubmitAnswer(int answer)
{
    m_tutorLabelVisible = false;
    Changed(Output::TutorLabel);

    const int group = HandGroup(FFirstCard, FSecondCard);
    if (answer == group) {
        ++FRight;
        m_groupLabelColor = clGreen;
        Changed(Output::GroupLabel);
    } else {
        ++FWrong;
        m_groupLabelColor = clRed;
        Changed(Output::GroupLabel);
        RecordError();
        m_errors[0][2] = std::to_string(answer);
        m_errors[0][1] = std::to_string(group);
        Changed(Output::StringGrid1);
    }

    m_rightAnswers = std::to_string(FRight);
    Changed(Output::RightAnswers);
    m_wrongAnswers = std::to_string(FWrong);
    Changed(Output::WrongAnswers);
    m_successLabel = SuccessText(FRight, FWrong);
    Changed(Output::SuccessLabel);
    SetGroupLabel(std::to_string(group), m_groupLabelColor);
    RecordAnswer(answer == group);

    // Let the window paint the verdict before the cards change. Input already
    // queued runs here too: an answer scored against this same hand deals a
    // hand of its own, and this call then deals again.
    for (int i = 0; i < 4; ++i) {
        if (m_view)
            m_view->ProcessMessages();
    }

    DealHand();
}

void TTrainer::RecordAnswer(bool right)
{
    const std::int64_t now = m_clock->NowMs();
    int answerMs = 0;
    if (m_shownAtMs)
        answerMs = int(std::clamp<std::int64_t>(now - *m_shownAtMs, 0, INT_MAX));
    const AnswerRecord row{now, HandKind::Of(FFirstCard, FSecondCard).Id(), right, answerMs};
    m_memory.Record(row);
    if (m_view)
        m_view->AnswerScored(row);
}

void TTrainer::KeypadAnswer(int key)
{
    constexpr int kNumpad0 = 96;
    constexpr int kNumpad8 = 104;
    if (key < kNumpad0 || key > kNumpad8)
        return;
    const int digit = key - kNumpad0;
    if (digit == 0 && FDisableZero)
        return;
    SubmitAnswer(digit);
}

void TTrainer::RevealGroup()
{
    SetGroupLabel(std::to_string(HandGroup(FFirstCard, FSecondCard)), clBlack);
    m_lastGrpLbl = "This Group ";
    Changed(Output::LastGrpLbl);
}

void TTrainer::ResetScore()
{
    FRight = 0;
    FWrong = 0;
    m_rightAnswers = std::to_string(FRight);
    Changed(Output::RightAnswers);
    m_wrongAnswers = std::to_string(FWrong);
    Changed(Output::WrongAnswers);
    m_successLabel = kSuccessAfterReset;
    Changed(Output::SuccessLabel);
    m_groupLabelColor = clBlack;
    Changed(Output::GroupLabel);
    m_errors = {};
    Changed(Output::StringGrid1);
}

void TTrainer::RecordError()
{
    for (int row = ErrorRows - 1; row > 0; --row)
        m_errors[row] = m_errors[row - 1];
    m_errors[0][0] = HandText(FFirstCard, FSecondCard);
    Changed(Output::StringGrid1);
}

} // namespace tarvik
