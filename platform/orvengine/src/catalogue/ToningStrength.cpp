// The linked toning strengths. A zone is toned by the overall strength
// times its own strength, so a move of either alone may show nothing; the
// update makes the moved slider take effect at once.
#include <orvengine/Catalogue.h>

#include "engine/EngineLog.h"

#include <cmath>

namespace Orv {

namespace {

constexpr const char* kOverall = "toningStrength";
constexpr const char* kZones[] = {"toneStrengthLow", "toneStrengthHigh"};

bool strength(const Dictionary& group, const char* key, double& value)
{
    const Value v = group.GetValueForKey(key);
    const auto type = v.GetType();
    if (type != Value::kInt && type != Value::kUnsignedInt && type != Value::kDouble)
        return false;
    value = v.AsDouble();
    return std::isfinite(value) && value >= 0.0 && value <= 100.0;
}

} // namespace

bool VelGetUpdatedToningStrength(IWritableDictionary& parameters, const std::string& changedKey)
{
    bool ok = false;
    const Dictionary duvuro = parameters.GetValueForKey("DuvuroLumoParams").AsDictionary(&ok);
    Dictionary finishing = ok ? duvuro.GetValueForKey("FinishingAdjustments").AsDictionary(&ok) : Dictionary();
    double overall = 0, low = 0, high = 0;
    if (!ok || !strength(finishing, kOverall, overall) || !strength(finishing, kZones[0], low) ||
        !strength(finishing, kZones[1], high)) {
        ORVENGINE_LOG(engine::kLogWarning, "No toning strengths of 0..100 to update");
        return false;
    }
    if (changedKey == kOverall) {
        // Strength on a picture without toned zones: tone both fully, so the
        // picture is toned by the strength itself.
        if (overall > 0 && low == 0 && high == 0) {
            finishing.SetValueForKey(kZones[0], Value(100.0));
            finishing.SetValueForKey(kZones[1], Value(100.0));
        }
    } else if (changedKey == kZones[0] || changedKey == kZones[1]) {
        // A zone toned while the strength is nil: the zone's own strength counts.
        const double zone = changedKey == kZones[0] ? low : high;
        if (zone > 0 && overall == 0)
            finishing.SetValueForKey(kOverall, Value(100.0));
    } else {
        ORVENGINE_LOG(engine::kLogWarning, "%s is no toning strength", changedKey.c_str());
        return false;
    }
    Dictionary updated(duvuro);
    updated.SetValueForKey("FinishingAdjustments", Value(finishing));
    parameters.SetValueForKey("DuvuroLumoParams", Value(updated));
    return true;
}

} // namespace Orv
