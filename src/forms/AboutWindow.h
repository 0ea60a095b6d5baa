#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tarvik {

class PictureView;

// Where the About window goes over the main window: centred on it, from both
// windows' outer rectangles (frames included), each half rounded down on its
// own. Not kept on the screen.
QPoint AboutPosition(const QRect &mainOuter, const QSize &aboutOuter);

// The borderless About picture. Three areas of it open web addresses; a click
// anywhere else closes it. Application-modal while it is open, and the
// window system's transient of the main window it is shown over.
class AboutWindow : public QDialog {
    Q_OBJECT

public:
    // Throws EJpegError when the About picture cannot be decoded.
    explicit AboutWindow(QWidget *parent = nullptr);

    // Places the window centred over mainWindow, by both outer rectangles as
    // the window system reports them now.
    void placeOver(const QWidget &mainWindow);
    // "About": shows it modally, placed over mainWindow at the moment it
    // shows, and returns once it is closed.
    int showOver(const QWidget &mainWindow);

    // Handlers, public so a caller can run them as the window system would.
    void fitToPicture();
    void onPictureClicked();
    void openContributorSite();
    void openHomePage();
    void openMakerHomePage();

    // The picture and its three link areas; each control's objectName is its
    // name in the window's design.
    struct Controls {
        PictureView *picture = nullptr;         // Image1
        PictureView *contributorLink = nullptr; // Image2
        PictureView *homePageLink = nullptr;    // Image3
        PictureView *makerLink = nullptr;       // Image4
    };
    const Controls &Ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Controls m_ui;
    // The main window while shown over it.
    const QWidget *m_over = nullptr;
};

} // namespace tarvik
