#pragma once

#include <QSettings>

namespace tarvik {

// The few choices Tarvik remembers between runs, kept in the user's settings
// (QSettings: ~/.config/Tarvik/Tarvik.conf on Linux). Every choice is off
// until the user turns it on, so a first run behaves exactly as the trainer
// always has.
class Preferences {
public:
    Preferences();

    // "Drill weak hands": deal the hand kinds the player is weakest on.
    bool DrillWeakHands() const;
    void SetDrillWeakHands(bool on);

    // "Answer with the number row": the main keyboard's digits answer as the
    // keypad's do.
    bool NumberRowAnswers() const;
    void SetNumberRowAnswers(bool on);

private:
    QSettings m_settings;
};

} // namespace tarvik
