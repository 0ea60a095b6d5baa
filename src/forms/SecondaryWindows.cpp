/*
 * Makes each secondary window on the first call that asks for it and hands back that same window
 * afterwards, all through one template.
 */
#include "forms/SecondaryWindows.h"

#include "forms/AboutWindow.h"
#include "forms/BackDesignPicker.h"
#include "forms/OddsTableWindow.h"

namespace tarvik {

namespace {

// The arguments are references and are used only while the pointer is still null; later calls
// ignore them.
template <typename Window, typename... Arguments>
Window &MadeOnce(std::unique_ptr<Window> &window, Arguments &...arguments)
{
    if (!window) {
        window = std::make_unique<Window>(arguments...);
        // Only the main window's closing ends the program.
        window->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return *window;
}

} // namespace

SecondaryWindows::SecondaryWindows(RandomSource &random)
    : m_random(random)
{
}

// Defaulted here, where the window types are complete, because unique_ptr needs that to delete
// them.
SecondaryWindows::~SecondaryWindows() = default;

AboutWindow &SecondaryWindows::About()
{
    return MadeOnce(m_about);
}

OddsTableWindow &SecondaryWindows::OddsTable()
{
    return MadeOnce(m_oddsTable);
}

BackDesignPicker &SecondaryWindows::BackDesigns()
{
    return MadeOnce(m_backDesigns, m_random);
}

} // namespace tarvik
