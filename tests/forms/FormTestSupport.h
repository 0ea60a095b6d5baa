#pragma once

#include "trainer/PlayingCard.h"
#include "trainer/Random.h"

#include <QApplication>
#include <QMessageBox>
#include <QTcpServer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <random>
#include <vector>

namespace tarvik::test {

// Scripted numbers first, then a fixed-seed stream: tests choose the hands
// they care about and get repeatable ones otherwise.
class ScriptedThenSeededRandom final : public RandomSource {
public:
    explicit ScriptedThenSeededRandom(unsigned seed = 7) : m_engine(seed) {}

    void Reseed() override {}
    int Next(int n) override
    {
        if (!m_script.empty()) {
            const int value = m_script.front();
            m_script.pop_front();
            return value % n;
        }
        return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
    }

    // The four draws that deal this hand (suit draw 0 Hearts, 1 Clubs, 2 Spades, 3 Diamonds).
    void PushHand(const TPlayingCard &first, const TPlayingCard &second)
    {
        for (const TPlayingCard &card : {first, second}) {
            static constexpr int kDrawOfSuit[4] = {2, 3, 1, 0}; // Spades, Diamonds, Clubs, Hearts
            m_script.push_back(kDrawOfSuit[card.Suit]);
            m_script.push_back(card.Value - 1);
        }
    }

    bool ScriptEmpty() const { return m_script.empty(); }

private:
    std::mt19937 m_engine;
    std::deque<int> m_script;
};

inline TPlayingCard Card(int value, TCardSuit suit)
{
    return TPlayingCard{TCardValue(value), suit};
}

// An address on loopback where nothing listens: the version check fails at once.
inline QString RefusingAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Watches for message boxes while a test runs, records their texts and
// closes them, so that no test waits for a person.
class MessageBoxCloser : public QObject {
public:
    MessageBoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box && box->isVisible()) {
                    seen.push_back({box->objectName(), box->windowTitle(), box->text()});
                    box->accept();
                }
            }
        });
        m_timer.start(20);
    }

    struct Seen {
        QString objectName;
        QString title;
        QString text;
    };
    std::vector<Seen> seen;

private:
    QTimer m_timer;
};

} // namespace tarvik::test
