#include "TestEnvironment.h"

#include <HdrConfig.h>
#include <common/ApplicationConfiguration.h>

#include <QUuid>
#include <gtest/gtest.h>

namespace uiservices_test {

namespace {

// Built before main, so that no store of the tests lies in the real home.
testsupport::TestRoot g_root;

class HdrApplication : public testing::Environment {
public:
    void SetUp() override { ui::common::ApplicationConfiguration::instance().init(hdr::makeConfig()); }
};

const auto* const g_app = testing::AddGlobalTestEnvironment(new HdrApplication);

} // namespace

testsupport::TestRoot& root()
{
    return g_root;
}

std::unique_ptr<QSettings> freshStore()
{
    const auto file = g_root.path() / ("store-" + QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".ini");
    return std::make_unique<QSettings>(QString::fromStdString(file.string()), QSettings::IniFormat);
}

} // namespace uiservices_test
