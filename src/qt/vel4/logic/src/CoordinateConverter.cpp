/*
 * Maps points, displacements, angles and the coordinates inside correction parameters from the
 * output image back to the input image. fetchEngineConverter() must have succeeded once, or a
 * converter been passed in, before any conversion can work. The mutex guards only the converter
 * pointer and the output size: each conversion takes its own shared pointer and then runs
 * unlocked. convertToInputCoordinates() turns a dictionary into JSON, lets several passes rewrite
 * the coordinates in it, and turns the result back. The passes for vignettes and filters reach the
 * engine through convertMembers() and the JSON overload of convertCoord().
 */
#include "CoordinateConverter.h"

#include "SmartCopyPasteDataHandler.h"
#include "ValueToJson.h"

#include "orvengine/CoordConverter.h"
#include "orvengine/Target.h"
#include "vuz/Log.h"

#include <cmath>
#include <exception>
#include <set>
#include <vector>

namespace vel::plugin::logic {

CoordinateConverter::CoordinateConverter(std::unique_ptr<IEngineCoordinateConverter> initial)
    : engineConverter(std::move(initial))
{
}

CoordinateConverter::~CoordinateConverter() = default;

// A failure in either of the first two steps returns early and keeps the previous converter and
// size. The engine's work is done before the lock is taken, so readers wait only for the two
// assignments, which they see together.
void CoordinateConverter::fetchEngineConverter(Orv::Target& target)
{
    if (!target.EnsurePrepared(0)) {
        VUZ_ERROR("Failed to prepare geometry target");
        return;
    }
    Orv::Size size;
    if (!target.ComputeOutputSize(size)) {
        VUZ_ERROR("Failed to compute output size");
        return;
    }
    const Orv::Dictionary outputParameters = target.GetOutputParams(0, false);
    auto wrapper =
        std::make_shared<EngineCoordinateConverter>(Orv::Target::GetCoordConverterFromOutputParams(outputParameters));
    std::lock_guard lock(mutex);
    outputSize = size;
    engineConverter = std::move(wrapper);
}

// The returned pointer keeps the converter alive for its user even if fetchEngineConverter()
// replaces it meanwhile.
std::shared_ptr<const IEngineCoordinateConverter> CoordinateConverter::current() const
{
    std::lock_guard lock(mutex);
    return engineConverter;
}

Orv::Size CoordinateConverter::getOutputSize() const
{
    std::lock_guard lock(mutex);
    return outputSize;
}

// x and y are both input and output. Without normalized, a single project() call does the work and
// finish has no effect. With it, projectNormalized() comes first, and finishNormalized() follows
// only when finish is set; both must succeed.
bool CoordinateConverter::convertCoord(const std::string& from, const std::string& to, float& x, float& y,
                                       bool normalized, bool finish)
{
    const auto converter = current();
    if (!converter) {
        VUZ_ERROR("Can not convert coordinates from {} to {}: engine converter in null", from, to);
        return false;
    }
    if (!normalized)
        return converter->project(from, x, y, to, &x, &y);
    if (!converter->projectNormalized(from, x, y, to, x, y))
        return false;
    return !finish || converter->finishNormalized(x, y);
}

std::optional<ICoordinateConverter::PointF> CoordinateConverter::convertCoord(float x, float y, bool normalized,
                                                                              bool finish)
{
    if (!convertCoord(Orv::ICoordConverter::kOutputImage, Orv::ICoordConverter::kInputImage, x, y, normalized,
                      finish))
        return std::nullopt;
    return PointF{x, y};
}

// A displacement has no position, so its start (0, 0) and its end are both mapped and then
// subtracted, which cancels any shift. If x mapped to 2x + 10, a displacement of 3 would give 16 -
// 10 = 6.
std::optional<ICoordinateConverter::PointF> CoordinateConverter::convertCoord(Displacement displacement,
                                                                              bool normalized, bool finish)
{
    const auto origin = convertCoord(0.0f, 0.0f, normalized, finish);
    if (!origin)
        return std::nullopt;
    const auto end = convertCoord(displacement.x, displacement.y, normalized, finish);
    if (!end)
        return std::nullopt;
    return PointF{end->first - origin->first, end->second - origin->second};
}

// Maps the unit vector of the angle and reads the angle of the result, in radians from -pi to pi.
// If the mapping turned (1, 0) into (0, 1), angle 0 would become pi/2. The vector's length plays
// no part, but a mapping with different scales for x and y changes the angle.
std::optional<double> CoordinateConverter::convertAngle(double angle)
{
    const auto vector = convertCoord(
        Displacement{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))}, true, false);
    if (!vector)
        return std::nullopt;
    return static_cast<double>(std::atan2(vector->second, vector->first));
}

