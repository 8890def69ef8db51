#pragma once

#include "samplegen/CameraNoise.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vzsamples {

enum class FileKind { Jpeg, Tiff };

struct Arguments {
    std::filesystem::path out;
    int width = 1200;
    int height = 800;
    bool haveSize = false;
    std::filesystem::path photograph; // a photograph as the scene (empty: the synthetic scene)
    std::filesystem::path motionFile; // where each frame of a series lies (empty: not written)
    std::uint64_t seed = 1;
    std::vector<FileKind> formats{FileKind::Jpeg, FileKind::Tiff};
    std::vector<int> depths{8, 16};
    bool compressTiff = true; // LZW
    int iso = 400;
    bool noise = true;
    samplegen::Demosaic demosaic = samplegen::Demosaic::None; // a Bayer sensor's noise when set
    float vignetting = 0.0f;
    std::vector<double> bracket; // empty: one image
    int shift = 0;
    double rotation = 0.0; // the last frame of a series turned by this (degrees)
    double scale = 1.0;    // and scaled by this
    bool movingObject = false;
    int ppi = 0; // 0: no resolution recorded
    bool help = false;
};

// Parses the command line (without the program name); throws
// std::invalid_argument with a message for the user on bad input.
Arguments parseArguments(const std::vector<std::string>& args);

extern const char* const kUsage;

} // namespace vzsamples
