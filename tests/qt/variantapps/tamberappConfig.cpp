// The executable's configuration, read from its own main source, whose main
// is renamed here.
#define main tamberappMain
#include "tamberapp/main.cpp"
#undef main

#include "VariantConfigs.h"

std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> variantapps_test::tamberappConfig()
{
    return std::make_shared<Config>();
}
