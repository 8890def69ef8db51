// The measurements behind benchmarks/quell_compare.sh: noisy frames of the
// generated scenes, our noise reduction of them, and how close a result is
// to the clean scene, as a whole and region by region.
//
//   quell_compare prepare DIR [WIDTHxHEIGHT]       the clean scenes, their noisy frames and
//                                                  DIR/levels, each case's reference and noise
//   quell_compare prepare-photograph DIR NAME PPM [SIGMAS ISOS]
//                                                  a photograph's cases (white noise of
//                                                  SIGMAS, default 8,16,25; camera noise
//                                                  at ISOS, default 1600,6400), added to
//                                                  DIR/levels
//   quell_compare denoise IN OUT [LUMA [COLOR]]    our noise reduction (0..200 each, default 100)
//   quell_compare measure SCENE CLEAN IMAGE        a line "region PSNR SSIM" for the whole
//                                                  scene and each of its regions; for the
//                                                  landscape also "chroma LEAST MEAN", the
//                                                  share of C* the saturated patches keep
//   quell_compare noise CLEAN NOISY                 the automatic measurement against the noise
//                                                  the frame holds: a line "NODE SHARE MEASURED
//                                                  Y U V GENERATED Y U V" per brightness node
//                                                  (p-domain sigma; MEASURED 1 where it reports
//                                                  an area of that brightness)
//
// The scenes are "landscape" (the generator's usual scene) and "texture"
// (fur, hair, fabric, foliage, engraved lines and a flat patch).
#include <orvengine/Target.h>

#include "quell/NoiseData.h"
#include "render/ColorManagement.h"
#include "render/NoiseProfile.h"

#include <orv/Image.h>

#include <samplegen/ColorChart.h>
#include <samplegen/Metrics.h>
#include <samplegen/Render.h>
#include <samplegen/Scene.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

void writePpm(const samplegen::RgbImage& image, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width() << ' ' << image.height() << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.sizeBytes()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

samplegen::RgbImage readPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (!in || magic != "P6" || max != 255 || w < 1 || h < 1 || w > 65500 || h > 65500)
        throw std::runtime_error(path + " is not an 8-bit binary PPM");
    samplegen::RgbImage image(w, h, samplegen::SampleType::UInt8);
    in.read(reinterpret_cast<char*>(image.data()), std::streamsize(image.sizeBytes()));
    if (!in)
        throw std::runtime_error(path + " ends early");
    return image;
}

// A scene's name: the generator's two, or anything else for a photograph.
samplegen::SceneKind sceneKind(const std::string& name)
{
    if (name == "landscape")
        return samplegen::SceneKind::Landscape;
    if (name == "texture")
        return samplegen::SceneKind::FineTexture;
    return samplegen::SceneKind::Photograph;
}

samplegen::RgbImage scene(samplegen::SceneKind kind, int w, int h, bool noise, int iso,
                          samplegen::Demosaic demosaic = samplegen::Demosaic::None,
                          std::shared_ptr<const samplegen::RgbImage> photograph = {})
{
    samplegen::RenderOptions options;
    options.width = w;
    options.height = h;
    options.scene = kind;
    options.photograph = std::move(photograph);
    options.noise.enabled = noise;
    options.noise.iso = iso;
    options.sensor.demosaic = demosaic;
    return samplegen::render(options);
}

// The root mean square of a noisy frame less its clean one, in 8-bit levels.
double noiseLevel(const samplegen::RgbImage& clean, const samplegen::RgbImage& noisy)
{
    double sum = 0.0;
    const auto* a = reinterpret_cast<const std::uint8_t*>(clean.data());
    const auto* b = reinterpret_cast<const std::uint8_t*>(noisy.data());
    for (std::size_t i = 0; i < clean.sizeBytes(); ++i)
        sum += (double(b[i]) - a[i]) * (double(b[i]) - a[i]);
    return std::sqrt(sum / double(clean.sizeBytes()));
}

