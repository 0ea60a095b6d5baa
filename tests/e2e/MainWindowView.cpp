/*
 * Recognises the main window by comparing screen grabs with the background picture, then works on
 * it in coordinates relative to its client area. Find makes one attempt; the two waiting functions
 * repeat it under WaitUntil and replace their result at each poll. A view keeps the window and
 * client rectangle as they were when found, so after a move or resize a new one has to be
 * obtained. The share functions serve both the search and the check of the group label's colour.
 */
#include "MainWindowView.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace tarvik::e2e {

namespace place {
// Group 0 stands apart; 1 to 8 fill two rows of four. Group 6 gives column 1 and row 1, hence
// {156, 236}.
QPoint AnswerButton(int group)
{
    if (group == 0)
        return {36, 220};
    const int column = (group - 1) % 4;
    const int row = (group - 1) / 4;
    return {100 + 56 * column, 204 + 32 * row};
}
} // namespace place

// Alpha is ignored. Colours (10, 20, 30) and (12, 50, 30) are 30 apart, which fails a tolerance of
// 24 but passes one of 40.
int ChannelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

double ShareLike(const QImage &shot, const QImage &reference, const QRect &area, int tolerance)
{
    const QRect inBoth = area & shot.rect() & reference.rect();
    if (inBoth.isEmpty())
        return 0.0;
    int alike = 0;
    for (int y = inBoth.top(); y <= inBoth.bottom(); ++y)
        for (int x = inBoth.left(); x <= inBoth.right(); ++x)
            alike += ChannelDistance(shot.pixel(x, y), reference.pixel(x, y)) <= tolerance ? 1 : 0;
    // Dividing by the whole area, not by the overlap, makes pixels missing from either image count
    // as unlike: a shot covering half the area scores at most 0.5.
    return static_cast<double>(alike) / (static_cast<double>(area.width()) * area.height());
}

double ShareNear(const QImage &shot, const QRect &area, QColor colour, int tolerance)
{
    const QRect inShot = area & shot.rect();
    if (inShot.isEmpty())
        return 0.0;
    int near = 0;
    for (int y = inShot.top(); y <= inShot.bottom(); ++y)
        for (int x = inShot.left(); x <= inShot.right(); ++x)
            near += ChannelDistance(shot.pixel(x, y), colour.rgb()) <= tolerance ? 1 : 0;
    return static_cast<double>(near) / (static_cast<double>(area.width()) * area.height());
}

const QImage &MainWindowView::Background()
{
    // Loaded at the first call and shared afterwards. If loading throws, the static stays
    // uninitialised and the next call tries again.
    static const QImage picture = [] {
        QImage image(QStringLiteral(TARVIK_BACKGROUND_PICTURE));
        if (image.isNull())
            throw std::runtime_error("cannot read " TARVIK_BACKGROUND_PICTURE);
        return image.convertToFormat(QImage::Format_RGB32);
    }();
    return picture;
}

std::optional<MainWindowView> MainWindowView::Find()
{
    const QImage &background = Background();
    for (const XWindow &window : VisibleWindows(ProgramClass)) {
        const QImage shot = GrabScreen(window.geometry);
        // The menu bar lies above the client area; the client area's first
        // row is the picture's first row.
        const int width = std::min(shot.width(), background.width());
        for (int top = 0; top < std::min(shot.height(), 80); ++top) {
            // The copy moves the candidate row to y = 0, so it is compared with the picture's
            // first row whatever top is.
            const QImage row = shot.copy(0, top, width, 1);
            if (ShareLike(row, background, QRect(0, 0, width, 1)) >= 0.95) {
                MainWindowView view;
                view.m_window = window;
                // Only the top edge moves: with a match at top = 22, the client area starts 22
                // pixels lower and is 22 pixels less high.
                view.m_client = window.geometry.adjusted(0, top, 0, 0);
                return view;
            }
        }
    }
    return std::nullopt;
}

MainWindowView MainWindowView::WaitFor(Program &program)
{
    std::optional<MainWindowView> view;
    if (!WaitUntil([&view] { return (view = Find()).has_value(); }))
        throw std::runtime_error("the main window did not appear; the program said: " +
                                 program.Diagnostics().toStdString());
    return *view;
}

std::optional<MainWindowView> MainWindowView::WaitForClientSize(QSize size, QSize *seen)
{
    std::optional<MainWindowView> view;
    const bool reached = WaitUntil([&view, size] {
        view = Find();
        return view && view->Client().size() == size;
    });
    // On a timeout view still holds the last poll's result, so the caller can report the size that
    // was reached instead.
    if (seen != nullptr)
        *seen = view ? view->Client().size() : QSize();
    return reached ? view : std::nullopt;
}

QImage MainWindowView::Shot() const
{
    return GrabScreen(m_client);
}

void MainWindowView::ChooseForcedCard(ForcedCard from, ForcedCard to) const
{
    Focus(m_window);
    // Counted before the click, because the drop-down is recognised as one more visible window of
    // the same class.
    const qsizetype windowsBefore = VisibleWindows(ProgramClass).size();
    ClickAt(place::ForceCard);
    // Keys typed before the drop-down is up would go to the closed list.
    if (!WaitUntil([windowsBefore] { return VisibleWindows(ProgramClass).size() > windowsBefore; }))
        throw std::runtime_error("the Force Card list does not drop down");
    // The drop-down opens on the item shown and takes the keys; giving the
    // window the focus now would close it.
    const int steps = static_cast<int>(to) - static_cast<int>(from);
    QStringList keys;
    for (int step = 0; step < std::abs(steps); ++step)
        keys << (steps > 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
    keys << QStringLiteral("Return");
    TypeKeys(keys);
    if (!WaitUntil([windowsBefore] { return VisibleWindows(ProgramClass).size() == windowsBefore; }))
        throw std::runtime_error("the Force Card list does not close");
}

QImage MainWindowView::SettledShot() const
{
    QImage previous = Shot();
    QImage settled;
    WaitUntil([&] {
        const QImage now = Shot();
        if (now == previous)
            settled = now;
        previous = now;
        return !settled.isNull();
    });
    // If the picture never settles within the limit, the latest shot is returned rather than an
    // error.
    return settled.isNull() ? previous : settled;
}

bool GroupLabelShows(const QImage &clientShot, QColor colour)
{
    // Both shares are needed, so a label showing a mix of the two colours fails. Of the label's 56
    // x 36 = 2016 pixels, at least 61 must be near colour and at most 10 near the other.
    const QColor other = colour == RightColour ? WrongColour : RightColour;
    // A digit of 24 px bold covers far more than 3% of the label's area.
    return ShareNear(clientShot, place::GroupLabel, colour) > 0.03 &&
           ShareNear(clientShot, place::GroupLabel, other) < 0.005;
}

} // namespace tarvik::e2e
