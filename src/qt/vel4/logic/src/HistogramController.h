#pragma once

#include "IHistogramController.h"

#include <atomic>

namespace vel::plugin::logic {

// Whether the histogram view is shown; relays its update requests only then,
// so the engine renders no histogram nobody looks at. A request that finds
// nobody listening is kept until the engine listens again and asks for it:
// lost, the view would wait for its first histogram for ever.
class HistogramController : public IHistogramController {
public:
    void requestUpdate() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    bool takeUnheardRequest() override;

private:
    // Read by the engine on the threads that ask for renders.
    std::atomic<bool> enabled{false};
    std::atomic<bool> unheard{false};
};

} // namespace vel::plugin::logic
