#pragma once

#include "trainer/Clock.h"
#include "trainer/MemoryModel.h"
#include "trainer/PlayingCard.h"
#include "trainer/Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tarvik {

// One scored answer, as the trainer saw it.
struct ScoredAnswer {
    KindAnswer row; // what the memory of hand kinds keeps
    PlayingCard first;
    PlayingCard second;
    int group = 0;  // the hand's true group
    int answer = 0; // the group answered
};

// What the trainer tells the window that shows it. Every call comes the moment
// the output has changed, so that the window's controls are up to date before
// ProcessMessages() paints them.
class TrainerView {
public:
    enum class Output {
        Verdict,           // the true group after an answer or a look-up, and its colour
        LastGroupCaption,  // "Last Group " or "This Group " over the verdict
        RightCount,
        WrongCount,
        SuccessRate,
        Hint,              // the how-to hint, shown until the first answer
        ZeroAnswerAllowed, // whether answer 0 can be given
        ErrorRows,
    };

    virtual ~TrainerView() = default;
    virtual void OutputChanged(Output output) = 0;
    // A deal has kept a new hand: place and show both cards.
    virtual void HandDealt() = 0;
    // A deal found that no hand can pass the filters in force; the hand stays.
    virtual void NoHandCanPass() = 0;
    // Handle every pending window message, painting and queued input alike.
    virtual void ProcessMessages() = 0;
    // An answer was scored, before the verdict is painted: the row for the
    // history to keep.
    virtual void AnswerScored(const ScoredAnswer &) {}
};

// How DealHand() picks: every passing hand equally likely, or the kinds the
// player is weakest on first ("Drill weak hands").
enum class DealingMode { Uniform, WeakHands };

// One row of the error table: the hand, its group and the answer given.
using ErrorRow = std::array<std::string, 3>;
inline constexpr int ErrorRowCount = 9;

// "Force Card": deal only hands that hold this rank. The values are the card
// values, so a rank filter compares directly with PlayingCard::value.
enum class ForcedRank : int {
    None = 0, Ace, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King,
};
inline constexpr int ForcedRankCount = 14;

// "Card Packs": deal only hands from one pack of ranks.
enum class CardPack : int {
    None = 0,
    AcesAndKings,   // at least one Ace or King
    QueensAndJacks, // at least one Queen or Jack
    PictureCards,   // at least one Ace, King, Queen or Jack
    NumberCards,    // both cards 2 to 10
};
inline constexpr int CardPackCount = 5;

// The drill without a window: the hand on the table, the filters, the score,
// the error table and every output the window shows.
class Trainer {
public:
    explicit Trainer(TrainerView *view = nullptr);

    void SetView(TrainerView *view) { m_view = view; }

    // Dealing and filters.
    void DealHand();
    bool PassesFilters(const PlayingCard &first, const PlayingCard &second) const;
    // Whether at least one hand of two different cards passes the filters.
    bool AnyHandCanPass() const { return m_anyHandCanPass; }
    void SetDiscardGroupZero(bool state);
    void SetPairsOnly(bool state);
    void SetSuitedOnly(bool state);
    // Choosing one of the two rank filters clears the other.
    void SetForcedRank(ForcedRank rank);
    void SetCardPack(CardPack pack);
    void SetDealingMode(DealingMode mode) { m_dealingMode = mode; }
    DealingMode Dealing() const { return m_dealingMode; }

    // The drill.
    void SubmitAnswer(int answer);
    // A digit typed on the keypad: 0 to 8 answer, except 0 while group 0 is
    // discarded; anything else does nothing.
    void KeypadAnswer(int digit);
    void RevealGroup();
    void ResetScore();
    void RecordError();

    // What the player remembers of each kind. Rebuild it from history at
    // start; every scored answer updates it, whatever the dealing mode.
    MemoryModel &Memory() { return m_memory; }
    const MemoryModel &Memory() const { return m_memory; }
    // Where answers and weak-hand deals read the time. The clock must outlive
    // the trainer; the system clock is the default.
    void SetClock(const Clock &clock) { m_clock = &clock; }
    // The window calls this once the dealt hand is painted: the answer time
    // runs from here. Without it an answer's time is unknown (0).
    void HandShown() { m_shownAtMs = m_clock->NowMs(); }

    const PlayingCard &FirstCard() const { return m_firstCard; }
    const PlayingCard &SecondCard() const { return m_secondCard; }

    bool DiscardsGroupZero() const { return m_discardGroupZero; }
    bool PairsOnly() const { return m_pairsOnly; }
    bool SuitedOnly() const { return m_suitedOnly; }
    ForcedRank ForcedRankFilter() const { return m_forcedRank; }
    CardPack CardPackFilter() const { return m_cardPack; }

    int RightCount() const { return m_right; }
    int WrongCount() const { return m_wrong; }

    // Outputs.
    const std::string &VerdictText() const { return m_verdictText; }
    ColorValue VerdictColor() const { return m_verdictColor; }
    const std::string &LastGroupCaption() const { return m_lastGroupCaption; }
    const std::string &RightCountText() const { return m_rightCountText; }
    const std::string &WrongCountText() const { return m_wrongCountText; }
    const std::string &SuccessRateText() const { return m_successRateText; }
    bool HintVisible() const { return m_hintVisible; }
    bool ZeroAnswerAllowed() const { return m_zeroAnswerAllowed; }
    // Rows 1 to 9 of the error table, index 0 being row 1 (the newest).
    const std::array<ErrorRow, ErrorRowCount> &Errors() const { return m_errors; }

    // The success text for a score: the rounded percentage and " %".
    static std::string SuccessText(int right, int wrong);

private:
    using Output = TrainerView::Output;

    void Changed(Output output);
    void SetVerdict(std::string text, ColorValue color);
    void DealWeakHand();
    void RecordAnswer(int group, int answer);
    void UpdateFeasibility();
    bool FitsForcedRank(const PlayingCard &first, const PlayingCard &second) const;
    bool FitsCardPack(const PlayingCard &first, const PlayingCard &second) const;

    TrainerView *m_view;

    PlayingCard m_firstCard;
    PlayingCard m_secondCard{2, Clubs};

    bool m_discardGroupZero = false;
    bool m_pairsOnly = true;
    bool m_suitedOnly = false;
    ForcedRank m_forcedRank = ForcedRank::None;
    CardPack m_cardPack = CardPack::None;
    bool m_anyHandCanPass = true;
    DealingMode m_dealingMode = DealingMode::Uniform;

    int m_right = 0;
    int m_wrong = 0;

    std::string m_verdictText;
    ColorValue m_verdictColor = clWindowText;
    std::string m_lastGroupCaption = "Last Group";
    std::string m_rightCountText = "0";
    std::string m_wrongCountText = "0";
    std::string m_successRateText = "0%";
    bool m_hintVisible = true;
    bool m_zeroAnswerAllowed = true;
    std::array<ErrorRow, ErrorRowCount> m_errors{};

    MemoryModel m_memory;
    const Clock *m_clock = &SystemClock::Instance();
    std::optional<std::int64_t> m_shownAtMs;
};

} // namespace tarvik