bool CoordinateConverter::denormalizeCoords(const std::string& imageName, float& x, float& y)
{
    const auto converter = current();
    // The converter writes to copies, so x and y keep their values when it fails.
    float outX = x;
    float outY = y;
    if (!converter || !converter->denormalize(imageName, x, y, outX, outY)) {
        VUZ_ERROR("Failed to denormilize coordinates!");
        return false;
    }
    x = outX;
    y = outY;
    return true;
}

// Works on float copies and stores both results only after success, so a refused position stays
// whole. A JSON value that is not a number makes get() throw, which the callers higher up catch.
bool CoordinateConverter::convertCoord(Json& x, Json& y, bool finish)
{
    float newX = x.get<float>();
    float newY = y.get<float>();
    if (!convertCoord(Orv::ICoordConverter::kOutputImage, Orv::ICoordConverter::kInputImage, newX, newY, true,
                      finish))
        return false;
    x = static_cast<double>(newX);
    y = static_cast<double>(newY);
    return true;
}

// A missing key makes at() throw, whereas false means that the conversion was refused. Callers
// treat the two differently: an exception leaves their loops, false doesn't.
bool CoordinateConverter::convertMembers(Json& node, const std::string& xKey, const std::string& yKey)
{
    Json& y = node.at(yKey);
    Json& x = node.at(xKey);
    return convertCoord(x, y, true);
}

// The walk only tests that each key on the path exists, and returns without a log line when one is
// absent. A vignette that is there but lacks a centre coordinate is logged as an error.
void CoordinateConverter::convertVignetteByKeys(Json& document, const JsonKeys& keys)
{
    // Corrections without the vignette hold none of its coordinates.
    const Json* node = &document;
    for (const std::string& key : keys) {
        if (!node->is_object() || !node->contains(key))
            return;
        node = &(*node)[key];
    }
    try {
        if (!convertMembers(getJsonByKeys(document, keys), "vignetteCenterX", "vignetteCenterY"))
            VUZ_ERROR("Failed to convert vignette coordinates, coordinates wont be correct");
    } catch (const std::exception& error) {
        VUZ_ERROR("Failed to convert vignette coordinates: {}", error.what());
    }
}

void CoordinateConverter::convertVignetteQLX(Json& document)
{
    static const std::set<std::string> vignetteFilters = {"DarkenLightenCenter", "VignetteBlur", "Vignette",
                                                          "VignetteFilter"};
    try {
        // Each entry maps filter names to their parameters. A refused position is logged and the
        // loop goes on; an exception ends it, with the positions converted so far kept.
        for (Json& entry : document.at("ColorLumoParams")) {
            for (auto member : entry.items()) {
                if (vignetteFilters.count(member.key()) == 0)
                    continue;
                if (!convertMembers(member.value(), "vignetteCenterX", "vignetteCenterY"))
                    VUZ_ERROR("Failed to convert vignette coordinates for {}, coordinates wont be correct",
                              member.key());
            }
        }
    } catch (const std::exception& error) {
        VUZ_ERROR("Failed to convert QLX vignette coordinates: {}", error.what());
    }
}

void CoordinateConverter::convertZozuraLumoFilterParams(Json& document)
{
    // The x and y key names of one point inside a filter's parameters.
    struct Position {
        const char* x;
        const char* y;
    };
    // A member converts its positions in order, or hands its whole value
    // to a conversion of its own.
    struct Member {
        const char* key;
        std::vector<Position> positions;
        void (CoordinateConverter::*conversion)(Json&);
    };
    // A top-level key of the document and the filters to look for in its entries.
    struct Block {
        const char* key;
        std::vector<Member> members;
    };
    // Filters with fixed key names list their positions and have a null conversion; those with
    // numbered keys do the reverse. DoubleExposure has two positions, so its centre and its offset
    // pair are converted one after the other. A new filter needs only a row here, unless its keys
    // are numbered.
    static const std::vector<Block> blocks = {
        {"ZozuraLumoFilterParams",
         {{"FerrikTextureLightLeak", {{"posXLightLeak", "posYLightLeak"}}, nullptr},
          {"FerrikTextureDirt", {{"posXScratch", "posYScratch"}}, nullptr},
          {"FerrikLensVignette", {{"vignetteCenterX", "vignetteCenterY"}}, nullptr},
          {"Multilens", {}, &CoordinateConverter::convertZozuraLumoMultilens}}},
        {"ZozuraLumoDoubleExposureParams", {{"DoubleExposure", {{"centerX", "centerY"}, {"posX", "posY"}}, nullptr}}},
        {"ZozuraLumoGeometryParams",
         {{"FerrikBokehEllipse", {{"centerX", "centerY"}}, nullptr},
          {"FerrikMotionBlurZoomRotate", {{"centerX", "centerY"}}, nullptr},
          {"MultiDirectionalBlur", {}, &CoordinateConverter::convertZozuraLumoMultiDirectionalBlur}}},
    };

    // A refused position keeps its value silently; a missing member or a
    // wrong type ends the whole conversion.
    try {
        for (const Block& block : blocks) {
            // Blocks are optional, so an absent one is skipped and doesn't end the conversion as
            // at() would.
            if (!document.is_object() || !document.contains(block.key))
                continue;
            for (Json& entry : document.at(block.key)) {
                for (auto item : entry.items()) {
                    for (const Member& member : block.members) {
                        if (item.key() != member.key)
                            continue;
                        for (const Position& position : member.positions)
                            convertMembers(item.value(), position.x, position.y);
                        if (member.conversion)
                            (this->*member.conversion)(item.value());
                    }
                }
            }
        }
    } catch (const std::exception& error) {
        VUZ_ERROR("Failed to convert Zozura Lumo filter params {}", error.what());
    }
}

