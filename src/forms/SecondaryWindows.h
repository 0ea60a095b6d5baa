#pragma once

#include <memory>

namespace tarvik {

class AboutWindow;
class BackDesignPicker;
class OddsTableWindow;
class RandomSource;

// The windows besides the main one, each made the first time it is asked
// for: most runs never open them, and making them all at start-up cost
// time and memory before the main window could show. A window is hidden
// when made, lives until this object goes, and closing it only hides it;
// it never ends the program, even while it is open.
class SecondaryWindows {
public:
    // The picker's cards reseed the source; it must outlive the windows.
    explicit SecondaryWindows(RandomSource &random);
    ~SecondaryWindows();

    SecondaryWindows(const SecondaryWindows &) = delete;
    SecondaryWindows &operator=(const SecondaryWindows &) = delete;

    AboutWindow &About();
    OddsTableWindow &OddsTable();
    BackDesignPicker &BackDesigns();

    // The window if it has been made, else null; makes nothing.
    AboutWindow *AboutIfMade() const { return m_about.get(); }
    OddsTableWindow *OddsTableIfMade() const { return m_oddsTable.get(); }
    BackDesignPicker *BackDesignsIfMade() const { return m_backDesigns.get(); }

private:
    std::unique_ptr<BackDesignPicker> m_backDesigns;
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<OddsTableWindow> m_oddsTable;
    RandomSource &m_random;
};

} // namespace tarvik
