#pragma once

#include <orv/Value.h>

#include <QString>
#include <cstdint>

// Which corrections getCorrections writes.
struct CorrectionsRequest {
    // 0: no local adjustments; 1: those of the active version; 2: both versions.
    std::int32_t localParametersMode = 1;
    // Non-zero: for the preview, with the display-only state of the local adjustments.
    std::int32_t forDisplay = 0;

    // Stored results, presets, last edits, the host and the engine's geometry.
    static CorrectionsRequest result() { return {1, 0}; }
    // Renders and the states the history records.
    static CorrectionsRequest display() { return {2, 1}; }
};

// How the rest of the system asks a correction controller for its state.
class IVelCorrectionController {
public:
    virtual ~IVelCorrectionController() = default;
    // The complete corrections of the current state; the name narrows the
    // dynamic-filter part (empty: all filters).
    virtual Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) = 0;
};
