/*
 * Holds the loupe's rectangle and its enabled flag; setEnabled merely flips the flag and requests
 * no render, so showing the loupe takes a loadRect call as well.
 */
#pragma once

#include "ISubImageController.h"

namespace vel::plugin::logic {

class SubImageController : public ISubImageController {
public:
    void loadRect(const Orv::Rect& rect, bool halfScale, const std::shared_ptr<Orv::Progress>& progress) override;
    const Orv::Rect& getRect() const override { return rect; }
    void setEnabled(bool isShown) override { enabled = isShown; }
    bool isEnabled() const override { return enabled; }

private:
    Orv::Rect rect;
    bool enabled = false;
};

} // namespace vel::plugin::logic