// DIR/<scene>-clean.ppm, DIR/<scene>-gauss<sigma>.ppm, DIR/landscape-iso<ISO>.ppm;
// the camera's noise DIR/<scene>-<demosaic><ISO>.ppm against DIR/<scene>-<demosaic>-clean.ppm,
// the same pipeline without noise. DIR/levels gets a line "SCENE CASE CLEAN SIGMA"
// for each case: its reference and its noise in 8-bit levels.
int prepare(const std::string& dir, int w, int h)
{
    std::ofstream levels(dir + "/levels");
    for (const char* name : {"landscape", "texture"}) {
        const samplegen::SceneKind kind = sceneKind(name);
        const std::string prefix = dir + "/" + name;
        writePpm(scene(kind, w, h, false, 400), prefix + "-clean.ppm");
        for (int sigma : {8, 16, 25}) {
            samplegen::RgbImage noisy = scene(kind, w, h, false, 400);
            samplegen::addGaussianNoise(noisy, sigma, std::uint64_t(sigma));
            writePpm(noisy, prefix + "-gauss" + std::to_string(sigma) + ".ppm");
            levels << name << " gauss" << sigma << " clean " << sigma << "\n";
        }
    }
    // The generator's sensor noise: shot and read noise, luminance and chroma,
    // and its level on the mid-tones.
    for (const auto& [iso, sigma] : {std::pair{1600, 6}, std::pair{6400, 12}}) {
        writePpm(scene(samplegen::SceneKind::Landscape, w, h, true, iso),
                 dir + "/landscape-iso" + std::to_string(iso) + ".ppm");
        levels << "landscape iso" << iso << " clean " << sigma << "\n";
    }
    // A camera's noise: a well-lit ISO 400 to a dark ISO 6400, through the
    // gradient-corrected demosaicking on both scenes and the bilinear one on
    // the landscape.
    const struct {
        const char* scene;
        const char* method;
        samplegen::Demosaic demosaic;
        std::vector<int> isos;
    } cameras[] = {{"landscape", "gradient", samplegen::Demosaic::GradientCorrected, {400, 1600, 6400}},
                   {"texture", "gradient", samplegen::Demosaic::GradientCorrected, {400, 1600, 6400}},
                   {"landscape", "bilinear", samplegen::Demosaic::Bilinear, {1600}}};
    for (const auto& c : cameras) {
        const samplegen::SceneKind kind = sceneKind(c.scene);
        const std::string prefix = dir + "/" + c.scene + "-" + c.method;
        const samplegen::RgbImage clean = scene(kind, w, h, false, 400, c.demosaic);
        writePpm(clean, prefix + "-clean.ppm");
        for (int iso : c.isos) {
            const samplegen::RgbImage noisy = scene(kind, w, h, true, iso, c.demosaic);
            writePpm(noisy, prefix + std::to_string(iso) + ".ppm");
            levels << c.scene << " " << c.method << iso << " " << c.method << "-clean " << noiseLevel(clean, noisy)
                   << "\n";
        }
    }
    return 0;
}

// A photograph's cases, as prepare makes the scenes': DIR/NAME-clean.ppm (the
// photograph), DIR/NAME-gauss<sigma>.ppm, and the camera's noise at each ISO
// through the gradient-corrected demosaicking, DIR/NAME-gradient<ISO>.ppm
// against DIR/NAME-gradient-clean.ppm; a line each in DIR/levels.
int preparePhotograph(const std::string& dir, const std::string& name, const std::string& path,
                      const std::vector<int>& sigmas, const std::vector<int>& isos)
{
    auto photo = std::make_shared<const samplegen::RgbImage>(readPpm(path));
    const int w = photo->width(), h = photo->height();
    std::ofstream levels(dir + "/levels", std::ios::app);
    const std::string prefix = dir + "/" + name;
    writePpm(*photo, prefix + "-clean.ppm");
    for (int sigma : sigmas) {
        samplegen::RgbImage noisy = readPpm(path);
        samplegen::addGaussianNoise(noisy, sigma, std::uint64_t(sigma));
        writePpm(noisy, prefix + "-gauss" + std::to_string(sigma) + ".ppm");
        levels << name << " gauss" << sigma << " clean " << sigma << "\n";
    }
    if (isos.empty())
        return 0;
    const auto kind = samplegen::SceneKind::Photograph;
    const auto demosaic = samplegen::Demosaic::GradientCorrected;
    const samplegen::RgbImage clean = scene(kind, w, h, false, 400, demosaic, photo);
    writePpm(clean, prefix + "-gradient-clean.ppm");
    for (int iso : isos) {
        const samplegen::RgbImage noisy = scene(kind, w, h, true, iso, demosaic, photo);
        writePpm(noisy, prefix + "-gradient" + std::to_string(iso) + ".ppm");
        levels << name << " gradient" << iso << " gradient-clean " << noiseLevel(clean, noisy) << "\n";
    }
    return 0;
}

std::vector<int> numberList(const std::string& text)
{
    std::vector<int> list;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        if (comma > at)
            list.push_back(std::stoi(text.substr(at, comma - at)));
        at = comma + 1;
    }
    return list;
}

Orv::Image* imageOf(const samplegen::RgbImage& frame)
{
    Orv::PixelData source(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, frame.width(), frame.height(), "input");
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(source.Row<std::uint8_t>(y), frame.row<std::uint8_t>(y), std::size_t(frame.width()) * 3);
    return Orv::CreateImageFromPixelData(source);
}

