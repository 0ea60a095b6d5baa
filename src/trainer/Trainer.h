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

// What the trainer tells the window that shows it. Every call comes the moment
// the output has changed, so that the window's controls are up to date before
// ProcessMessages() paints them.
class TrainerView {
public:
    enum class Output {
        GroupLabel,   // text and colour, shown by GroupLabel and ShrinkLG alike
        LastGrpLbl,
        RightAnswers,
        WrongAnswers,
        SuccessLabel,
        TutorLabel,
        ZeroButton,
        StringGrid1,
    };

    virtual ~TrainerView() = default;
    virtual void OutputChanged(Output output) = 0;
    // A deal has kept a new hand: place and show both cards.
    virtual void HandDealt() = 0;
    // A deal found that no hand can pass the filters in force; the hand stays.
    virtual void NoHandCanPass() = 0;
    // Handle every pending window message, painting and queued input alike.
    virtual void ProcessMessages() = 0;
    // An answer was scored: the row for history to keep.
    virtual void AnswerScored(const AnswerRecord &) {}
};

// How DealHand() picks: every passing hand equally likely, or the kinds the
// player is weakest on first ("Drill weak hands").
enum class DealingMode { Uniform, WeakHands };

// One row of the error table: the hand, its group ("Sol") and the answer ("Err").
using ErrorRow = std::array<std::string, 3>;
inline constexpr int ErrorRows = 9;

// The drill without a window: the hand on the table, the filters, the score,
// the error table and every output, each named after the control showing it.
class TTrainer {
public:
    explicit TTrainer(TrainerView *view = nullptr);

    void SetView(TrainerView *view) { m_view = view; }

    // Dealing and filters.
    void DealHand();
    bool PassesFilters(const TPlayingCard &first, const TPlayingCard &second) const;
    // Whether at least one hand of two different cards passes the filters.
    bool AnyHandCanPass() const { return m_anyHandCanPass; }
    void SetDisableZero(bool state);
    void SetPairsOnly(bool state);
    void SetSuitedOnly(bool state);
    void SetForceCard(int index);
    void SetCardPacks(int index);
    void SetDealingMode(DealingMode mode) { m_dealingMode = mode; }
    DealingMode Dealing() const { return m_dealingMode; }

    // The drill.
    void SubmitAnswer(int answer);
    void KeypadAnswer(int key);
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

    const TPlayingCard &FirstCard() const { return FFirstCard; }
    const TPlayingCard &SecondCard() const { return FSecondCard; }

    bool DisableZero() const { return FDisableZero; }
    bool PairsOnly() const { return FPairsOnly; }
    bool SuitedOnly() const { return FSuitedOnly; }
    int ForceCard() const { return FForceCard; }
    int CardPacks() const { return FCardPacks; }

    int Right() const { return FRight; }
    int Wrong() const { return FWrong; }

    // Outputs.
    const std::string &GroupLabelText() const { return m_groupLabelText; }
    TColor GroupLabelColor() const { return m_groupLabelColor; }
    const std::string &ShrinkLGText() const { return m_groupLabelText; }
    TColor ShrinkLGColor() const { return m_groupLabelColor; }
    const std::string &LastGrpLbl() const { return m_lastGrpLbl; }
    const std::string &RightAnswers() const { return m_rightAnswers; }
    const std::string &WrongAnswers() const { return m_wrongAnswers; }
    const std::string &SuccessLabel() const { return m_successLabel; }
    bool TutorLabelVisible() const { return m_tutorLabelVisible; }
    bool ZeroButtonEnabled() const { return m_zeroButtonEnabled; }
    // Rows 1 to 9 of the error table, index 0 being row 1 (the newest).
    const std::array<ErrorRow, ErrorRows> &StringGrid1() const { return m_errors; }

    // The success text for a score: the rounded percentage and " %".
    static std::string SuccessText(int right, int wrong);

private:
    using Output = TrainerView::Output;

    void Changed(Output output);
    void SetGroupLabel(std::string text, TColor color);
    void UpdateFeasibility();
    bool FitsForceCard(const TPlayingCard &first, const TPlayingCard &second) const;
    bool FitsCardPacks(const TPlayingCard &first, const TPlayingCard &second) const;
    void DealWeakHand();
    void RecordAnswer(bool right);

    TrainerView *m_view;

    TPlayingCard FFirstCard;
    TPlayingCard FSecondCard{2, Clubs};

    bool FDisableZero = false;
    bool FPairsOnly = true;
    bool FSuitedOnly = false;
    int FForceCard = 0;
    int FCardPacks = 0;
    bool m_anyHandCanPass = true;
    DealingMode m_dealingMode = DealingMode::Uniform;

    int FRight = 0;
    int FWrong = 0;

    std::string m_groupLabelText;
    TColor m_groupLabelColor = clWindowText;
    std::string m_lastGrpLbl = "Last Group";
    std::string m_rightAnswers = "0";
    std::string m_wrongAnswers = "0";
    std::string m_successLabel = "0%";
    bool m_tutorLabelVisible = true;
    bool m_zeroButtonEnabled = true;
    std::array<ErrorRow, ErrorRows> m_errors{};

    MemoryModel m_memory;
    const Clock *m_clock = &SystemClock::Instance();
    std::optional<std::int64_t> m_shownAtMs;
};

} // namespace tarvik
