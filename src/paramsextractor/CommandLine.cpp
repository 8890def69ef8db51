#include "paramsextractor/ParamsExtractor.h"

#include <boost/program_options.hpp>

#include <exception>
#include <string>

namespace po = boost::program_options;

namespace paramsextractor {

int runCommandLine(int argc, const char* const* argv, std::ostream& err)
{
    po::options_description options("Allowed options", 80, 40);
    options.add_options()
        ("help,h", "print usage message")
        ("input-file", po::value<std::string>(), "name of input tiff file")
        ("output-file", po::value<std::string>(), "name of output file with parameters");
    po::positional_options_description positional;
    positional.add("input-file", 1).add("output-file", 1);

    po::variables_map values;
    try {
        po::store(po::command_line_parser(argc, argv).options(options).positional(positional).run(), values);
        po::notify(values);
    } catch (const std::exception& e) {
        err << "Error " << e.what() << "\n";
        return kExitUsage;
    }
    if (values.count("help") || !values.count("input-file") || !values.count("output-file")) {
        err << "Usage:\n paramtool [options] " << positional.name_for_position(0) << " "
            << positional.name_for_position(1) << "\n"
            << options << "\n";
        return kExitUsage;
    }
    return extractPluginParams(values["input-file"].as<std::string>(), values["output-file"].as<std::string>());
}

} // namespace paramsextractor
