#pragma once

#include "EngineCoordinateConverter.h"
#include "ICoordinateConverter.h"
#include "ValueToJson.h"

#include <memory>
#include <mutex>
#include <string>

namespace Orv {
class Target;
}

namespace vel::plugin::logic {

// The engine's converter between output and input image coordinates, taken
// from its geometry target at every target reset. Until then every
// conversion fails. Read from the worker and the GUI thread.
class CoordinateConverter : public ICoordinateConverter {
public:
    explicit CoordinateConverter(std::unique_ptr<IEngineCoordinateConverter> initial = nullptr);
    ~CoordinateConverter() override;

    // Prepares the geometry target and takes its output size and converter;
    // on failure the previous ones stay.
    void fetchEngineConverter(Orv::Target& geometryTarget);

    Orv::Size getOutputSize() const override;
    // Rewrites every stored effect position and local-adjustment geometry
    // from output to input normalized coordinates. The dictionary always
    // comes back through JSON; false (dictionary untouched) without an
    // engine converter or when it cannot be written as JSON.
    bool convertToInputCoordinates(Orv::Dictionary& corrections) override;
    bool denormalizeCoords(const std::string& imageName, float& x, float& y) override;
    std::optional<PointF> convertCoord(float x, float y, bool normalized, bool finish) override;
    std::optional<PointF> convertCoord(Displacement displacement, bool normalized, bool finish) override;
    std::optional<double> convertAngle(double angle) override;
    // In place, between two named image spaces.
    bool convertCoord(const std::string& from, const std::string& to, float& x, float& y, bool normalized,
                      bool finish);
    // A normalized position held in two JSON numbers, output to input image,
    // in place. Non-numbers throw the JSON library's type error; a refused
    // conversion leaves both values as they were.
    bool convertCoord(Json& x, Json& y, bool finish);

private:
    std::shared_ptr<const IEngineCoordinateConverter> current() const;

    // The pair of members of a node, y fetched first.
    bool convertMembers(Json& node, const std::string& xKey, const std::string& yKey);
    void convertVignetteByKeys(Json& document, const JsonKeys& keys);
    void convertVignetteQLX(Json& document);
    void convertZozuraLumoFilterParams(Json& document);
    void convertZozuraLumoMultiDirectionalBlur(Json& value);
    void convertZozuraLumoMultilens(Json& value);

    mutable std::mutex mutex;
    Orv::Size outputSize;
    std::shared_ptr<const IEngineCoordinateConverter> engineConverter;
};

} // namespace vel::plugin::logic
