/*
 * Darkens the borders of the image by multiplying each pixel with a gain, made of one factor for
 * its column and one for its row. The group reads four sides from the filter and then from the
 * black-and-white parameters into the same settings. Applying them measures every distance in
 * full-resolution output pixels, so bands and levels agree on where a burn ends. No pixel depends
 * on its neighbours, so a band needs no margin.
 */
#include "corrections/analog/BurnEdges.h"

#include "corrections/analog/AnalogStack.h"
#include "corrections/analog/Common.h"
#include "render/Pipeline.h"

#include <vector>

namespace Orv::render::analog {

namespace {

// How much of the burn a point at distance d (fraction of half the image)
// from the edge gets.
float burn(const BurnEdgesParams::Side& s, float d)
{
    if (s.strength <= 0.0f || s.size <= 0.0f)
        return 0.0f;
    // The side burns at full strength up to this distance and fades from there to its size. With
    // size 0.4 and transition 0.5 the full part ends at 0.2, and a point at 0.3 gets half the
    // strength. With transition 0 this equals the size, so one of the two returns below takes
    // every distance and the division by their difference is never reached.
    const float full = s.size * (1.0f - s.transition);
    if (d <= full)
        return s.strength;
    if (d >= s.size)
        return 0.0f;
    return s.strength * (1.0f - smoothstep(0.0f, 1.0f, (d - full) / (s.size - full)));
}

} // namespace

void applyBurnEdges(FloatImage& band, const BandGeometry& geometry, const BurnEdgesParams& p)
{
    if (!p.active())
        return;
    const OutputFrame frame(geometry);
    const float halfW = 0.5f * frame.width, halfH = 0.5f * frame.height;
    // Gains of the light, as square roots on the p-domain: one per column
    // times one per row.
    thread_local std::vector<float> columns;
    // The buffer stays with the thread, so later bands reuse its memory. Whatever an earlier band
    // left in it is overwritten below before it is read.
    columns.resize(std::size_t(band.width()));
    for (int x = 0; x < band.width(); ++x) {
        const float ox = frame.x(x);
        // The factor 0.92 keeps a full burn from reaching black: strength 1 leaves 0.08 of the
        // light, which is about 0.28 on the p-domain. Opposite sides multiply, as do row and
        // column, so a corner is darker than either edge alone.
        columns[std::size_t(x)] = std::sqrt((1.0f - 0.92f * burn(p.sides[0], ox / halfW)) *
                                            (1.0f - 0.92f * burn(p.sides[2], (frame.width - ox) / halfW)));
    }
    for (int y = 0; y < band.height(); ++y) {
        const float oy = frame.y(y);
        const float rowGain = std::sqrt((1.0f - 0.92f * burn(p.sides[1], oy / halfH)) *
                                        (1.0f - 0.92f * burn(p.sides[3], (frame.height - oy) / halfH)));
        for (int c = 0; c < 3; ++c) {
            float* row = band.row(c, y);
            for (int x = 0; x < band.width(); ++x)
                row[x] *= rowGain * columns[std::size_t(x)];
        }
    }
}

namespace {

// The order is fixed by applyBurnEdges, which takes sides 0 to 3 as left, top, right and bottom.
// The words also end the key names.
const char* const kSides[] = {"Left", "Top", "Right", "Bottom"};

std::vector<KeySpec> sideKeys()
{
    std::vector<KeySpec> k;
    for (const char* side : kSides) {
        const std::string s = side;
        k.push_back({"beStrength" + s, KeyKind::Number, 0, 100, 0, "how dark the " + s + " edge is burned"});
        k.push_back({"beSize" + s, KeyKind::Number, 0, 100, 0, "width of the burned band, in hundredths of half the image"});
        k.push_back({"beTransition" + s, KeyKind::Number, 0, 100, 0, "0 a hard edge .. 100 a fade over the whole band"});
    }
    return k;
}

class BurnEdgesGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "burned edges"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k = filterKeys("FerrikBurnEdges", sideKeys());
            addKeys(k, keysAt({"DuvuroLumoParams/FinishingAdjustments"}, sideKeys()));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        if (const auto f = findFilter(keys(), in.parameters, "FerrikBurnEdges"))
            readSides(*f, out.analog.burnEdges);
        // This comes second and assigns every field of all four sides, so where the group is
        // present its values replace the filter's.
        if (top.isGroup("DuvuroLumoParams"))
            readSides(top.at("DuvuroLumoParams").at("FinishingAdjustments"), out.analog.burnEdges);
    }

    bool active(const RenderSettings& s) const override { return s.analog.burnEdges.active(); }
    void apply(Band& band, const RenderSettings& s) const override
    {
        applyBurnEdges(band.image, band.geometry, s.analog.burnEdges);
    }

private:
    static void readSides(const KeyReader& r, BurnEdgesParams& p)
    {
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string s = kSides[i];
            p.sides[i].strength = float(r.number("beStrength" + s) / 100.0);
            p.sides[i].size = float(r.number("beSize" + s) / 100.0);
            p.sides[i].transition = float(r.number("beTransition" + s) / 100.0);
        }
    }
};

} // namespace

const CorrectionGroup& burnEdgesGroup()
{
    static const BurnEdgesGroup group;
    return group;
}

} // namespace Orv::render::analog
