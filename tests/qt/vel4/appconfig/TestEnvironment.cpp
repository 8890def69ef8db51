#include "TestEnvironment.h"

#include <common/ApplicationConfiguration.h>

#include <gtest/gtest.h>

namespace appconfig_test {

namespace {

// Built before main, so that HOME and the XDG folders point here before the
// application object or any settings store exists.
testsupport::TestRoot g_root;
QString g_firstRunLanguage;

class FirstRun : public testing::Environment {
public:
    void SetUp() override
    {
        ui::common::machineSettings().setValue(QStringLiteral("currentLanguage"), 0);
        g_firstRunLanguage = ui::common::ApplicationConfiguration::instance().currentLanguage();
    }
};

const auto* const g_firstRun = testing::AddGlobalTestEnvironment(new FirstRun);

} // namespace

testsupport::TestRoot& root()
{
    return g_root;
}

QString firstRunLanguage()
{
    return g_firstRunLanguage;
}

void clearStores()
{
    ui::common::globalSettings().clear();
    ui::common::machineSettings().clear();
}

} // namespace appconfig_test
