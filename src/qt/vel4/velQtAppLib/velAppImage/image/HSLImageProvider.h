#pragma once

// The colour gradients behind the hue, saturation and lightness sliders of
// the HSL editor, drawn from SVG templates with the channel's colours.

#include <QHash>
#include <QObject>
#include <QQuickImageProvider>
#include <QString>
#include <unordered_map>

namespace ui::image {

class HSLImageProvider : public QQuickImageProvider {
    Q_GADGET

public:
    enum SliderType { Hue = 0, Saturation = 1, Luminance = 2 };
    Q_ENUM(SliderType)

    HSLImageProvider();

    // The template's own size, whatever size is asked for; a null image
    // for an identifier that names no slider.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QHash<int, QString> templates;
};

// The SVG template of each slider type, with Qt argument markers where the
// colours go.
extern const std::unordered_map<HSLImageProvider::SliderType, QString> kSliderBaseImages;

} // namespace ui::image
