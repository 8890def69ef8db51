/*
 * Turns the command line into an Arguments value, starting from the defaults in the struct and
 * overwriting them option by option. Values are checked as they are read, by helpers that name the
 * option in their message; rules that join several options are checked after the loop, so options
 * may come in any order. Bad input leaves through std::invalid_argument, and no partly filled
 * result reaches the caller.
 */
#include "Arguments.h"

#include "samplegen/Scene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vzsamples {

const char* const kUsage =
    "usage: vzsamples --out DIR [--size WxH] [--seed N] [--format jpeg,tiff] [--depth 8,16]\n"
    "                 [--iso N] [--no-noise] [--bayer bilinear|gradient] [--vignetting V]\n"
    "                 [--bracket EV,EV,...] [--shift N] [--rotation DEG] [--scale S] [--moving-object]\n"
    "                 [--tiff-compression lzw|none] [--ppi N] [--photograph FILE] [--motion-file FILE]\n"
    "Writes synthetic sample photographs with EXIF into DIR (created if missing).\n"
    "  --size WxH       image size in pixels (default 1200x800, with --photograph its size)\n"
    "  --photograph FILE  record this photograph (JPEG or TIFF, RGB) instead of the synthetic\n"
    "                   scene: its values are what the camera records at 0 EV; frames show its\n"
    "                   middle and mirror it beyond its edges\n"
    "  --seed N         noise seed (default 1)\n"
    "  --format LIST    jpeg and/or tiff (default jpeg,tiff)\n"
    "  --depth LIST     8 and/or 16 bits per sample; JPEG is written in 8 bits only (default 8,16)\n"
    "  --iso N          sensor ISO, which sets the noise level (default 400)\n"
    "  --no-noise       no sensor noise\n"
    "  --bayer METHOD   record through a Bayer sensor and demosaic it, bilinear or gradient-corrected:\n"
    "                   noise per sensor sample, spread over its neighbours (default: none)\n"
    "  --vignetting V   lens falloff strength, 0 for none (default 0)\n"
    "  --bracket LIST   a bracketed series with these EV offsets, e.g. -2,0,2\n"
    "  --shift N        displace the frames of a series by up to N pixels (default 0)\n"
    "  --rotation DEG   turn the last frame of a series by DEG degrees (-45 to 45, default 0)\n"
    "  --scale S        scale the last frame of a series by S (0.5 to 2, default 1)\n"
    "  --moving-object  a round object crosses the scene, at another place in each frame\n"
    "  --motion-file FILE  write where each frame of the series lies, a line per frame:\n"
    "                   \"bracket-I_EVEV SHIFTX SHIFTY ROTATION SCALE\" (RenderOptions' pose)\n"
    "  --tiff-compression lzw|none  how TIFF files are stored (default lzw)\n"
    "  --ppi N          record N pixels per inch (JPEG density, TIFF resolution; default none)\n";

namespace {

// Being [[noreturn]], it lets the checks below go on without an else or a dummy return value.
[[noreturn]] void fail(const std::string& message) { throw std::invalid_argument(message); }

// Reads the whole text as one number, independent of the locale. from_chars skips no leading
// blanks and takes no plus sign, so " 5" and "+2" fail. With an unsigned T a minus sign fails as
// well, and a value out of T's range is reported through ec.
template <class T> T number(const std::string& text, const std::string& option)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr shows where reading stopped: for "12px" it points at "p", not at the end, so the
    // trailing text is refused rather than dropped.
    if (ec != std::errc() || ptr != end || text.empty())
        fail("option " + option + ": \"" + text + "\" is not a valid number");
    // from_chars accepts "inf" and "nan". NaN has to be stopped here because it compares false
    // with everything and would pass the range checks of the options, such as "scale < 0.5 ||
    // scale > 2.0".
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value))
            fail("option " + option + ": \"" + text + "\" is not a finite number");
    return value;
}

// Cuts the text at its commas: "8,16" gives "8" and then, with start at 2, "16". The result holds
// at least one item and no empty one, since "", "8," and "8,,16" all fail. The callers rely on
// that to keep their lists from ending up empty.
std::vector<std::string> splitList(const std::string& text, const std::string& option)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (items.back().empty())
            fail("option " + option + ": empty item in \"" + text + "\"");
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

} // namespace

