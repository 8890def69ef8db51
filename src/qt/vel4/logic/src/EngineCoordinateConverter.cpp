/*
 * Wraps the engine's reference-counted converter: the constructor retains it and the destructor
 * releases it, once each, and copying is deleted in the header so that the pair stays balanced.
 * The operations in between pass straight through to it.
 */
#include "EngineCoordinateConverter.h"

#include "orvengine/CoordConverter.h"

namespace vel::plugin::logic {

EngineCoordinateConverter::EngineCoordinateConverter(const Orv::ICoordConverter* engineConverter)
    : converter(engineConverter)
{
    if (converter)
        converter->Retain();
}

EngineCoordinateConverter::~EngineCoordinateConverter()
{
    if (converter)
        converter->Release();
}

bool EngineCoordinateConverter::denormalize(const std::string& imageName, float x, float y, float& outX,
                                            float& outY) const
{
    // The null test comes first, so without a converter the call ends here and outX and outY keep
    // whatever the caller had put in them.
    return converter && converter->Denormalize(imageName, x, y, outX, outY);
}

bool EngineCoordinateConverter::project(const std::string& from, float x, float y, const std::string& to,
                                        float* outX, float* outY) const
{
    return converter && converter->Project(from, x, y, to, outX, outY);
}

bool EngineCoordinateConverter::projectNormalized(const std::string& from, float x, float y, const std::string& to,
                                                  float& outX, float& outY) const
{
    return converter && converter->ProjectNormalized(from, x, y, to, outX, outY);
}

bool EngineCoordinateConverter::finishNormalized(float& x, float& y) const
{
    return converter && converter->FinishNormalized(x, y);
}

} // namespace vel::plugin::logic
