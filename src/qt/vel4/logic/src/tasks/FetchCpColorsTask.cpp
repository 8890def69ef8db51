/*
 * Samples one small patch of a target's render for each control point and announces the list of
 * colors in one go. run() takes the points from the parameters, converted to JSON, maps each from
 * input to output pixels and reads the color there. Exits without a color send the empty result,
 * so the requester gets an answer either way.
 */
#include "tasks/FetchCpColorsTask.h"

#include "CoordinateConverter.h"
#include "GeneralProcessingEngine.h"
#include "ValueToJson.h"
#include "tasks/Utils.h"

#include "orvengine/CoordConverter.h"
#include "orvengine/Target.h"
#include "vuz/Log.h"

#include <exception>
#include <ostream>

namespace vel::plugin::logic {

FetchCpColorsTask::FetchCpColorsTask(const Params& params, Orv::Dictionary taskParameters,
                                     GeneralProcessingEngine* engine,
                                     const std::shared_ptr<CoordinateConverter>& converter)
    : IRunnable(params, nullptr), parameters(taskParameters, true), generalEngine(engine), coordinateConverter(converter)
{
}

FetchCpColorsTask::~FetchCpColorsTask() = default;

void FetchCpColorsTask::print(std::ostream& stream) const
{
    stream << "FetchCpColorsTask ";
}

// Called by the queue when run() has thrown.
void FetchCpColorsTask::fail()
{
    sendEmptyResult(generalEngine);
}

void FetchCpColorsTask::run()
{
    if (parameters.Empty()) {
        VUZ_ERROR("Cannot calculate color from empty options");
        sendEmptyResult(generalEngine);
        return;
    }
    ProcessingResults results;
    results.type = ImageType::CPColors;
    Orv::Target* target = generalEngine->getTarget(params.target);
    if (!target) {
        VUZ_ERROR("Cannot get target {}", params.target);
        sendEmptyResult(generalEngine);
        return;
    }
    // The temporary target is given the task's parameters; another target is sampled with those it
    // already holds.
    if (params.target == ProcessingTarget::Temporary && !target->SetParameters(parameters)) {
        VUZ_ERROR("Can't set parameters in engine!");
        sendEmptyResult(generalEngine);
        return;
    }
    Json document;
    try {
        document = Json::parse(dictionaryToJsonString(parameters));
    } catch (const std::exception& error) {
        VUZ_ERROR("Cannot read the local adjustments: {}", error.what());
        sendEmptyResult(generalEngine);
        return;
    }

    ProcessingResults::CpColors colors;
    execForEachCpCenterAndRefColorPoint(document, [&](int id, const Json& point) {
        if (isCancelled()) {
            VUZ_DEBUG("Cancelled CP color calculation");
            return false;
        }
        auto x = point.at(0).get<float>();
        auto y = point.at(1).get<float>();
        // Points are stored relative to the input image, but the color is read from the output, so
        // they are mapped first and then scaled to pixels.
        if (!coordinateConverter->convertCoord(Orv::ICoordConverter::kInputImage, Orv::ICoordConverter::kOutputImage,
                                               x, y, true, true)) {
            VUZ_ERROR("Can not convert CP coordinates to output image space to receive color!");
            return false;
        }
        if (!coordinateConverter->denormalizeCoords(Orv::ICoordConverter::kOutputImage, x, y)) {
            VUZ_ERROR("Can not denormilize coordinates to receive color for CP!");
            return false;
        }
        // The casts drop the fraction: 120.7 and 80.2 give a 3 by 3 box at 120, 80.
        const auto color =
            getColorFromTarget(target, Orv::Rect(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 3, 3));
        if (!color)
            return false;
        colors.emplace_back(static_cast<std::uint32_t>(id), *color);
        return true;
    });
    // Colors gathered before a cancel or a point that failed are still announced; an empty list
    // alone counts as failure here.
    if (colors.empty()) {
        VUZ_ERROR("Colors for LA's are empty!");
        sendEmptyResult(generalEngine);
        return;
    }
    results.cpColors = std::move(colors);
    generalEngine->announceResults(std::move(results));
}

} // namespace vel::plugin::logic
