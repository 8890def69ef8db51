#pragma once

#include <orv/Observer.h>
#include <orv/Value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Orv {

// Start-up and shut-down of the correction engine, and the check of a
// parameter set. The engine is process-wide; every call is thread-safe.
class Engine {
public:
    struct Configuration {
        std::int32_t version = 3;   // the leading member: the layout callers fill in
        Dictionary options;         // feature switches; the engine accepts any
        std::string textureFolder;  // resources of effects that use textures
        std::string shadersFolder;
        std::string gpaFile;
        bool gpuOff = true;         // render on the processor only
    };

    enum InitializationStatus : std::int32_t {
        kInitializationSucceeded = 0,
        kInitializationFailed = 1,
        kInitializationProcessorOnly = 2, // acceleration was asked for but is not available
    };

    // Tells the observer (may be null) first that the framework and then that
    // the engine is ready, before returning success. A failure (1) tells the
    // observer nothing about the engine. Repeated calls are allowed and
    // answer as the first.
    static InitializationStatus Initialize(const Configuration& configuration, IEngineObserver* observer);
    // Ends the engine; true when it was initialised. Throws std::runtime_error
    // only when a test asks for it (testing::FailNext).
    static bool Finalize();
    static bool IsInitialized();

    // True when every parameter the engine knows has a value of the right
    // kind within its range; otherwise false and the first problem in reason.
    static bool ValidateParameters(const IReadableDictionary& parameters, std::string& reason);

    // The parameters without the values that no render reads, which are
    // named by their paths in unread ("TamberParams/TamberContrastt"), at
    // the top and in every group whose keys the engine knows one by one.
    // The elements of lists (filter stacks, local adjustments), which also
    // hold the applications' own entries, are kept whole, and so is a
    // group whose content the engine takes as it is.
    static Dictionary ReadParameters(const IReadableDictionary& parameters, std::vector<std::string>& unread);
};

} // namespace Orv
