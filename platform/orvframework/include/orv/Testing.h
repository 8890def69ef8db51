#pragma once

#include "orv/Status.h"

#include <cstdint>
#include <string>
#include <vector>

// Test-only control of the framework: make the next load or save fail, set
// the strips of JPEG saves, and record the calls made. Production code never
// calls these. All of them are thread-safe; Reset returns to normal
// behaviour.
namespace Orv::testing {

// The next LoadInfoImage, LoadFullImage or LoadNondestructiveTiffImage fails
// with this code before touching the file (count calls in a row).
void FailNextLoad(ImageStatusCode code = kImageStatusDecodeError, int count = 1);
// The next SaveAsJPEG, SaveAsTIFF, SaveAsTiffNondestructive or
// SaveDeduceFormat fails with this code without writing anything.
void FailNextSave(ImageStatusCode code = kImageStatusWriteError, int count = 1);

// While on, every load, save, support check and profile dump is recorded as
// "<operation> <path>" (for example "LoadFullImage /tmp/a.tif").
void SetCallRecording(bool on);
// The recorded calls in order; recording them clears the list.
std::vector<std::string> TakeRecordedCalls();
// Records one call while recording is on (the other stand-ins use it too).
void RecordCall(const std::string& operation, const std::string& path);

// JPEG saves with optimised tables are compressed in strips of this many
// rows (rounded down to whole MCU rows, at least one) whatever the image's
// size; 0 leaves the choice to the framework again.
void SetJpegStripRows(std::uint32_t rows);

void Reset();

} // namespace Orv::testing