Arguments parseArguments(const std::vector<std::string>& args)
{
    Arguments a;
    bool haveOut = false;
    bool haveMotion = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Moves i on to the option's value, so each branch may call it just once. The next
        // argument is taken whatever it looks like: "--out --seed" makes "--seed" the folder. The
        // reference option still names the option itself afterwards.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                fail("option " + option + " needs a value");
            return args[++i];
        };
        if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so an invalid option elsewhere on the line still fails
            // instead of showing the help.
            a.help = true;
        } else if (option == "--out") {
            a.out = value();
            // An empty folder name counts as none, and the check after the loop then reports it.
            // With a repeated option the last one decides.
            haveOut = !a.out.empty();
        } else if (option == "--size") {
            const std::string& text = value();
            const std::size_t x = text.find('x');
            if (x == std::string::npos)
                fail("option --size: \"" + text + "\" is not WIDTHxHEIGHT");
            // For "1200x800" the x is at 4, which gives 1200 and 800. Only the first x splits, so
            // "1200x800x2" leaves "800x2" for the height and number() refuses it.
            a.width = number<int>(text.substr(0, x), option);
            a.height = number<int>(text.substr(x + 1), option);
            // Tells a size the user asked for from the default one, even when both are 1200x800;
            // with a photograph only a size asked for overrides the picture's own.
            a.haveSize = true;
            try {
                // Called only for the exception it throws on a size it rejects; the layout is
                // dropped. Catching it here puts the option's name in front of the message.
                samplegen::sceneLayout(a.width, a.height);
            } catch (const std::invalid_argument& e) {
                fail("option --size: " + std::string(e.what()));
            }
        } else if (option == "--seed") {
            a.seed = number<std::uint64_t>(value(), option);
        } else if (option == "--format") {
            // The list replaces the default instead of adding to it. Duplicates such as "jpeg,jpg"
            // are kept here.
            a.formats.clear();
            for (const std::string& item : splitList(value(), option)) {
                if (item == "jpeg" || item == "jpg")
                    a.formats.push_back(FileKind::Jpeg);
                else if (item == "tiff" || item == "tif")
                    a.formats.push_back(FileKind::Tiff);
                else
                    fail("option --format: unknown format \"" + item + "\" (jpeg or tiff)");
            }
        } else if (option == "--depth") {
            a.depths.clear();
            for (const std::string& item : splitList(value(), option)) {
                const int depth = number<int>(item, option);
                if (depth != 8 && depth != 16)
                    fail("option --depth: " + item + " bits are not supported (8 or 16)");
                a.depths.push_back(depth);
            }
        } else if (option == "--tiff-compression") {
            const std::string& kind = value();
            if (kind != "lzw" && kind != "none")
                fail("option --tiff-compression: unknown compression \"" + kind + "\" (lzw or none)");
            a.compressTiff = kind == "lzw";
        } else if (option == "--iso") {
            a.iso = number<int>(value(), option);
            if (a.iso <= 0)
                fail("option --iso: the ISO must be positive");
        } else if (option == "--no-noise") {
            a.noise = false;
        } else if (option == "--bayer") {
            const std::string& method = value();
            if (method == "bilinear")
                a.demosaic = samplegen::Demosaic::Bilinear;
            else if (method == "gradient")
                a.demosaic = samplegen::Demosaic::GradientCorrected;
            else
                fail("option --bayer: unknown demosaicking \"" + method + "\" (bilinear or gradient)");
        } else if (option == "--vignetting") {
            a.vignetting = number<float>(value(), option);
            if (a.vignetting < 0.0f)
                fail("option --vignetting: the strength must not be negative");
        } else if (option == "--bracket") {
            a.bracket.clear();
            // Negative offsets work as they stand: "-2,0,2" becomes -2.0, 0.0 and 2.0 in that
            // order, which is also the order of the frames.
            for (const std::string& item : splitList(value(), option))
                a.bracket.push_back(number<double>(item, option));
        } else if (option == "--shift") {
            a.shift = number<int>(value(), option);
            // Records that the option was given, not that it changes anything, so "--shift 0"
            // without a bracket is refused as well.
            haveMotion = true;
            if (a.shift < 0)
                fail("option --shift: the shift must not be negative");
        } else if (option == "--rotation") {
            a.rotation = number<double>(value(), option);
            haveMotion = true;
            if (std::abs(a.rotation) > 45.0)
                fail("option --rotation: the angle must be between -45 and 45 degrees");
        } else if (option == "--scale") {
            a.scale = number<double>(value(), option);
            haveMotion = true;
            if (a.scale < 0.5 || a.scale > 2.0)
                fail("option --scale: the scale must be between 0.5 and 2");
        } else if (option == "--ppi") {
            a.ppi = number<int>(value(), option);
            if (a.ppi <= 0 || a.ppi > 65535)
                fail("option --ppi: the resolution must be between 1 and 65535 pixels per inch");
        } else if (option == "--motion-file") {
            a.motionFile = value();
            haveMotion = true;
        } else if (option == "--photograph") {
            a.photograph = value();
            if (a.photograph.empty())
                fail("option --photograph: the file name is empty");
        } else if (option == "--moving-object") {
            a.movingObject = true;
            haveMotion = true;
        } else {
            fail("unknown option \"" + option + "\"");
        }
    }
    // Leaves before the checks below, so that "--help" works without "--out".
    if (a.help)
        return a;
    if (!haveOut)
        fail("--out DIR is required");
    if (haveMotion && a.bracket.empty())
        fail("--shift, --rotation, --scale, --moving-object and --motion-file apply to a bracketed series only (--bracket)");
    // Refuses only a combination that would produce no file at all. "--depth 16 --format jpeg"
    // fails, while "--depth 16" alone passes because the default formats include TIFF; the 16-bit
    // JPEG is then left out.
    const bool only16 = std::none_of(a.depths.begin(), a.depths.end(), [](int d) { return d == 8; });
    const bool onlyJpeg = std::all_of(a.formats.begin(), a.formats.end(), [](FileKind k) { return k == FileKind::Jpeg; });
    if (only16 && onlyJpeg)
        fail("JPEG holds 8-bit samples only: add --depth 8 or --format tiff");
    return a;
}

} // namespace vzsamples
