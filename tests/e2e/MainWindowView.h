#pragma once

#include "DesktopDriver.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>

// The trainer's main window as a person sees it on the screen: where its
// controls are, and what its client area shows.
namespace tarvik::e2e {

// The X class every window of the program carries.
inline const QString ProgramClass = QStringLiteral("Tarvik");

// Places in the main window's client area.
namespace place {
inline constexpr QRect FirstCard{50, 50, 71, 96};
inline constexpr QRect SecondCard{150, 50, 71, 96};
inline constexpr QRect GroupLabel{414, 116, 56, 36};
inline constexpr QRect TutorLabel{472, 320, 217, 73};
inline constexpr QRect ErrorTable{472, 32, 209, 275};
inline constexpr QPoint ShrinkBtn{666, 15};
inline constexpr QPoint ExpandBtn{280, 15};
inline constexpr QPoint ForceCard{344, 342};
// The centre of the answer button for group 0 to 8.
QPoint AnswerButton(int group);
} // namespace place

// Items of the "Force Card" list.
enum class ForcedCard { None = 0, Ace = 1, Nine = 9, Eight = 8, Ten = 10, Jack = 11, Queen = 12, King = 13 };

// The largest difference in any one colour channel.
int ChannelDistance(QRgb a, QRgb b);
// The share of the pixels in area of shot that lie within tolerance of the
// pixel at the same place of reference.
double ShareLike(const QImage &shot, const QImage &reference, const QRect &area, int tolerance = 24);
// The share of the pixels in area of shot within tolerance of colour.
double ShareNear(const QImage &shot, const QRect &area, QColor colour, int tolerance = 40);

class MainWindowView {
public:
    // The main window among the program's visible windows: the one whose
    // client area, under its menu bar, shows the background picture.
    static std::optional<MainWindowView> Find();
    // Waits, bounded, for the main window; throws, with what program said, if
    // it does not come.
    static MainWindowView WaitFor(Program &program);
    // Waits, bounded, for the main window's client area to take size. Gives
    // the window then, or nothing; seen is the last size seen (empty if the
    // window was not seen at all).
    static std::optional<MainWindowView> WaitForClientSize(QSize size, QSize *seen = nullptr);
    // The background picture that fills the client area.
    static const QImage &Background();

    const XWindow &Window() const { return m_window; }
    // The client area on the screen.
    QRect Client() const { return m_client; }
    // What the client area shows now.
    QImage Shot() const;
    // What the client area shows once two looks in a row agree.
    QImage SettledShot() const;

    QPoint OnScreen(QPoint inClient) const { return m_client.topLeft() + inClient; }
    void ClickAt(QPoint inClient) const { Click(OnScreen(inClient)); }
    void PressKeys(const QStringList &keys) const { e2e::PressKeys(m_window, keys); }
    // Chooses an item of the "Force Card" list with the mouse and the keys of
    // its drop-down, the list showing item from before.
    void ChooseForcedCard(ForcedCard from, ForcedCard to) const;

private:
    XWindow m_window;
    QRect m_client;
};

// The colour the core gives the group label for a right and a wrong answer.
inline const QColor RightColour(0, 128, 0);
inline const QColor WrongColour(255, 0, 0);

// Whether the group label shows the given colour (and not the other).
bool GroupLabelShows(const QImage &clientShot, QColor colour);

} // namespace tarvik::e2e
