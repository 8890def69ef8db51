// vzfilterthumbs <output folder> <filter.json>...
// Draws the picture of every shipped filter: the generated sample rendered
// with the filter's default preset (the one marked "isDefault", else the
// first, else no values at all) as the filter's application stacks it, saved
// as <output folder>/<file name without ".json">.jpg. The seed database
// names these pictures as the filters' icons (res/db/README.md).
#include <ValueToJson.h>
#include <orvengine/SamplePicture.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// The key under which each application with dynamic filters stacks them
// (its correction model's "dynamicFilterKey"), by application id.
const std::map<int, std::string> kFilterStacks{{2, "ColorLumoParams"}, {3, "ZozuraLumoParams"}};

nlohmann::json readJson(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

nlohmann::json defaultPreset(const nlohmann::json& filter)
{
    const nlohmann::json presets = filter.value("presets", nlohmann::json::array());
    for (const auto& preset : presets)
        if (preset.value("isDefault", false))
            return preset.value("dictionary", nlohmann::json::object());
    return presets.empty() ? nlohmann::json::object() : presets.front().value("dictionary", nlohmann::json::object());
}

void drawPicture(const std::filesystem::path& file, const std::filesystem::path& output)
{
    const nlohmann::json filter = readJson(file);
    const auto stack = kFilterStacks.find(filter.at("applicationId").get<int>());
    if (stack == kFilterStacks.end())
        throw std::runtime_error("the application has no filter stack");
    nlohmann::json parameters;
    parameters[stack->second] = nlohmann::json::array({{{filter.at("engineKey").get<std::string>(), defaultPreset(filter)}}});
    const Orv::Dictionary dictionary = vel::ValueFromJson(parameters.dump()).AsDictionary();
    std::string error;
    if (!Orv::RenderSamplePicture(dictionary, (output / file.stem()).string() + ".jpg", error))
        throw std::runtime_error(error);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vzfilterthumbs <output folder> <filter.json>...\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(output, ec);
    for (int i = 2; i < argc; ++i) {
        try {
            drawPicture(argv[i], output);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vzfilterthumbs: %s: %s\n", argv[i], e.what());
            return 1;
        }
    }
    return 0;
}
