// The grain types: the engine's own grain, color films and black-and-white
// films (the black-and-white application's film types).
#include <orvengine/Catalogue.h>

namespace Orv {

namespace {

const std::set<std::string>& blackAndWhiteGrains()
{
    static const std::set<std::string> grains{"Infrared 200", "Ortho 25", "Pan 100", "Pan 125", "Pan 1600",
                                              "Pan 200",      "Pan 25",   "Pan 400", "Pan 50",  "Pan 800"};
    return grains;
}

} // namespace

std::set<std::string> GrainCorrection::GetGrainIdentifiers()
{
    std::set<std::string> all{"Original",           "Color Negative 100", "Color Negative 200",
                              "Color Negative 400", "Color Negative 800", "Slide 50",
                              "Slide 100",          "Instant"};
    all.insert(blackAndWhiteGrains().begin(), blackAndWhiteGrains().end());
    return all;
}

std::set<std::string> GrainCorrection::GetBlackAndWhiteFilmGrainIdentifiers()
{
    return blackAndWhiteGrains();
}

} // namespace Orv
