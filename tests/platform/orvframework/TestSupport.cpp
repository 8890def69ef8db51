#include "TestSupport.h"

#include "orv/Logging.h"

#include <samplegen/Render.h>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace orvtest {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> lines;
};

LogState& logState()
{
    static LogState state;
    return state;
}

void Capture(const char*, int level, const char* format, va_list arguments)
{
    char text[2048];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::lock_guard lock(logState().mutex);
    logState().lines.emplace_back(level, text);
}

} // namespace

OrvLogCapture::OrvLogCapture()
{
    Clear();
    Orv::SetLoggingToUseCallback(Capture);
}

OrvLogCapture::~OrvLogCapture()
{
    Orv::SetLoggingToUseCallback(nullptr);
}

bool OrvLogCapture::Contains(const std::string& text) const
{
    std::lock_guard lock(logState().mutex);
    for (const auto& line : logState().lines)
        if (line.second.find(text) != std::string::npos)
            return true;
    return false;
}

int OrvLogCapture::Problems() const
{
    std::lock_guard lock(logState().mutex);
    int count = 0;
    for (const auto& line : logState().lines)
        if (line.first >= 3)
            ++count;
    return count;
}

std::vector<std::string> OrvLogCapture::Lines() const
{
    std::lock_guard lock(logState().mutex);
    std::vector<std::string> lines;
    for (const auto& line : logState().lines)
        lines.push_back(line.second);
    return lines;
}

void OrvLogCapture::Clear()
{
    std::lock_guard lock(logState().mutex);
    logState().lines.clear();
}

Orv::PixelData Pattern(Orv::SampleType type, Orv::SampleLayout layout, int width, int height)
{
    Orv::PixelData pixels(type, layout, width, height, "pattern");
    const int channels = pixels.ChannelCount();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const unsigned hash = static_cast<unsigned>(x * 7919 + y * 104729 + c * 31337) * 2654435761u;
                const double ramp = (static_cast<double>(x) / width + static_cast<double>(y) / height + c * 0.3);
                const double value = std::fmod(ramp * 0.5 + (hash >> 24) / 2048.0, 1.0);
                const std::size_t index = static_cast<std::size_t>(x) * channels + c;
                switch (type) {
                case Orv::kSampleTypeUInt8: pixels.Row<std::uint8_t>(y)[index] = static_cast<std::uint8_t>(value * 255.0 + 0.5); break;
                case Orv::kSampleTypeUInt16:
                case Orv::kSampleTypeUInt16Raw: pixels.Row<std::uint16_t>(y)[index] = static_cast<std::uint16_t>(value * 65535.0 + 0.5); break;
                case Orv::kSampleTypeFloat32: pixels.Row<float>(y)[index] = static_cast<float>(value * 1.25 - 0.05); break;
                default: break;
                }
            }
        }
    }
    return pixels;
}

Orv::PixelData Scene(Orv::SampleType type, int width, int height)
{
    samplegen::RenderOptions options;
    options.width = width;
    options.height = height;
    options.sampleType = type == Orv::kSampleTypeUInt8    ? samplegen::SampleType::UInt8
                         : type == Orv::kSampleTypeFloat32 ? samplegen::SampleType::Float32
                                                            : samplegen::SampleType::UInt16;
    const samplegen::RgbImage frame = samplegen::render(options);
    const Orv::PixelData view = Orv::PixelData::CreateNoOwnership(
        1, const_cast<std::byte*>(frame.data()), type, Orv::kSampleLayoutRGB, frame.width(), frame.height(),
        static_cast<std::int32_t>(frame.rowBytes()));
    return view.Clone();
}

bool SamePixels(const Orv::PixelData& a, const Orv::PixelData& b)
{
    if (a.Size() != b.Size() || a.GetSampleType() != b.GetSampleType() || a.GetSampleLayout() != b.GetSampleLayout() ||
        !a.IsValid() || !b.IsValid())
        return false;
    const std::size_t bytes = static_cast<std::size_t>(a.Width()) * a.BytesPerPixel();
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row<std::uint8_t>(y), b.Row<std::uint8_t>(y), bytes) != 0)
            return false;
    return true;
}

int MaxDifference8(const Orv::PixelData& a, const Orv::PixelData& b)
{
    int worst = 0;
    const std::size_t samples = static_cast<std::size_t>(a.Width()) * a.ChannelCount();
    for (int y = 0; y < a.Height(); ++y)
        for (std::size_t i = 0; i < samples; ++i)
            worst = std::max(worst, std::abs(int(a.Row<std::uint8_t>(y)[i]) - int(b.Row<std::uint8_t>(y)[i])));
    return worst;
}

TempFolder::TempFolder()
{
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() /
             ("orvframework-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int Run(const std::string& program, const std::vector<std::string>& arguments, std::string& out)
{
    std::string command = program;
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    command += " 2>/dev/null";
    out.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

Orv::ByteArray Save(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return Orv::ByteArray(std::move(bytes));
}

} // namespace

Orv::ByteArray GrayProfile()
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    return Save(profile);
}

Orv::ByteArray WideGamutProfile()
{
    // Primaries near those of a wide-gamut working space, linear.
    cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE profile = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
    cmsFreeToneCurve(linear);
    return Save(profile);
}

Orv::ByteArray LabProfile()
{
    return Save(cmsCreateLab4Profile(nullptr));
}

Orv::ByteArray CmykProfile()
{
    // Only the header matters to what reads the profile's color model.
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    return Save(profile);
}

} // namespace orvtest
