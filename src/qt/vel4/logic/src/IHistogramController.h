#pragma once

#include <boost/signals2/signal.hpp>

namespace vel::plugin::logic {

// Whether a histogram is wanted, and the view's requests for a new one.
class IHistogramController {
public:
    // Raised on the caller's thread by requestUpdate while enabled.
    boost::signals2::signal<void()> updateRequested;

    virtual ~IHistogramController() = default;
    virtual void requestUpdate() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    // Whether a request came while enabled and nobody listened (the engine
    // does not while an image loads); asking clears it.
    virtual bool takeUnheardRequest() = 0;
};

} // namespace vel::plugin::logic
