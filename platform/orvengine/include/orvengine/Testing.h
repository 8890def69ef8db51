#pragma once

#include <orv/Value.h>

#include <chrono>
#include <string>
#include <vector>

// Test-only control of the correction engine: make calls fail, slow renders
// down, and record the calls made. Production code never calls these; all
// are thread-safe and Reset returns to normal behaviour.
namespace Orv::testing::engine {

// The next `count` calls of the named operation fail as the engine would
// (false or null, with status 1). Names are the operations' own:
// "Initialize", "InitializeEngine" (fails after the framework was reported
// ready), "Finalize" (throws), "AddTarget", "SetParameters",
// "Render" (any Compute...Image; "Render <target name>", for example
// "Render TemporaryTarget", only those of that target), "CreateMergeAgent",
// "CreateSingleShotAgent", "EnsurePrepared", "ComputeOutputSize".
void FailNext(const std::string& operation, int count = 1);

// The next `count` calls of the named operation (the names of FailNext)
// throw std::runtime_error instead, as an engine that runs out of memory or
// meets a broken file would.
void ThrowNext(const std::string& operation, int count = 1);

// Every render waits this long before it starts, polling its progress for
// cancellation, so tests can cancel or interrupt a running render.
void SetRenderDelay(std::chrono::milliseconds delay);

// While on, every engine operation is recorded as "<operation> <detail>",
// for example "Render DefaultTarget level 2".
void SetCallRecording(bool on);
std::vector<std::string> TakeRecordedCalls();
// While recording, the parameters the target of that name was last made
// with or given (a target made for one render and removed after it, such as
// "ResultImageTarget", among them); empty when it had none.
Orv::Dictionary RecordedParameters(const std::string& targetName);

// While on, renders run the scalar reference kernels instead of the vector
// kernels chosen for the machine (Reset turns it off).
void UseScalarKernels(bool on);

// Renders run on this many threads, the calling one included, as on a
// machine of that many cores; 0 (and Reset) returns to the engine's own
// number. Only while no render runs.
void SetRenderThreads(int threads);

void Reset();

} // namespace Orv::testing::engine
