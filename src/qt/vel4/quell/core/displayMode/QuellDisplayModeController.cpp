/*
 * Keeps two lists of display modes, the base's for color images and a second one for grey images,
 * and shows the one that fits the current image. A chosen mode is written to both, translated for
 * the grey list where it has no such row, so switching between the kinds of image needs no further
 * sync. Both lists can report changes, but the signals of the idle one are blocked.
 */
#include "displayMode/QuellDisplayModeController.h"

namespace ui::quell {

DisplayModeController::DisplayModeController() : common::DisplayModeController(colorModes()), greyModel(greyModes())
{
    // Connected once for good; blocking and unblocking the list's signals decides whether its
    // changes are heard, so no reconnecting is needed when the image kind changes.
    connect(&greyModel, &customQmlTypes::DisplayModeModel::currentIndexChanged, this,
            &DisplayModeController::currentModeChanged);
    // The color list is the one in use.
    greyModel.blockSignals(true);
}

// Rows are identified by the mode they carry, not by position: Luminance (5) stands before
// Chrominance (4). The two masks have texts for turning them on and off and no short name.
QList<DisplayModeController::ModelData> DisplayModeController::colorModes()
{
    return {
        {{}, {}, tr("RGB"), {}, {}, {}, RGB, QStringLiteral("RGB")},
        {{}, {}, tr("Red"), QStringLiteral("0"), {}, {}, R, QStringLiteral("R")},
        {{}, {}, tr("Green"), QStringLiteral("0"), {}, {}, G, QStringLiteral("G")},
        {{}, {}, tr("Blue"), QStringLiteral("0"), {}, {}, B, QStringLiteral("B")},
        {{}, {}, tr("Luminance"), QStringLiteral("1"), {}, {}, Luminance, QStringLiteral("LUM")},
        {{}, {}, tr("Chrominance"), QStringLiteral("1"), {}, {}, Chrominance, QStringLiteral("CHR")},
        {{}, common::toolbarIcon("ColorMode-ContrastNoise.svg"), tr("Contrast Noise"), QStringLiteral("0"),
         tr("Turn off Contrast Noise Mask"), tr("Turn on Contrast Noise Mask"), QuellContrastNoiseMask, {}},
        {{}, common::toolbarIcon("ColorMode-ColorNoise.svg"), tr("Color Noise"), QStringLiteral("0"),
         tr("Turn off Color Noise Mask"), tr("Turn on Color Noise Mask"), QuellColorNoiseMask, {}},
    };
}

// The "Grey" row carries the mode RGB, so code that asks for the plain image needs no separate
// case for grey images.
QList<DisplayModeController::ModelData> DisplayModeController::greyModes()
{
    return {
        {{}, {}, tr("Grey"), {}, {}, {}, RGB, QStringLiteral("G")},
        {{}, {}, tr("Luminance"), QStringLiteral("1"), {}, {}, Luminance, QStringLiteral("LUM")},
        {{}, common::toolbarIcon("ColorMode-ContrastNoise.svg"), tr("Contrast Noise"), QStringLiteral("0"),
         tr("Turn off Contrast Noise Mask"), tr("Turn on Contrast Noise Mask"), QuellContrastNoiseMask, {}},
    };
}

customQmlTypes::DisplayModeModel* DisplayModeController::activeModel()
{
    return m_isGreyImage ? &greyModel : &m_model;
}

customQmlTypes::DisplayModeModel* DisplayModeController::model()
{
    return activeModel();
}

void DisplayModeController::setIsGreyImage(bool grey)
{
    if (grey == m_isGreyImage)
        return;
    // Set before activeModel() is called below, which picks the list by this flag.
    m_isGreyImage = grey;
    m_sortedModel.setSourceModel(activeModel());
    // Only the list in use tells of its changes.
    m_model.blockSignals(grey);
    // For a grey image the color list falls silent and this one speaks; for a color image it is
    // the reverse. The signal follows last, when the sorted view and the blocking already match
    // the new list.
    greyModel.blockSignals(!grey);
    Q_EMIT displayModeModelChanged();
}

// Red, for example, puts the grey list on RGB, its "Grey" row, while Luminance is set there
// unchanged.
void DisplayModeController::setMode(DisplayMode mode)
{
    common::DisplayModeController::setMode(mode);
    // Luminance and the contrast mask carry over to a grey image; anything else is grey there.
    greyModel.setCurrentMode(mode == Luminance || mode == QuellContrastNoiseMask ? mode : RGB);
}

void DisplayModeController::reset()
{
    common::DisplayModeController::reset();
    // Asked after the base's reset, so the grey list returns to "Grey" only if an overlay mode is
    // still the current one.
    if (isOverlayMode(currentMode()))
        greyModel.setCurrentMode(RGB);
}

void DisplayModeController::restore()
{
    // Goes through this class's setMode, not the base's, so that the grey list is set along with
    // the color list.
    setMode(static_cast<DisplayMode>(m_restoreMode));
}

// Sets both lists whichever is in use, so an image of the other kind opened next also starts with
// the plain view.
void DisplayModeController::setDefaultMode()
{
    common::DisplayModeController::setMode(RGB);
    greyModel.setCurrentMode(RGB);
}

} // namespace ui::quell
