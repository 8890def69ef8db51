/*
 * Each overridden query only stores its arguments and callback in a public vector and returns, so
 * the caller sees a pending request. A test then picks an entry and calls its answer itself,
 * early, late or not at all. Everything else runs as in the base engine.
 */
#pragma once

// The real general engine, whose two luminosity-map queries wait for the
// test's answer, given in the order the test likes.

#include "ControllerServices.h"

#include "GeneralProcessingEngine.h"

#include <string>
#include <vector>

namespace localadjustments_test {

class AnsweringEngine : public corrections_test::OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine> {
public:
    struct GrayQuery {
        Orv::VecBase2D_T<std::int32_t> point;
        std::uint32_t radius;
        vel::plugin::logic::ProcessingTarget target;
        GrayLevelCallback answer;
    };
    struct PointQuery {
        float gray;
        Orv::VecBase2D_T<float> near;
        float tolerance;
        vel::plugin::logic::ProcessingTarget target;
        PointCallback answer;
        std::string id;
    };
    using OwnPartsEngine::OwnPartsEngine;
    void requestGrayLevelAtPoint(Orv::VecBase2D_T<std::int32_t> point, std::uint32_t radius,
                                 vel::plugin::logic::ProcessingTarget target, GrayLevelCallback callback) override
    {
        // Growing the vector can move its entries. A test whose answer may cause another query
        // should move the callback out of the entry before calling it.
        grays.push_back({point, radius, target, std::move(callback)});
    }
    void requestPointFromGrayLevel(float gray, Orv::VecBase2D_T<float> near, float tolerance,
                                   vel::plugin::logic::ProcessingTarget target, PointCallback callback,
                                   const std::string& id) override
    {
        points.push_back({gray, near, tolerance, target, std::move(callback), id});
    }
    // Entries stay in the order they were asked, and answering one does not remove it; a test that
    // counts queries has to clear the vector or remember its size.
    std::vector<GrayQuery> grays;
    std::vector<PointQuery> points;
};

} // namespace localadjustments_test
