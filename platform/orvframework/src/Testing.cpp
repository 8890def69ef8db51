/*
 * Holds process-wide switches that make loads and saves fail, record calls and set the JPEG strip
 * height. Setters fill one shared State and the query functions read it or use it up, each under
 * its mutex, so they may be called from different threads.
 */
#include "orv/Testing.h"

#include "TestControl.h"

#include <mutex>

namespace Orv::testing {
namespace {

struct State {
    std::mutex mutex;
    int failLoads = 0;
    ImageStatusCode loadCode = kImageStatusOk;
    int failSaves = 0;
    ImageStatusCode saveCode = kImageStatusOk;
    bool recording = false;
    std::vector<std::string> calls;
    std::uint32_t jpegStripRows = 0;
};

// Built on first use, which the language makes thread-safe, so it is ready even for calls made
// during static initialisation.
State& state()
{
    static State instance;
    return instance;
}

// The count refers into the State, so the caller must hold the mutex. A count of 2 yields the code
// twice, then nothing; zero or less yields nothing.
std::optional<ImageStatusCode> Take(int& count, ImageStatusCode code)
{
    if (count <= 0)
        return std::nullopt;
    --count;
    return code;
}

} // namespace

void FailNextLoad(ImageStatusCode code, int count)
{
    std::lock_guard lock(state().mutex);
    // Replaces what was left of an earlier request rather than adding to it.
    state().failLoads = count;
    state().loadCode = code;
}

void FailNextSave(ImageStatusCode code, int count)
{
    std::lock_guard lock(state().mutex);
    state().failSaves = count;
    state().saveCode = code;
}

void SetCallRecording(bool on)
{
    std::lock_guard lock(state().mutex);
    state().recording = on;
}

std::vector<std::string> TakeRecordedCalls()
{
    std::lock_guard lock(state().mutex);
    std::vector<std::string> calls;
    // Swapping empties the shared list in the same locked step, so no call is lost or returned
    // twice.
    calls.swap(state().calls);
    return calls;
}

void RecordCall(const std::string& operation, const std::string& path)
{
    std::lock_guard lock(state().mutex);
    // Calls made while recording is off leave no entry; otherwise "load" and "a.tif" become "load
    // a.tif".
    if (state().recording)
        state().calls.push_back(operation + " " + path);
}

void SetJpegStripRows(std::uint32_t rows)
{
    std::lock_guard lock(state().mutex);
    state().jpegStripRows = rows;
}

void Reset()
{
    std::lock_guard lock(state().mutex);
    state().jpegStripRows = 0;
    // The codes can stay as they are: with a count of 0 they are not handed out.
    state().failLoads = 0;
    state().failSaves = 0;
    state().recording = false;
    state().calls.clear();
}

std::optional<ImageStatusCode> TakeInjectedLoadFailure()
{
    std::lock_guard lock(state().mutex);
    return Take(state().failLoads, state().loadCode);
}

std::optional<ImageStatusCode> TakeInjectedSaveFailure()
{
    std::lock_guard lock(state().mutex);
    return Take(state().failSaves, state().saveCode);
}

std::uint32_t JpegStripRows()
{
    std::lock_guard lock(state().mutex);
    return state().jpegStripRows;
}

} // namespace Orv::testing
