/*
 * Pins down when an update request reaches listeners and when it is held instead. While disabled,
 * a request is dropped with an info message; while enabled, each one fires updateRequested, and
 * with no slot connected it waits for takeUnheardRequest, which hands it out once.
 */
#include "HistogramController.h"

#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using vel::plugin::logic::HistogramController;

constexpr const char* kSkipped = "Histogram update requested in disabled state. Skipping";

TEST(HistogramController, RelaysRequestsOnlyWhileEnabled)
{
    testsupport::LogCapture log;
    HistogramController controller;
    int requests = 0;
    auto connection = controller.updateRequested.connect([&] { ++requests; });

    EXPECT_FALSE(controller.isEnabled());
    controller.requestUpdate();
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(log.contains(spdlog::level::info, kSkipped));

    // The message logged by the disabled request has to go first, or the later check that enabled
    // requests log no skip would find it.
    log.clear();
    controller.setEnabled(true);
    EXPECT_TRUE(controller.isEnabled());
    EXPECT_EQ(requests, 0) << "enabling alone asks for nothing";
    controller.requestUpdate();
    controller.requestUpdate();
    EXPECT_EQ(requests, 2);
    EXPECT_FALSE(log.containsText(kSkipped));

    controller.setEnabled(false);
    controller.requestUpdate();
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(log.contains(spdlog::level::info, kSkipped));
}

// A request nobody hears (the engine does not listen while an image loads)
// is kept for the engine to take once; one heard, or made while disabled,
// is not.
TEST(HistogramController, KeepsARequestNobodyHeardUntilItIsTaken)
{
    HistogramController controller;
    controller.setEnabled(true);
    controller.requestUpdate();
    EXPECT_TRUE(controller.takeUnheardRequest());
    EXPECT_FALSE(controller.takeUnheardRequest()) << "taken twice";

    int requests = 0;
    {
        // The scoped connection drops its slot at the end of the block, so the last request runs
        // with no listener and only the disabled state keeps it from being held.
        boost::signals2::scoped_connection connection = controller.updateRequested.connect([&] { ++requests; });
        controller.requestUpdate();
        EXPECT_EQ(requests, 1);
        EXPECT_FALSE(controller.takeUnheardRequest()) << "a heard request kept";
    }
    controller.setEnabled(false);
    controller.requestUpdate();
    EXPECT_FALSE(controller.takeUnheardRequest()) << "a request while disabled kept";
}

} // namespace
