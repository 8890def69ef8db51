#pragma once

#include "samplegen/ColorChart.h"
#include "samplegen/RgbImage.h"

#include <array>
#include <memory>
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

// Which scene a frame shows. Both depend on the size only.
enum class SceneKind {
    Landscape,   // sky, grass, chart, face, star, line textures, ramp, shadows (SceneLayout)
    FineTexture, // fur, hair, woven fabric, foliage and engraved lines at one to three pixels (TextureLayout)
    Photograph,  // a photograph of a real scene (RenderOptions::photograph)
};

// The fine-texture scene: five textures and a flat patch on a smooth
// backdrop, in a grid of three by two. Each texture spans its full range in
// the top third of its rectangle, 0.4 of it in the middle third and 0.15 in
// the bottom third (kTextureContrasts), so that it is seen well above and
// near the noise.
struct TextureLayout {
    int width = 0;
    int height = 0;
    Rect fur;      // short tapering strands, 1 to 1.4 px wide, along a wavy flow
    Rect hair;     // long strands of about 1 px, 2.5 px apart, gently waving
    Rect fabric;   // a 2/2 twill of two colors: threads 3 px wide (left half) and 2 px (right half)
    Rect foliage;  // small overlapping leaves 2 to 7 px long of varying greens, dark gaps
    Rect engraved; // grooves 1, 2 and 3 px wide (left to right) on brushed metal
    Rect flat;     // uniform neutral, radiance kFlatPatchRadiance
};

inline constexpr float kTextureContrasts[3] = {1.0f, 0.4f, 0.15f};

// The fine-texture layout; throws std::invalid_argument as sceneLayout does.
TextureLayout textureLayout(int width, int height);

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
    explicit Scene(int width, int height, SceneKind kind = SceneKind::Landscape);
    // A photograph as the scene, seen by frames of width x height at its
    // middle (at most its own size; beyond its edges it is mirrored). Camera-
    // encoded samples (8 or 16 bits) become the radiance that a 0 EV frame
    // records as them (CameraResponse::decode), so that such a frame gives
    // the photograph back; a float photograph is linear light as it is.
    // Throws std::invalid_argument when the frame is larger than it.
    Scene(std::shared_ptr<const RgbImage> photograph, int width, int height);

    const SceneLayout& layout() const { return layout_; }
    const TextureLayout& textureLayout() const { return texture_; }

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
    // The photograph's radiance at a pixel of the frame's coordinates.
    const float* photoPixel(int x, int y) const;

    // A photograph's linear radiance, and where a frame's pixel (0, 0) lies in it.
    struct Photo {
        int width = 0, height = 0, left = 0, top = 0;
        std::vector<float> radiance; // RGB, row-major
    };
    std::shared_ptr<const Photo> photo_;

    SceneKind kind_;
    SceneLayout layout_;
    TextureLayout texture_;
    std::array<std::array<float, 3>, kChartColumns * kChartRows> patchLinear_;
    std::array<float, 3> skinLinear_;
    Rect wall_;
    float faceCx_, faceCy_, faceRx_, faceRy_;
    std::vector<float> horizon_; // per column, in pixels from the top
};

} // namespace samplegen
