#pragma once

#include <boost/signals2/signal.hpp>

namespace vel::plugin::logic {

// The histogram view: whether it shows, and its requests for new data.
class IHistogramController {
public:
    // Raised on the GUI thread when the view wants the histogram again.
    boost::signals2::signal<void()> updateRequested;

    virtual ~IHistogramController() = default;
    virtual bool isEnabled() const = 0;
};

} // namespace vel::plugin::logic
