#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QEvent;

namespace tarvik {

// Pictures come at two scales: 1x, and 2x for screens of twice the density,
// stored beside the 1x file as NAME@2x.EXT with twice the pixels.

// The scale that suits a device pixel ratio: 2 from 1.5 up, else 1.
int PictureScaleFor(qreal devicePixelRatio);

// The file of a picture at a scale: "DIR/NAME.EXT" at 1, "DIR/NAME@2x.EXT"
// at 2.
QString ScaledPicturePath(const QString &path, int scale);

// Whether a widget that receives this event may now be on a screen of
// another device pixel ratio: its window moved to another screen, or the
// screen's ratio changed.
bool MayChangeDevicePixelRatio(const QEvent &event);

// The picture for a device pixel ratio.
using PictureSource = std::function<QImage(qreal devicePixelRatio)>;

// A picture drawn for one device pixel ratio at a time: only the picture of
// the ratio in use is kept, and the source is asked again when the ratio
// changes.
class ScaledPicture {
public:
    bool HasSource() const { return bool(m_source); }
    // Forgets the picture; the next Refresh asks the new source.
    void SetSource(PictureSource source);
    // Whether Refresh would ask the source: there is one, and the ratio
    // differs from the one it last answered for.
    bool IsStale(qreal devicePixelRatio) const;
    // Asks the source if the picture is stale; true when it did.
    bool Refresh(qreal devicePixelRatio);
    const QImage &Picture() const { return m_picture; }

private:
    PictureSource m_source;
    QImage m_picture;
    qreal m_ratio = 0; // none yet
};

} // namespace tarvik
