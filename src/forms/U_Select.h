#pragma once

#include "trainer/Types.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QPushButton;

namespace tarvik {

class TCard;

// The back-design picker: a modal window that lays out one sample card of
// each back design while it is the active window and reports the design of
// the card clicked. A click closes it with OK; so does OK, keeping the design
// chosen before.
class TOKBottomDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOKBottomDlg(QWidget *parent = nullptr);
    ~TOKBottomDlg() override;

    // The design of the sample clicked last; Standard1 until one is clicked.
    TDecks SelectedDesign() const { return FSelectedDesign; }

    // The sample card of a design while the window is active, otherwise null.
    TCard *SampleCard(int design) const;

    // Handlers, public so a caller can run them as the window system would.
    void FormActivate();
    void FormDeactivate();
    void CardClick(TCard *sender);

    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    bool event(QEvent *event) override;

private:
    std::array<QPointer<TCard>, DeckCount> FCards;
    TDecks FSelectedDesign = Standard1;
};

} // namespace tarvik
