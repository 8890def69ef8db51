/*
 * Turns one set of render options into a series of frames that differ in exposure, noise and, if
 * asked, camera and object position. It first derives and validates the options of every frame,
 * then builds a single scene and renders the frames from it in order. All variation comes from
 * base.seed and the frame index, so the same arguments give the same series.
 */
#include "samplegen/Bracket.h"

#include "Hash.h"
#include "RenderFrame.h"

#include <cmath>
#include <stdexcept>

namespace samplegen {

std::vector<BracketFrame> renderBracket(const RenderOptions& base, std::span<const double> evs,
                                        const BracketMotion& motion)
{
    if (evs.empty())
        throw std::invalid_argument("a bracket needs at least one EV offset");
    if (motion.maxShift < 0 || motion.maxShift > 1000)
        throw std::invalid_argument("bracket shift must be between 0 and 1000 pixels");
    // The cast keeps the comparison signed, so that -1 passes as "none".
    if (motion.turnedFrame < -1 || motion.turnedFrame >= static_cast<int>(evs.size()))
        throw std::invalid_argument("the turned frame must be one of the series");
    if (!std::isfinite(motion.objectStepX) || !std::isfinite(motion.objectStepY))
        throw std::invalid_argument("the object's step must be finite");
    std::size_t reference = 0;
    // The strict comparison lets the first of equals win: offsets -1, 1 make frame 0 the unshifted
    // one.
    for (std::size_t i = 1; i < evs.size(); ++i)
        if (std::abs(evs[i]) < std::abs(evs[reference]))
            reference = i;

    std::vector<RenderOptions> options(evs.size(), base);
    for (std::size_t i = 0; i < evs.size(); ++i) {
        RenderOptions& o = options[i];
        o.ev = evs[i];
        o.seed = detail::mix64(base.seed + 0x9E3779B97F4A7C15ULL * (i + 1));
        if (motion.maxShift > 0 && i != reference) {
            const std::uint64_t h = detail::mix64(base.seed ^ (0x5B1F7ULL + i));
            // With maxShift 3 the span is 7, so the remainder 0..6 becomes a shift of -3..3, added
            // to the base shift. The y shift uses the upper half of the hash so that it doesn't
            // simply repeat x.
            const auto span = static_cast<std::uint64_t>(2 * motion.maxShift + 1);
            o.shiftX = base.shiftX + static_cast<int>(h % span) - motion.maxShift;
            o.shiftY = base.shiftY + static_cast<int>((h >> 32) % span) - motion.maxShift;
        }
        if (static_cast<int>(i) == motion.turnedFrame) {
            o.rotation = motion.rotation;
            o.scale = motion.scale;
        }
        // With no moving object, each frame keeps the one from the base options, standing still.
        if (motion.object.radius > 0.0f) {
            o.object = motion.object;
            o.object.x += static_cast<float>(i) * motion.objectStepX;
            o.object.y += static_cast<float>(i) * motion.objectStepY;
        }
        // Checked here, a bad option in a late frame throws before any frame has been rendered.
        detail::validate(o);
    }

    const Scene scene = detail::sceneOf(base);
    std::vector<BracketFrame> frames;
    frames.reserve(evs.size());
    for (const RenderOptions& o : options)
        frames.push_back({o.ev, o.shiftX, o.shiftY, o.rotation, o.scale, o.object, exifFor(o),
                          detail::renderFrame(scene, o)});
    return frames;
}

std::vector<BracketFrame> renderBracket(const RenderOptions& base, std::span<const double> evs, int maxShift)
{
    BracketMotion motion;
    motion.maxShift = maxShift;
    return renderBracket(base, evs, motion);
}

} // namespace samplegen
