// Writes synthetic sample photographs, single or as a bracketed series, as
// JPEG and TIFF files with EXIF.
#include "Arguments.h"
#include "SampleFile.h"
#include "samplegen/Bracket.h"
#include "samplegen/Render.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

using vzsamples::Arguments;
using vzsamples::FileKind;

const char* extension(FileKind kind) { return kind == FileKind::Jpeg ? ".jpg" : ".tif"; }

// Gives the offset as it appears in file names and the motion file, with a sign unless it is zero:
// 2 becomes "+2", -0.5 stays "-0.5". The early return is needed because "%+g" would print "+0", or
// "-0" for a negative zero.
std::string evText(double ev)
{
    if (ev == 0.0)
        return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%+g", ev);
    return text;
}

// One file to write per picture; pictures of the same depth share their rendering.
struct Output {
    FileKind kind;
    int depth;
};

// Every format in every depth it holds, each once.
std::vector<Output> outputs(const Arguments& a)
{
    std::vector<Output> list;
    // Walks the fixed values and looks each up in the arguments, so "--depth 8,8" or "--format
    // jpeg,jpg" yields no file twice. The defaults give three outputs: JPEG in 8 bits, TIFF in 8
    // and TIFF in 16.
    for (int depth : {8, 16})
        if (std::find(a.depths.begin(), a.depths.end(), depth) != a.depths.end())
            for (FileKind kind : {FileKind::Jpeg, FileKind::Tiff})
                if (std::find(a.formats.begin(), a.formats.end(), kind) != a.formats.end() &&
                    (kind == FileKind::Tiff || depth == 8))
                    list.push_back({kind, depth});
    return list;
}

samplegen::RenderOptions renderOptions(const Arguments& a, int depth,
                                       const std::shared_ptr<const samplegen::RgbImage>& photograph)
{
    samplegen::RenderOptions o;
    o.width = a.width;
    o.height = a.height;
    // Without a photograph the scene keeps the default of RenderOptions.
    if (photograph) {
        o.scene = samplegen::SceneKind::Photograph;
        o.photograph = photograph;
    }
    o.seed = a.seed;
    o.sampleType = depth == 8 ? samplegen::SampleType::UInt8 : samplegen::SampleType::UInt16;
    o.noise.enabled = a.noise;
    o.noise.iso = a.iso;
    o.sensor.demosaic = a.demosaic;
    o.vignetting = a.vignetting;
    return o;
}

samplegen::BracketMotion motion(const Arguments& a)
{
    samplegen::BracketMotion m;
    m.maxShift = a.shift;
    // The turned frame is set only when there is something to turn or scale; for three offsets it
    // is index 2. The bracket must not be empty here, or the index would be -1; run() calls this
    // only for a series.
    if (a.rotation != 0.0 || a.scale != 1.0) {
        m.turnedFrame = static_cast<int>(a.bracket.size()) - 1;
        m.rotation = a.rotation;
        m.scale = a.scale;
    }
    if (a.movingObject) {
        // Across the sky, one eighth of the width further in each frame.
        m.object.x = 0.15f * static_cast<float>(a.width);
        // At 1200x800 the object starts at x = 180 and y = 176 with a radius of 40 and moves on by
        // 150 per frame, so it is at x = 480 in the third.
        m.object.y = 0.22f * static_cast<float>(a.height);
        m.object.radius = 0.05f * static_cast<float>(a.height);
        m.objectStepX = 0.125f * static_cast<float>(a.width);
    }
    return m;
}

void write(const samplegen::RgbImage& image, const samplegen::ExifData& exif, const Output& output,
           const std::filesystem::path& path, const Arguments& a)
{
    vzsamples::writeSampleFile(image, exif, output.kind, path, a.compressTiff, a.ppi);
    // Printed after the write, which throws on failure, so standard output lists only files that
    // were written.
    std::printf("%s\n", path.c_str());
}

