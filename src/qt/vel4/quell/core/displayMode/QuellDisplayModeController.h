#pragma once

#include "displayMode/DisplayModeController.h"

namespace ui::quell {

// The noise-reduction application's modes: the image, one channel, luminance
// or chrominance, and the two noise masks; a grey image has a list of its own
// (grey, luminance, contrast noise), which follows the color list silently.
class DisplayModeController : public common::DisplayModeController {
    Q_OBJECT
    Q_PROPERTY(bool isGreyImage READ isGreyImage WRITE setIsGreyImage)

public:
    enum DisplayMode {
        RGB = 0,
        R = 1,
        G = 2,
        B = 3,
        Chrominance = 4,
        Luminance = 5,
        QuellContrastNoiseMask = 6,
        QuellColorNoiseMask = 7
    };
    Q_ENUM(DisplayMode)

    DisplayModeController();

    customQmlTypes::DisplayModeModel* activeModel() override;
    customQmlTypes::DisplayModeModel* model() override;

    bool isGreyImage() const { return m_isGreyImage; }
    void setIsGreyImage(bool grey);

    Q_INVOKABLE void setMode(ui::quell::DisplayModeController::DisplayMode mode);
    Q_INVOKABLE void reset();
    Q_INVOKABLE void restore();
    void setDefaultMode();

private:
    static QList<ModelData> colorModes();
    static QList<ModelData> greyModes();

    customQmlTypes::DisplayModeModel greyModel;
    bool m_isGreyImage = false;
};

} // namespace ui::quell
