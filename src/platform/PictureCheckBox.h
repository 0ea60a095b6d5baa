#pragma once

#include <QString>
#include <QWidget>

namespace tarvik {

// A check box drawn as a sunken white square with a red cross while it is on.
//
// A left-button press turns the state over at once; clicked() follows on the
// release over the box, so a handler that reads Checked() sees the new state.
// A press released away from the box turns the state back and sends no click:
// what the box shows then always matches what its owner was told. Return or
// keypad Enter sends clicked() without turning the state over; there is no
// other keyboard toggle. Setting Checked from the program sends nothing.
//
// To a screen reader it is a check box named by its caption, with its checked
// state and a press action that clicks it (PictureCheckBoxAccessible).
class PictureCheckBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool PlayMusic READ PlayMusic WRITE SetPlayMusic)

public:
    static constexpr int BoxSize = 16;
    static constexpr int BoxLeft = 2;
    static constexpr int CaptionLeft = 22;

    explicit PictureCheckBox(QWidget *parent);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);

    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);

    // What a completed left click does: turns the state over, then clicked().
    void Click();

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    // Draws no background, so whatever lies behind shows around the box.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    // Kept for the owner's sake; this box never makes a sound.
    bool PlayMusic() const { return m_playMusic; }
    void SetPlayMusic(bool playMusic) { m_playMusic = playMusic; }

    bool MouseOver() const { return m_mouseOver; }
    QRect BoxRect() const;
    QRect CaptionRect() const;

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Toggle();
    void AnnounceCheckedChange();
    void UpdateCursor();

    QString m_caption;
    bool m_checked = false;
    bool m_transparent = false;
    bool m_playMusic = false;
    bool m_mouseOver = false;
    bool m_pressed = false;
};

} // namespace tarvik
