#include "trainer/Trainer.h"

#include "trainer/GroupTable.h"
#include "trainer/Random.h"
#include "trainer/WeakHandDealer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tarvik {

namespace {

// Unlike the "0%" of start-up, a reset writes the blank.
const std::string kSuccessAfterReset = "0 %";

bool IsNumberCard(const PlayingCard &card)
{
    return card.value >= 2 && card.value <= 10;
}

bool IsOneOf(const PlayingCard &card, CardValue a, CardValue b)
{
    return card.value == a || card.value == b;
}

} // namespace

Trainer::Trainer(TrainerView *view)
    : m_view(view)
{
}

void Trainer::Changed(Output output)
{
    if (m_view)
        m_view->OutputChanged(output);
}

void Trainer::SetVerdict(std::string text, ColorValue color)
{
    m_verdictText = std::move(text);
    m_verdictColor = color;
    Changed(Output::Verdict);
}

// --- Dealing and filters ---------------------------------------------------

bool Trainer::FitsForcedRank(const PlayingCard &first, const PlayingCard &second) const
{
    const int rank = int(m_forcedRank);
    return m_forcedRank == ForcedRank::None || first.value == rank || second.value == rank;
}

bool Trainer::FitsCardPack(const PlayingCard &first, const PlayingCard &second) const
{
    switch (m_cardPack) {
    case CardPack::AcesAndKings:
        return IsOneOf(first, 1, 13) || IsOneOf(second, 1, 13);
    case CardPack::QueensAndJacks:
        return IsOneOf(first, 11, 12) || IsOneOf(second, 11, 12);
    case CardPack::PictureCards: // the Ace among them
        return !(IsNumberCard(first) && IsNumberCard(second));
    case CardPack::NumberCards:
        return IsNumberCard(first) && IsNumberCard(second);
    case CardPack::None:
        break;
    }
    return true;
}

bool Trainer::PassesFilters(const PlayingCard &first, const PlayingCard &second) const
{
    if (m_discardGroupZero && HandGroup(first, second) == 0)
        return false;
    if (m_suitedOnly && first.suit != second.suit)
        return false;
    if (m_pairsOnly && first.value != second.value)
        return false;
    return FitsForcedRank(first, second) && FitsCardPack(first, second);
}

// Worked out whenever a filter changes, so that a deal knows before it draws
// whether it can ever keep a hand ("Pairs Only" with "Suited Only" cannot).
void Trainer::UpdateFeasibility()
{
    m_anyHandCanPass = false;
    for (int a = 0; a < 52 && !m_anyHandCanPass; ++a) {
        const PlayingCard first{CardValue(a / 4 + 1), CardSuit(a % 4)};
        for (int b = 0; b < 52; ++b) {
            const PlayingCard second{CardValue(b / 4 + 1), CardSuit(b % 4)};
            if (a != b && PassesFilters(first, second)) {
                m_anyHandCanPass = true;
                break;
            }
        }
    }
}

void Trainer::DealHand()
{
    m_lastGroupCaption = "Last Group ";
    Changed(Output::LastGroupCaption);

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
    PlayingCard first;
    PlayingCard second;
    do {
        DealRandom(first);
        DealRandom(second);
    } while (!DiffersFrom(first, second) || !PassesFilters(first, second));

    m_firstCard = first;
    m_secondCard = second;
    m_shownAtMs.reset();
    if (m_view)
        m_view->HandDealt();
}

void Trainer::DealWeakHand()
{
    const WeakHandDealer dealer(m_memory);
    const auto passes = [this](const PlayingCard &first, const PlayingCard &second) {
        return PassesFilters(first, second);
    };
    const std::optional<OrderedHand> hand =
        dealer.Deal(passes, HandKind::Of(m_firstCard, m_secondCard), m_clock->NowMs());
    if (!hand) {
        if (m_view)
            m_view->NoHandCanPass();
        return;
    }
    m_firstCard = hand->first;
    m_secondCard = hand->second;
    m_shownAtMs.reset();
    if (m_view)
        m_view->HandDealt();
}

void Trainer::SetDiscardGroupZero(bool state)
{
    m_discardGroupZero = state;
    UpdateFeasibility();
    m_zeroAnswerAllowed = !state;
    Changed(Output::ZeroAnswerAllowed);
    if (state)
        DealHand();
}

