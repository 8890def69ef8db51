#pragma once

// For each application, corrections that change a photograph visibly, as a
// recorded step of its filter stores them (none for the HDR application,
// whose silent replay applies its defaults).
namespace hostplugin_test {

struct ApplicationCorrections {
    const char* product;
    const char* corrections;
};

inline constexpr ApplicationCorrections kApplicationCorrections[] = {
    {"analoglumo", R"({"ZozuraLumoParams": [{"FerrikLensVignette": {"vigStrength": 100, "vigSize": 100}}]})"},
    {"colorlumo",
     R"({"ColorLumoActive": true, "ColorLumoParams": [{"BrillianceWarmth": {"warmth": 100, "baseFill": 1.0}}]})"},
    {"quellapp", R"({"QuellActive": true, "QuellContrastNoise": 200, "QuellColorNoise": 200})"},
    {"hdrlumo", ""},
    {"sharpenout", R"({"OutputRazodivazActive": true, "OutputSharpeningStrength": 180})"},
    {"veradoreza", R"({"VorUduzorariStrength": 100})"},
    {"silverlumo", R"({"DuvuroLumoParams": {"GlobalAdjustments": {"globalBrightness": 80}}})"},
    {"tamberapp", R"({"TamberParams": {"TamberBrightness": 80}})"},
};

} // namespace hostplugin_test
