#include "ResultRules.h"

#include <hostutils/ApplicationEnd.h>

int runCodeFromStatus(bool successful, bool brushMode)
{
    if (successful)
        return brushMode ? kRunAppliedBrush : kRunApplied;
    return brushMode ? kRunFailedBrush : kRunFailed;
}

bool statusContradictsExitCode(bool successful, int exitCode)
{
    return successful == (exitCode != 0);
}

int translateFailedRun(int runCode)
{
    return runCode == kRunFailedBrush || runCode == kRunFailed ? kRunNothing : runCode;
}

bool runWithoutResultFailed(bool uiRequested, std::optional<int> exitCode)
{
    return !uiRequested || (exitCode && !vel::photoshop::endedByItsPerson(*exitCode));
}

int resultDescriptorCode(const ResultInputs& in)
{
    int code = in.smartLayer || in.smartObject ? 5104 : 5100;
    if (in.paletteCall || in.uiRequested) {
        if (in.runCode == kRunAppliedBrush) {
            code = in.paletteCall ? 5105 : 5102;
        } else if (in.runCode == kRunApplied && !in.smartLayer) {
            // [current layer][smart object][palette call]
            static constexpr int kApplied[2][2][2] = {{{5103, 5106}, {5109, 5110}}, {{5100, 5107}, {5108, 5111}}};
            code = kApplied[in.layerMode == 1][in.smartObject][in.paletteCall];
        }
    }
    // A silent replay always asks for the clean-up of its result.
    if (!in.paletteCall && !in.uiRequested)
        code = 5106;
    return code;
}

DescriptorStatus statusAfterWrite(const ResultInputs& in)
{
    if (!in.smartLayer && in.smartObject)
        return kLeftInFileDeleteLater;
    if (in.automationSupported && !in.paletteCall && !in.smartLayer && in.uiRequested)
        return kLeftInFile;
    return kCopyBack;
}

StartOutcome startOutcomeFor(int status, bool automationSupported)
{
    switch (status) {
    case kNothingToApply:
        return StartOutcome::Cancel;
    case kLeftInFile:
    case kLeftInFileDeleteLater:
        return StartOutcome::Detach;
    case kCopyBack:
        return StartOutcome::CopyBack;
    case kNoWriteDescriptor:
        return automationSupported ? StartOutcome::Fail : StartOutcome::CopyBack;
    default:
        return StartOutcome::Unknown;
    }
}