void Trainer::SetPairsOnly(bool state)
{
    m_pairsOnly = state;
    UpdateFeasibility();
}

void Trainer::SetSuitedOnly(bool state)
{
    m_suitedOnly = state;
    UpdateFeasibility();
}

void Trainer::SetForcedRank(ForcedRank rank)
{
    if (int(rank) < 0 || int(rank) >= ForcedRankCount)
        return;
    m_cardPack = CardPack::None;
    m_forcedRank = rank;
    UpdateFeasibility();
    if (rank != ForcedRank::None && !FitsForcedRank(m_firstCard, m_secondCard))
        DealHand();
}

void Trainer::SetCardPack(CardPack pack)
{
    if (int(pack) < 0 || int(pack) >= CardPackCount)
        return;
    m_forcedRank = ForcedRank::None;
    m_cardPack = pack;
    UpdateFeasibility();
    if (pack != CardPack::None && !FitsCardPack(m_firstCard, m_secondCard))
        DealHand();
}

// --- The drill -------------------------------------------------------------

std::string Trainer::SuccessText(int right, int wrong)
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

void Trainer::SubmitAnswer(int answer)
{
    m_hintVisible = false;
    Changed(Output::Hint);

    const int group = HandGroup(m_firstCard, m_secondCard);
    if (answer == group) {
        ++m_right;
        m_verdictColor = clGreen;
        Changed(Output::Verdict);
    } else {
        ++m_wrong;
        m_verdictColor = clRed;
        Changed(Output::Verdict);
        RecordError();
        m_errors[0][2] = std::to_string(answer);
        m_errors[0][1] = std::to_string(group);
        Changed(Output::ErrorRows);
    }

    m_rightCountText = std::to_string(m_right);
    Changed(Output::RightCount);
    m_wrongCountText = std::to_string(m_wrong);
    Changed(Output::WrongCount);
    m_successRateText = SuccessText(m_right, m_wrong);
    Changed(Output::SuccessRate);
    SetVerdict(std::to_string(group), m_verdictColor);
    RecordAnswer(group, answer);

    // Let the window paint the verdict before the cards change. Four rounds,
    // not one: a round that paints can post more work (a relayout, a second
    // paint of what moved), and the verdict must be on screen before the next
    // deal. Input already queued runs here too: an answer scored against this
    // same hand deals a hand of its own, and this call then deals again.
    for (int i = 0; i < 4; ++i) {
        if (m_view)
            m_view->ProcessMessages();
    }

    DealHand();
}

void Trainer::RecordAnswer(int group, int answer)
{
    const std::int64_t now = m_clock->NowMs();
    int answerMs = 0;
    if (m_shownAtMs)
        answerMs = int(std::clamp<std::int64_t>(now - *m_shownAtMs, 0, INT_MAX));
    const KindAnswer row{now, HandKind::Of(m_firstCard, m_secondCard).Id(), answer == group, answerMs};
    m_memory.Record(row);
    if (m_view)
        m_view->AnswerScored(ScoredAnswer{row, m_firstCard, m_secondCard, group, answer});
}

void Trainer::KeypadAnswer(int digit)
{
    if (digit < 0 || digit > 8)
        return;
    if (digit == 0 && m_discardGroupZero)
        return;
    SubmitAnswer(digit);
}

void Trainer::RevealGroup()
{
    SetVerdict(std::to_string(HandGroup(m_firstCard, m_secondCard)), clBlack);
    m_lastGroupCaption = "This Group ";
    Changed(Output::LastGroupCaption);
}

void Trainer::ResetScore()
{
    m_right = 0;
    m_wrong = 0;
    m_rightCountText = std::to_string(m_right);
    Changed(Output::RightCount);
    m_wrongCountText = std::to_string(m_wrong);
    Changed(Output::WrongCount);
    m_successRateText = kSuccessAfterReset;
    Changed(Output::SuccessRate);
    m_verdictColor = clBlack;
    Changed(Output::Verdict);
    m_errors = {};
    Changed(Output::ErrorRows);
}

void Trainer::RecordError()
{
    for (int row = ErrorRowCount - 1; row > 0; --row)
        m_errors[row] = m_errors[row - 1];
    m_errors[0][0] = HandText(m_firstCard, m_secondCard);
    Changed(Output::ErrorRows);
}

} // namespace tarvik
