#pragma once

#include "corrections/CorrectionGroup.h"
#include "corrections/ToneColor.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Orv::render {

// One shape of a local adjustment, in normalised input coordinates.
struct MaskShape {
    enum class Kind { Radial, Linear, Polygon, Luminosity, Everywhere };
    Kind kind = Kind::Radial;
    float centerX = 0.5f, centerY = 0.5f;
    float radius = 0.1f;       // fraction of the diagonal
    float radius2 = 0.0f;      // second axis, 0: a circle
    float angle = 0.0f;        // radians, of the second axis
    float fullX = 0.5f, fullY = 0.5f; // linear gradient: full effect here
    float noneX = 0.5f, noneY = 0.7f; //   and none from here on
    std::vector<float> path;   // polygon: x0, y0, x1, y1, ...
    float feather = 0.01f;     // polygon edge softness, fraction of the diagonal
    float fadeInStart = 0.0f, fadeInEnd = 0.0f, fadeOutStart = 1.0f, fadeOutEnd = 1.0f; // luminosity
    float diffusion = 1.0f;    // 0 hard edge .. 1 soft falloff
    float opacity = 1.0f;
    bool useColor = true;      // restrict to colors like the reference color
    std::array<float, 3> referenceColor{}; // p-domain RGB under the reference point
    float luminanceSelectivity = 0.5f;     // 0..1
    float chrominanceSelectivity = 0.5f;
};

struct LocalAdjustment {
    std::string id;            // "Id", as the raster masks name it
    std::vector<MaskShape> shapes;
    ToneColor tone;
    float structure = 0.0f;
    float opacity = 1.0f;
    // 0..1: the pre-sharpening's opacity in the adjustment's area; below 0
    // when the adjustment leaves the pre-sharpening as it is.
    float preSharpening = -1.0f;

    // The mask (0..1) at a pixel: the strongest shape times the opacity.
    float weight(float nx, float ny, float aspect, float r, float g, float b) const;
};

// Bounds of the work a list of local adjustments ("LocalParametersV2" or
// "LocalParameters") may ask of a render: far above what anyone draws by
// hand. Validation refuses a list beyond any of them; a target renders the
// adjustments before the first one that goes beyond and leaves out the rest.
inline constexpr std::size_t kMaxLocalAdjustments = 200;
// Geometry items of all adjustments of the list together (control points,
// control lines, elements; the background items included).
inline constexpr std::size_t kMaxGeometryItems = 1000;
// Polygon vertices of all adjustments of the list together.
inline constexpr std::size_t kMaxPolygonVertices = 2000;

// Weight (0..1) of a shape at a pixel of normalised position (nx, ny) with
// p-domain color (r, g, b); aspect = input width / height.
float shapeWeight(const MaskShape& shape, float nx, float ny, float aspect, float r, float g, float b);

// One geometry item in the form of either layout read as a shape, as the
// local adjustments read their items; false when it draws none (a
// "Background" item among them).
bool readMaskShape(const IReadableDictionary& item, const SourceImage& source, MaskShape& shape);

// `detail`, when not null, is the luminance detail plane (luma minus its
// wide blur) used by the adjustments' structure. `masks`, when not null,
// receives the largest mask of the adjustments `shown` marks.
void applyLocalAdjustments(FloatImage& image, const BandGeometry& geometry,
                           const std::vector<LocalAdjustment>& adjustments, const float* detail,
                           float* masks = nullptr, const std::vector<bool>* shown = nullptr);

// The adjustments of the parameters ("LocalParametersV2" when present, else
// "LocalParameters"), up to the bounds.
std::vector<LocalAdjustment> readLocalAdjustments(const IReadableDictionary& parameters, const SourceImage& source);

const CorrectionGroup& localAdjustmentsGroup();

} // namespace Orv::render
