// The executable's configuration, read from its own main source, whose main
// is renamed here.
#define main analoglumoMain
#include "analoglumo/main.cpp"
#undef main

#include "VariantConfigs.h"

std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> variantapps_test::analoglumoConfig()
{
    return std::make_shared<Config>();
}
