// paramsextractor: the plug-in parameters stored in an image, into a file.

#include "paramsextractor/ParamsExtractor.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <iostream>

int main(int argc, char** argv)
{
    auto console = spdlog::stdout_color_mt("paramsextractor");
    console->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%^%l%$] [%!] [%s:%#] %v");
    spdlog::set_default_logger(console);
    paramsextractor::installFrameworkLog();
    return paramsextractor::runCommandLine(argc, argv, std::cerr);
}
