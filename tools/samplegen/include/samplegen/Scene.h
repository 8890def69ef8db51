#pragma once

#include "samplegen/ColorChart.h"
#include "samplegen/RgbImage.h"

#include <array>
#include <vector>

namespace samplegen {

// Where the parts of the scene are, in scene pixels (the pixels of an
// unshifted frame). Every rectangle lies wholly inside its region, so any
// pixel in it shows that region only.
struct SceneLayout {
    int width = 0;
    int height = 0;
    Rect sky;       // smooth sky gradient with soft clouds; brightest part of the scene
    Rect chart;     // the board holding the color chart
    std::array<Rect, kChartColumns * kChartRows> patches; // one per chartPatches() entry
    Rect skin;      // bounding box of the shaded face
    Rect skinCenter; // an area inside the face, away from its outline
    Rect flatPatch; // uniform neutral, radiance kFlatPatchRadiance in all channels
    Rect star;      // a star of sharp radial edges
    Rect texture;   // fine line, checker and random texture at pixel scale
    Rect ramp;      // a neutral ramp from black to near white, left to right
    Rect shadows;   // deep shadow with faint detail
};

// Scene radiances (linear, 0 EV) of the regions with fixed values.
inline constexpr float kFlatPatchRadiance = 0.18f;
inline constexpr float kShadowRadianceMin = 0.008f;
inline constexpr float kShadowRadianceMax = 0.014f;
inline constexpr float kSkyRadianceMin = 0.30f;
inline constexpr float kSkyRadianceMax = 0.86f;

inline constexpr int kMinSceneSize = 32;
inline constexpr int kMaxSceneSide = 65500;
inline constexpr long long kMaxScenePixels = 1LL << 28;

// Computes the layout; throws std::invalid_argument for a size outside
// [kMinSceneSize, kMaxSceneSide] or more than kMaxScenePixels pixels.
SceneLayout sceneLayout(int width, int height);

// The synthetic scene in linear light. Its content depends on the size only,
// never on a seed, so that frames of one scene differ in noise and exposure.
class Scene {
public:
    explicit Scene(int width, int height);

    const SceneLayout& layout() const { return layout_; }

    // Writes the radiance of scene pixels (x0 .. x0+count-1, y) as RGB
    // triples. Pixels outside the layout's size continue the scene, so that
    // shifted frames are filled.
    void radianceRow(int x0, int y, int count, float* rgb) const;
    // The radiance at a continuous scene position (pixel (x, y) covers x..x+1
    // and its centre gives what radianceRow gives for it).
    void radianceAt(float x, float y, float* rgb) const;

private:
    // What every position of one row shares: y the pixel row, py the position.
    struct Row {
        int y;
        float py;
        bool maySky, allSky;
        float skyBase[3];
    };
    Row rowConstants(int y, float py) const;
    void radiance(const Row& row, int x, float px, float horizon, float* rgb) const;

    SceneLayout layout_;
    std::array<std::array<float, 3>, kChartColumns * kChartRows> patchLinear_;
    std::array<float, 3> skinLinear_;
    Rect wall_;
    float faceCx_, faceCy_, faceRx_, faceRy_;
    std::vector<float> horizon_; // per column, in pixels from the top
};

} // namespace samplegen