// Converts the eight centres centerX0, centerY0 to centerX7, centerY7. All of them must be
// present, since a missing one throws to the caller's handler.
void CoordinateConverter::convertZozuraLumoMultiDirectionalBlur(Json& value)
{
    bool allConverted = true;
    for (int i = 0; i < 8; ++i) {
        const std::string index = std::to_string(i);
        // The call stands left of &&, so the remaining centres are still converted after one has
        // been refused.
        allConverted = convertMembers(value, "centerX" + index, "centerY" + index) && allConverted;
    }
    if (!allConverted)
        VUZ_ERROR("Failed to convert MultiDirectionalBlur coordinates, coordinates wont be correct");
}

// Key names join row and lens: i = 1 and j = 4 give posX1_4 and posY1_4. Three rows of five and a
// last row of three, posX3_2 to posX3_4, make 18 lenses.
void CoordinateConverter::convertZozuraLumoMultilens(Json& value)
{
    bool allConverted = true;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            // The last lens row has no first two lenses.
            if (i == 3 && j < 2)
                continue;
            const std::string index = std::to_string(i) + "_" + std::to_string(j);
            allConverted = convertMembers(value, "posX" + index, "posY" + index) && allConverted;
        }
    }
    if (!allConverted)
        VUZ_ERROR("Failed to convert Multilens coordinates, coordinates wont be correct");
}

// Returns true when the passes ran to the end, even if single coordinates were refused and kept
// their values. The passes change only the JSON copy; the caller's dictionary is assigned once, at
// the end, so an exception caught here never leaves it half converted.
bool CoordinateConverter::convertToInputCoordinates(Orv::Dictionary& corrections)
{
    if (!current()) {
        // Before the first image there are no coordinates to convert; a
        // thumbnail may be asked for at its cell's size by then.
        VUZ_DEBUG("Can not convert to input coordinates: engine converter in null");
        return false;
    }
    // Callers run on the engine's worker thread and do not expect a throw:
    // text that JSON cannot hold leaves the corrections as they are.
    try {
        Json document = Json::parse(dictionaryToJsonString(corrections));

        // Each pass has its own handler: a failure never stops the next one.
        convertControlPoints(document, *this);
        convertControlLines(document, *this);
        convertPolygons(document, *this);

        // Only the application whose parameters these are has a vignette.
        if (corrections.GetValueForKey("HDRLumoToneMappingParams").IsValid())
            convertVignetteByKeys(document, {"HDRLumoToneMappingParams", "Vignette"});
        else if (corrections.GetValueForKey("DuvuroLumoParams").IsValid())
            convertVignetteByKeys(document, {"DuvuroLumoParams", "FinishingAdjustments"});
        else if (corrections.GetValueForKey("ColorLumoParams").IsValid())
            convertVignetteQLX(document);

        // Runs whichever application's parameters were found above, because it skips blocks that
        // are absent.
        convertZozuraLumoFilterParams(document);

        // The strict handler throws on text that is not valid UTF-8 instead of replacing
        // characters, so altered text can't get into the corrections.
        const Orv::Value value = ValueFromJson(document.dump(2, ' ', false, Json::error_handler_t::strict));
        bool isDictionary = false;
        Orv::Dictionary converted = value.AsDictionary(&isDictionary);
        // Corrections are replaced only by a value that really is a dictionary.
        if (isDictionary)
            corrections = std::move(converted);
    } catch (const std::exception& error) {
        VUZ_ERROR("Can not convert to input coordinates: {}", error.what());
        return false;
    }
    return true;
}

} // namespace vel::plugin::logic