// Where each frame lies, once per series (every depth renders the same poses).
void writeMotion(const Arguments& a, const std::vector<samplegen::BracketFrame>& frames)
{
    if (a.motionFile.empty())
        return;
    // Mode "w" empties the file first. With two depths this function runs twice, and the second
    // pass replaces the lines of the first instead of adding to them.
    std::FILE* file = std::fopen(a.motionFile.c_str(), "w");
    if (!file)
        throw std::runtime_error("cannot write " + a.motionFile.string());
    // The name in front matches the start of the picture's file name, without depth and extension:
    // the first frame at -2 EV is "bracket-1_-2EV".
    for (std::size_t i = 0; i < frames.size(); ++i)
        std::fprintf(file, "bracket-%zu_%sEV %d %d %.6f %.6f\n", i + 1, evText(frames[i].ev).c_str(), frames[i].shiftX,
                     frames[i].shiftY, frames[i].rotation, frames[i].scale);
    // Output is buffered, so a full disk may show only when the file is closed.
    if (std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + a.motionFile.string());
}

// Takes the arguments by value because it fills in the photograph's size below. Files written
// before a failure are left in place.
void run(Arguments a)
{
    std::shared_ptr<const samplegen::RgbImage> photograph;
    if (!a.photograph.empty()) {
        photograph = vzsamples::readPhotograph(a.photograph);
        // A size from the command line wins over the photograph's own. This has to be settled
        // before the render options and the file names are made from it.
        if (!a.haveSize) {
            a.width = photograph->width();
            a.height = photograph->height();
        }
    }
    std::error_code error;
    // A folder that already exists is no error; the error code form allows a message that names
    // the folder.
    std::filesystem::create_directories(a.out, error);
    if (error)
        throw std::runtime_error("cannot create " + a.out.string() + ": " + error.message());
    const std::vector<Output> list = outputs(a);
    // Renders once per depth and writes that result in each format wanted, so the 8-bit JPEG and
    // TIFF show the same picture, noise included. A depth without an output is skipped before the
    // costly rendering.
    for (int depth : {8, 16}) {
        if (std::none_of(list.begin(), list.end(), [&](const Output& o) { return o.depth == depth; }))
            continue;
        const samplegen::RenderOptions options = renderOptions(a, depth, photograph);
        const std::string suffix = "-" + std::to_string(depth) + "bit";
        if (a.bracket.empty()) {
            const samplegen::RgbImage image = samplegen::render(options);
            const std::string stem = "sample-" + std::to_string(a.width) + "x" + std::to_string(a.height) + suffix;
            for (const Output& o : list)
                if (o.depth == depth)
                    write(image, samplegen::exifFor(options), o, a.out / (stem + extension(o.kind)), a);
        } else {
            // Both depths start from the same seed and motion, which is why their frames lie
            // alike.
            const auto frames = samplegen::renderBracket(options, a.bracket, motion(a));
            writeMotion(a, frames);
            // The running number keeps the names apart when the same offset is given twice: "0,0"
            // gives "bracket-1_0EV" and "bracket-2_0EV".
            for (std::size_t i = 0; i < frames.size(); ++i) {
                const std::string stem =
                    "bracket-" + std::to_string(i + 1) + "_" + evText(frames[i].ev) + "EV" + suffix;
                for (const Output& o : list)
                    if (o.depth == depth)
                        write(frames[i].image, frames[i].exif, o, a.out / (stem + extension(o.kind)), a);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    try {
        // Starts at argv + 1 to leave out the program name, which parseArguments() doesn't expect.
        arguments = vzsamples::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "vzsamples: %s\n%s", e.what(), vzsamples::kUsage);
        return 2;
    }
    if (arguments.help) {
        // Help that was asked for goes to standard output with exit code 0; after a bad command
        // line the same text goes to standard error with 2.
        std::fputs(vzsamples::kUsage, stdout);
        return 0;
    }
    // std::invalid_argument is caught ahead of its base std::exception, so input refused during
    // rendering exits with 2 like a bad option, while other failures, such as a file that can't be
    // written, exit with 1.
    try {
        run(arguments);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "vzsamples: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vzsamples: %s\n", e.what());
        return 1;
    }
    return 0;
}
