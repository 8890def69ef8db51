#pragma once

#include <optional>

// The decisions of a filter run that depend only on flags and codes: the
// verdict of the application, the result code recorded for the action and
// what the start call does with the image afterwards.

// The run's code: 0 nothing happened, 1 applied in brush mode, 2 applied,
// 3 failed in brush mode, 4 failed.
enum RunCode : int { kRunNothing = 0, kRunAppliedBrush = 1, kRunApplied = 2, kRunFailedBrush = 3, kRunFailed = 4 };

// What the start call does with the image file after the descriptor is written.
enum DescriptorStatus : int {
    kNothingToApply = 0,     // cancelled
    kLeftInFile = 1,         // a later step takes the file; no copy
    kCopyBack = 2,           // the file's pixels go into the output buffer
    kNoWriteDescriptor = 3,  // the host gave no descriptor to write
    kLeftInFileDeleteLater = 4,
};

// The application's verdict from the status it sent; the exit code does not decide.
int runCodeFromStatus(bool successful, bool brushMode);
// A status that disagrees with the exit code (worth a warning).
bool statusContradictsExitCode(bool successful, int exitCode);
// Failed runs end as runs without a verdict, that is as cancelled.
int translateFailedRun(int runCode);
// Whether a run that brought no result failed, rather than being left by its
// person: a silent run always failed (nobody could leave it); one with the
// application's window failed when the application ended otherwise than it
// does after Cancel or a close. An attached process's end is unknown: its
// person's.
bool runWithoutResultFailed(bool uiRequested, std::optional<int> exitCode);

struct ResultInputs {
    int runCode = kRunNothing;
    bool smartLayer = false;  // the run options' smart-layer flag
    bool smartObject = false; // the application's use-smart-object option
    int layerMode = 0;        // 0 separate layer, 1 current layer
    bool paletteCall = false;
    bool uiRequested = false;
    bool automationSupported = false;
};

// The 'dRes' value, 5100 to 5111 (5101 is never written).
int resultDescriptorCode(const ResultInputs& in);
// The status of a run whose descriptor was written.
DescriptorStatus statusAfterWrite(const ResultInputs& in);

// What DoStart does for a status.
enum class StartOutcome { Cancel, Detach, CopyBack, Fail, Unknown };
StartOutcome startOutcomeFor(int status, bool automationSupported);
