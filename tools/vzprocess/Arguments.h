#pragma once

#include <string>
#include <vector>

namespace vzprocess {

struct Arguments {
    std::string input;
    std::string corrections; // a JSON file; empty: the corrections stored in the input
    std::string output;      // empty: open only
    bool nonDestructive = false;
    std::string application; // empty: the one a non-destructive input names, else tamberapp
    unsigned jpegQuality = 90;
    bool tiffCompression = false;
    bool printCorrections = false;
    bool verbose = false;
    bool help = false;
};

extern const char* const kUsage;

// std::invalid_argument for anything it cannot use.
Arguments parseArguments(const std::vector<std::string>& arguments);

} // namespace vzprocess
