#include <HdrConfig.h>
#include <common/ApplicationConfiguration.h>
#include <testsupport/TestRoot.h>

#include <gtest/gtest.h>

namespace {

// Built before main, so that no store of the tests lies in the real home.
testsupport::TestRoot g_root;

// The earlier generations' product names come from the running application.
class HdrApplication : public testing::Environment {
public:
    void SetUp() override { ui::common::ApplicationConfiguration::instance().init(hdr::makeConfig()); }
};

const auto* const g_app = testing::AddGlobalTestEnvironment(new HdrApplication);

} // namespace