// Y, U and V of the p-domain of an 8-bit sRGB pixel, as the noise profile
// counts them.
std::array<float, 3> yuvOf(const samplegen::RgbImage& frame, int x, int y)
{
    const std::uint8_t* px = frame.row<std::uint8_t>(y) + 3 * x;
    float p[3];
    for (int c = 0; c < 3; ++c) {
        const float v = float(px[c]) / 255.0f;
        p[c] = Orv::render::toP(v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f));
    }
    std::array<float, 3> out;
    Orv::render::toYuv(p[0], p[1], p[2], out[0], out[1], out[2]);
    return out;
}

int nodeOf(float brightness)
{
    constexpr int kNodes = Orv::render::NoiseProfile::kNodes;
    return std::clamp(int(std::lround(brightness * (kNodes - 1))), 0, kNodes - 1);
}

int noise(const std::string& cleanPath, const std::string& noisyPath)
{
    const samplegen::RgbImage clean = readPpm(cleanPath), noisy = readPpm(noisyPath);
    const int w = noisy.width(), h = noisy.height();
    if (clean.width() != w || clean.height() != h)
        throw std::runtime_error("the frames differ in size");
    constexpr int kNodes = Orv::render::NoiseProfile::kNodes;
    // The noise the frame holds, by the brightness of the clean pixel.
    std::array<std::array<double, kNodes>, 3> generated{};
    std::array<std::size_t, kNodes> count{};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::array<float, 3> a = yuvOf(clean, x, y), b = yuvOf(noisy, x, y);
            const auto node = std::size_t(nodeOf(a[0]));
            ++count[node];
            for (std::size_t c = 0; c < 3; ++c)
                generated[c][node] += double(b[c] - a[c]) * (b[c] - a[c]);
        }
    // The measurement as quellapp asks for it, and the brightnesses of the
    // areas it reports.
    Orv::Image* image = imageOf(noisy);
    Orv::render::NoiseProfile profile;
    std::array<bool, kNodes> measured{};
    {
        Orv::Agent agent(*image);
        Orv::Dictionary parameters;
        parameters.SetValueForKey("QuellActive", Orv::Value(true));
        parameters.SetValueForKey("QuellMeasureMethod", Orv::Value("Automatic"));
        Orv::Target* target = agent.AddTarget("Estimation", Orv::kCorrectionModePreview, parameters);
        Orv::Size size;
        if (!target || !target->ComputeScaledOutputSize(2, size))
            throw std::runtime_error("no measurement");
        Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
        if (!target->ComputeScaledOutputImage(pixels, 2, nullptr))
            throw std::runtime_error("the measurement failed");
        const Orv::Dictionary out = target->GetOutputParams(2, false);
        const auto decoded =
            Orv::quell::decodeNoiseData(out.GetValueForKey("QuellEstimationProfile").AsByteArray());
        if (!decoded)
            throw std::runtime_error("the measurement holds no profile");
        profile = *decoded;
        for (const Orv::Value& v : out.GetValueForKey("QuellMeasureRectangles").AsValueArray()) {
            const Orv::Dictionary r = v.AsDictionary();
            const int x0 = int(std::lround(r.GetValueForKey("x").AsDouble() * w));
            const int y0 = int(std::lround(r.GetValueForKey("y").AsDouble() * h));
            const int x1 = std::min(w, x0 + int(std::lround(r.GetValueForKey("width").AsDouble() * w)));
            const int y1 = std::min(h, y0 + int(std::lround(r.GetValueForKey("height").AsDouble() * h)));
            double sum = 0.0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    sum += yuvOf(noisy, x, y)[0];
            measured[std::size_t(nodeOf(float(sum / std::max(1, (x1 - x0) * (y1 - y0)))))] = true;
        }
    }
    image->Release();
    for (std::size_t n = 0; n < kNodes; ++n) {
        std::printf("%zu %.3f %d", n, double(count[n]) / (double(w) * h), measured[n] ? 1 : 0);
        for (std::size_t c = 0; c < 3; ++c)
            std::printf(" %.5f", profile.sigma[c][n]);
        for (std::size_t c = 0; c < 3; ++c)
            std::printf(" %.5f", count[n] ? std::sqrt(generated[c][n] / double(count[n])) : 0.0);
        std::printf("\n");
    }
    return 0;
}

