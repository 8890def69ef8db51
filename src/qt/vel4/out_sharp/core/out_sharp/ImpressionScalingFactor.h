#pragma once

#include <QObject>

class VelCorrectionModel;
class VelCorrectionController;
class VelCorrectionStringModel;

namespace ui::image {
class ZoomUIController;
}
namespace ui::settings {
class SettingsPropertyController;
}

namespace ui::out_sharp {

class PrinterResolutionModel;

// The zoom of the sharpening soft proof: how large the preview shows the
// image so that it looks on screen as the sharpened print will at the
// chosen device, paper, resolution, size and viewing distance. Recomputed
// whenever one of them changes.
class ImpressionScalingFactor : public QObject {
    Q_OBJECT
    Q_PROPERTY(float value READ value NOTIFY valueChanged)

public:
    // Devices as the rows of "OutputRazodivazDevice" number them.
    enum Device { Display = 0, Inkjet = 1, ContinuousTone = 2, Halftone = 3, HybridDevice = 4 };

    ImpressionScalingFactor(const VelCorrectionController& controller, const PrinterResolutionModel& inkjet,
                            const PrinterResolutionModel& continuousTone,
                            const ui::settings::SettingsPropertyController& inks,
                            const ui::image::ZoomUIController& zoom, QObject* parent = nullptr);

    float value() const { return m_value; }
    void calculate();

    // Each is infinite when it cannot give a number.
    float getResolution(int device) const;
    float getNeutralResolution(int device) const;
    float getPaperFactor(int device) const;
    float getViewingDistance(int device) const;

Q_SIGNALS:
    void valueChanged(float factor);

private:
    float printSide(int row) const;

    const VelCorrectionStringModel* device;
    const VelCorrectionStringModel* inkjetDistance;
    const VelCorrectionStringModel* continuousToneDistance;
    const VelCorrectionStringModel* halftoneDistance;
    const VelCorrectionStringModel* hybridDistance;
    const VelCorrectionStringModel* inkjetPaper;
    const VelCorrectionStringModel* halftonePaper;
    const PrinterResolutionModel& inkjetResolution;
    const PrinterResolutionModel& continuousToneResolution;
    const VelCorrectionModel* halftoneResolution;
    const VelCorrectionModel* printSize;
    const ui::settings::SettingsPropertyController& inks;
    const ui::image::ZoomUIController& zoom;
    float m_value = 1.0f;
};

} // namespace ui::out_sharp
