// The executable's configuration, read from its own main source, whose main
// is renamed here.
#define main silverlumoMain
#include "silverlumo/main.cpp"
#undef main

#include "VariantConfigs.h"

std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> variantapps_test::silverlumoConfig()
{
    return std::make_shared<Config>();
}
