#pragma once

namespace Orv {

// Told when the image framework is ready for use.
class IFrameworkObserver {
public:
    virtual ~IFrameworkObserver() = default;
    virtual void notifyFrameworkInitializationComplete() = 0;
};

// Told when the framework and then the correction engine are ready; the
// engine's initialisation calls both, framework first, on any thread.
class IEngineObserver : public IFrameworkObserver {
public:
    virtual void notifyEngineInitializationComplete() = 0;
};

} // namespace Orv
