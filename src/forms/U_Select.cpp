#include "forms/U_Select.h"

#include "cards/UCardComponentV2.h"

#include <QEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace tarvik {

namespace {

// The window's design.
constexpr QSize kRestoredClientSize(313, 214);
constexpr QRect kOKBtnGeometry(359, 540, 75, 25);
constexpr QRect kCancelBtnGeometry(439, 540, 75, 25);

// The sample cards' layout.
constexpr int kFirstLeft = 10;
constexpr int kFirstTop = 10;
constexpr int kColumnStep = 80;
constexpr int kRowStep = 100;
constexpr int kRightMargin = 90;

} // namespace

TOKBottomDlg::TOKBottomDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OKBottomDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    // A single, fixed border: minimise and maximise, no size grip.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    QPalette face = palette();
    face.setColor(QPalette::Window, QColor(RedOf(clBtnFace), GreenOf(clBtnFace), BlueOf(clBtnFace)));
    setPalette(face);
    setAutoFillBackground(true);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(kOKBtnGeometry);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(kCancelBtnGeometry);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(OKBtn, CancelBtn);

    // Restored, the window sits at the screen's centre; it opens maximized.
    QRect restored(QPoint(0, 0), kRestoredClientSize);
    if (const QScreen *screen = this->screen())
        restored.moveCenter(screen->geometry().center());
    setGeometry(restored);
    setWindowState(Qt::WindowMaximized);
}

TOKBottomDlg::~TOKBottomDlg() = default;

bool TOKBottomDlg::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        FormActivate();
        break;
    case QEvent::WindowDeactivate:
        FormDeactivate();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

TCard *TOKBottomDlg::SampleCard(int design) const
{
    return FCards.at(std::size_t(design));
}

void TOKBottomDlg::FormActivate()
{
    // Samples of an earlier activation never linger.
    FormDeactivate();
    int left = kFirstLeft;
    int top = kFirstTop;
    for (int k = 0; k < DeckCount; ++k) {
        auto *card = new TCard(this);
        FCards[std::size_t(k)] = card;
        card->show();
        card->SetShowDeck(true);
        connect(card, &TCard::clicked, this, [this, card] { CardClick(card); });
        card->move(card->x(), top);
        card->move(left, card->y());
        left += kColumnStep;
        if (left > frameGeometry().width() - kRightMargin) {
            left = kFirstLeft;
            top += kRowStep;
        }
        card->SetDeckType(TDecks(k));
    }
}

void TOKBottomDlg::FormDeactivate()
{
    // The click of a sample may be what deactivates the window, so a card is
    // only hidden now and freed once its own event is over.
    for (QPointer<TCard> &card : FCards) {
        if (card) {
            card->hide();
            card->disconnect(this);
            card->deleteLater();
        }
        card = nullptr;
    }
}

void TOKBottomDlg::CardClick(TCard *sender)
{
    FSelectedDesign = sender->DeckType();
    done(QDialog::Accepted);
}

} // namespace tarvik
