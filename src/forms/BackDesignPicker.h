#pragma once

#include "trainer/Types.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QPushButton;

namespace tarvik {

class CardWidget;
class RandomSource;

// The back-design picker: a modal window that lays out one sample card of
// each back design while it is the active window and reports the design of
// the card clicked. A click closes it with OK; so does OK, keeping the design
// chosen before.
class BackDesignPicker : public QDialog {
    Q_OBJECT

public:
    // The source reseeds as the sample cards are made; it must outlive the window.
    explicit BackDesignPicker(RandomSource &random, QWidget *parent = nullptr);
    ~BackDesignPicker() override;

    // The design of the sample clicked last; Standard1 until one is clicked.
    BackDesign SelectedDesign() const { return m_selectedDesign; }

    // The sample card of a design while the window is active, otherwise null.
    CardWidget *SampleCard(int design) const;

    // Handlers, public so a caller can run them as the window system would.
    void layOutSamples();
    void freeSamples();
    void chooseDesign(CardWidget *sender);

    // The dialog's buttons; each objectName is its name in the window's design.
    struct Controls {
        QPushButton *okButton = nullptr;     // OKBtn
        QPushButton *cancelButton = nullptr; // CancelBtn
    };
    const Controls &Ui() const { return m_ui; }

protected:
    bool event(QEvent *event) override;

private:
    Controls m_ui;
    std::array<QPointer<CardWidget>, BackDesignCount> m_cards;
    BackDesign m_selectedDesign = Standard1;
    RandomSource &m_random;
};

} // namespace tarvik