int denoise(const std::string& in, const std::string& out, int luma, int color)
{
    const samplegen::RgbImage frame = readPpm(in);
    Orv::Image* image = imageOf(frame);
    Orv::Dictionary parameters;
    parameters.SetValueForKey("QuellContrastNoise", Orv::Value(luma));
    parameters.SetValueForKey("QuellColorNoise", Orv::Value(color));
    double seconds = 0.0;
    samplegen::RgbImage result(frame.width(), frame.height(), samplegen::SampleType::UInt8);
    {
        Orv::Agent agent(*image);
        Orv::Target* target = agent.AddTarget("Quell", Orv::kCorrectionModeFinal, parameters);
        Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, frame.width(), frame.height(), "result");
        const auto start = std::chrono::steady_clock::now();
        const bool ok = target && target->ComputeOutputImage(pixels, nullptr);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok)
            throw std::runtime_error("the render failed");
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(result.row<std::uint8_t>(y), pixels.Row<std::uint8_t>(y), std::size_t(frame.width()) * 3);
    }
    image->Release();
    writePpm(result, out);
    std::printf("%.3f\n", seconds);
    return 0;
}

int measure(const std::string& sceneName, const std::string& cleanPath, const std::string& imagePath)
{
    const samplegen::SceneKind kind = sceneKind(sceneName);
    const samplegen::RgbImage clean = readPpm(cleanPath), image = readPpm(imagePath);
    const int w = clean.width(), h = clean.height();
    std::vector<std::pair<const char*, samplegen::Rect>> regions{{"whole", {0, 0, w, h}}};
    if (kind == samplegen::SceneKind::Photograph) {
        std::printf("whole %.2f %.4f\n", samplegen::psnr(clean, image), samplegen::ssim(clean, image));
        return 0;
    }
    if (kind == samplegen::SceneKind::FineTexture) {
        const samplegen::TextureLayout l = samplegen::textureLayout(w, h);
        regions.insert(regions.end(), {{"fur", l.fur}, {"hair", l.hair}, {"fabric", l.fabric},
                                       {"foliage", l.foliage}, {"engraved", l.engraved}, {"flat", l.flat}});
    } else {
        const samplegen::SceneLayout l = samplegen::sceneLayout(w, h);
        regions.insert(regions.end(), {{"sky", l.sky}, {"chart", l.chart}, {"skin", l.skinCenter},
                                       {"flat", l.flatPatch}, {"star", l.star}, {"texture", l.texture},
                                       {"ramp", l.ramp}, {"shadows", l.shadows}});
    }
    for (const auto& [name, area] : regions)
        std::printf("%s %.2f %.4f\n", name, samplegen::psnr(clean, image, area), samplegen::ssim(clean, image, area));
    if (kind == samplegen::SceneKind::FineTexture)
        return 0;
    // Chroma kept on the chart's saturated patches (C*ab above 40), each
    // measured whole, edges included, where bleeding shows.
    const samplegen::SceneLayout layout = samplegen::sceneLayout(w, h);
    double least = 1e9, sum = 0.0;
    int count = 0;
    for (const samplegen::Rect& patch : layout.patches) {
        const double c = samplegen::chroma(clean, patch);
        if (c < 40.0)
            continue;
        const double kept = samplegen::chroma(image, patch) / c;
        least = std::min(least, kept);
        sum += kept;
        ++count;
    }
    std::printf("chroma %.3f %.3f\n", count ? least : 0.0, count ? sum / count : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        if (command == "prepare" && (argc == 3 || argc == 4)) {
            int w = 1600, h = 1200;
            if (argc == 4 && std::sscanf(argv[3], "%dx%d", &w, &h) != 2)
                throw std::runtime_error("size must be WIDTHxHEIGHT");
            return prepare(argv[2], w, h);
        }
        if (command == "prepare-photograph" && (argc == 5 || argc == 7))
            return preparePhotograph(argv[2], argv[3], argv[4], numberList(argc == 7 ? argv[5] : "8,16,25"),
                                     numberList(argc == 7 ? argv[6] : "1600,6400"));
        if (command == "denoise" && argc >= 4 && argc <= 6) {
            const int luma = argc > 4 ? std::stoi(argv[4]) : 100;
            const int color = argc > 5 ? std::stoi(argv[5]) : luma;
            return denoise(argv[2], argv[3], luma, color);
        }
        if (command == "measure" && argc == 5)
            return measure(argv[2], argv[3], argv[4]);
        if (command == "noise" && argc == 4)
            return noise(argv[2], argv[3]);
        std::cerr << "usage: quell_compare prepare DIR [WxH] | prepare-photograph DIR NAME PPM [SIGMAS ISOS] | denoise IN OUT [LUMA [COLOR]] | measure SCENE CLEAN IMAGE | noise CLEAN NOISY\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "quell_compare: " << e.what() << "\n";
        return 1;
    }
}
