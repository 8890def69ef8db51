#pragma once

#include "IHistogramController.h"

namespace vel::plugin::logic {

// Whether the histogram view is shown; relays its update requests only then,
// so the engine renders no histogram nobody looks at.
class HistogramController : public IHistogramController {
public:
    void requestUpdate() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

private:
    bool enabled = false;
};

} // namespace vel::plugin::logic
