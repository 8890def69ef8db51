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

} // namespace
