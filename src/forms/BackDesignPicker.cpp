#include "forms/BackDesignPicker.h"

#include "cards/CardWidget.h"

#include <QEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace tarvik {

namespace {

// The window's design.
constexpr QSize kRestoredClientSize(313, 214);
constexpr QRect kOkButtonGeometry(359, 540, 75, 25);
constexpr QRect kCancelButtonGeometry(439, 540, 75, 25);

// The sample cards' layout.
constexpr int kFirstLeft = 10;
constexpr int kFirstTop = 10;
constexpr int kColumnStep = 80;
constexpr int kRowStep = 100;
constexpr int kRightMargin = 90;

} // namespace

BackDesignPicker::BackDesignPicker(RandomSource &random, QWidget *parent)
    : QDialog(parent)
    , m_random(random)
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

    m_ui.okButton = new QPushButton(QStringLiteral("OK"), this);
    m_ui.okButton->setObjectName(QStringLiteral("OKBtn"));
    m_ui.okButton->setGeometry(kOkButtonGeometry);
    m_ui.okButton->setDefault(true);
    connect(m_ui.okButton, &QPushButton::clicked, this, &QDialog::accept);

    m_ui.cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_ui.cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    m_ui.cancelButton->setGeometry(kCancelButtonGeometry);
    connect(m_ui.cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_ui.okButton, m_ui.cancelButton);

    // Restored, the window sits at the screen's centre; it opens maximized.
    QRect restored(QPoint(0, 0), kRestoredClientSize);
    if (const QScreen *screen = this->screen())
        restored.moveCenter(screen->geometry().center());
    setGeometry(restored);
    setWindowState(Qt::WindowMaximized);
}

BackDesignPicker::~BackDesignPicker() = default;

bool BackDesignPicker::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        layOutSamples();
        break;
    case QEvent::WindowDeactivate:
        freeSamples();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

CardWidget *BackDesignPicker::SampleCard(int design) const
{
    return m_cards.at(std::size_t(design));
}

void BackDesignPicker::layOutSamples()
{
    // Samples of an earlier activation never linger.
    freeSamples();
    int left = kFirstLeft;
    int top = kFirstTop;
    for (int k = 0; k < BackDesignCount; ++k) {
        auto *card = new CardWidget(this, m_random);
        m_cards[std::size_t(k)] = card;
        card->show();
        card->SetShowDeck(true);
        connect(card, &CardWidget::clicked, this, [this, card] { chooseDesign(card); });
        // Two moves, top first, then left: each is a move the card reports
        // on its own, as a card placed one coordinate at a time does.
        card->move(card->x(), top);
        card->move(left, card->y());
        left += kColumnStep;
        if (left > frameGeometry().width() - kRightMargin) {
            left = kFirstLeft;
            top += kRowStep;
        }
        card->SetDeckType(BackDesign(k));
    }
}

void BackDesignPicker::freeSamples()
{
    // The click of a sample may be what deactivates the window, so a card is
    // only hidden now and freed once its own event is over.
    for (QPointer<CardWidget> &card : m_cards) {
        if (card) {
            card->hide();
            card->disconnect(this);
            card->deleteLater();
        }
        card = nullptr;
    }
}

void BackDesignPicker::chooseDesign(CardWidget *sender)
{
    m_selectedDesign = sender->DeckType();
    done(QDialog::Accepted);
}

} // namespace tarvik
