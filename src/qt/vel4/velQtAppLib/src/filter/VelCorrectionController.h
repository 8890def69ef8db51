#pragma once

// What the edit history and the host application control need of the
// per-filter correction controller: only the calls they make. The correction
// controller derives from these when it comes; until then tests and callers
// supply their own.

#include <orv/Progress.h>
#include <orv/Value.h>

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <string>

// Which corrections getCorrections writes.
struct CorrectionsRequest {
    // 0: no local adjustments; 1: those of the active version; 2: both versions.
    std::int32_t localParametersMode = 1;
    // Non-zero: for the preview, with the display-only state of the local adjustments.
    std::int32_t forDisplay = 0;
};

class IVelCorrectionController {
public:
    virtual ~IVelCorrectionController() = default;
    // The complete corrections of the current state; the name narrows the
    // dynamic-filter part (empty: all filters).
    virtual Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) = 0;
};

class VelCorrectionController : public IVelCorrectionController {
public:
    virtual void getCurrentCorrections(Orv::Dictionary& corrections, const std::string& name) = 0;
    // The current corrections as engine parameters, with or without the local ones.
    virtual Orv::Dictionary getEngineParameters(bool withLocalParameters) = 0;
    // What the host calls the applied result.
    virtual QString getAppliedFilterName() const = 0;

    virtual Orv::Dictionary convertToEngineParameters(Orv::Dictionary corrections) = 0;
    // Reads the corrections into the parameter models; with updateEngine the
    // engine renders them, otherwise the progress (if any) is completed.
    virtual void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                                  bool updateEngine) = 0;
    // A field of one parameter row of a correction model, null for an unknown model.
    virtual QVariant getParameterFieldById(const QString& modelName, unsigned row, int role) = 0;
};
