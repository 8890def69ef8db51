#pragma once

#include <optional>
#include <utility>

#include "orv/Geometry.h"
#include "orv/Progress.h"

#include <boost/signals2/signal.hpp>
#include <memory>

namespace vel::plugin::logic {

// The loupe: a small rectangle of the image at full or half resolution.
class ISubImageController {
public:
    // A new loupe rectangle to render, at half resolution when the flag is
    // set (GUI thread).
    boost::signals2::signal<void(bool, const std::shared_ptr<Orv::Progress>&)> rectLoadRequested;

    virtual ~ISubImageController() = default;
    // Stores the rectangle (full-resolution pixels) and asks for its render
    // while the loupe is shown; a hidden loupe, or an empty rectangle,
    // completes the progress at once.
    virtual void loadRect(const Orv::Rect& rect, bool halfScale, const std::shared_ptr<Orv::Progress>& progress)
    {
        (void)rect;
        (void)halfScale;
        if (progress)
            progress->Complete();
    }
    // The rectangle of the last load request, in full-resolution pixels.
    virtual const Orv::Rect& getRect() const = 0;
    virtual void setEnabled(bool enabled) { (void)enabled; }
    virtual bool isEnabled() const { return false; }

    // The crops whose renders the last load request set on their way. An
    // engine says so as it hands each to its queue, while it hears
    // rectLoadRequested; every render so handed ends with a result of its
    // crop's image type, with pixels or without (GUI thread).
    enum Crop : unsigned { NoCrop = 0, OutputCrop = 1, InputCrop = 2 };
    void cropOnItsWay(Crop crop)
    {
        cropsOfRequest |= crop;
        cropSetOnItsWay();
    }
    // Each crop set on its way, also one of a request rendered after it was
    // made (one nobody heard, below).
    boost::signals2::signal<void()> cropSetOnItsWay;
    unsigned cropsOnTheirWay() const { return cropsOfRequest; }

    // The resolution flag of the last load request when no engine heard it
    // (none listens while an image loads): the engine that starts listening
    // renders it, since nothing else may ask again (GUI thread).
    std::optional<bool> takeUnheardRequest() { return std::exchange(unheardRequest, std::nullopt); }

protected:
    // For a new request, before anyone hears it.
    void forgetCropsOnTheirWay() { cropsOfRequest = NoCrop; }
    void noteRequest(bool heard, bool halfScale) { unheardRequest = heard ? std::nullopt : std::optional(halfScale); }

private:
    unsigned cropsOfRequest = NoCrop;
    std::optional<bool> unheardRequest;
};

} // namespace vel::plugin::logic
