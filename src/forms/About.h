#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tarvik {

class TImage;

// Where the About window goes over the main window: centred on it, from both
// windows' outer rectangles (frames included), each half rounded down on its
// own. Not kept on the screen.
QPoint AboutPosition(const QRect &mainOuter, const QSize &aboutOuter);

// The borderless About picture. Three areas of it open web addresses; a click
// anywhere else closes it. Application-modal while it is open.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    // Throws EJpegError when the About picture cannot be decoded.
    explicit TAboutForm(QWidget *parent = nullptr);

    // Places the window centred over mainWindow.
    void PlaceOver(const QWidget &mainWindow);
    // "About": places it, then shows it modally and returns once it is closed.
    int ShowOver(const QWidget &mainWindow);

    // Handlers, public so a caller can run them as the window system would.
    void FormCreate();
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();

    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TImage *Image4 = nullptr;
};

} // namespace tarvik
