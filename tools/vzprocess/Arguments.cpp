/*
 * Turns the command-line words into an Arguments value in one pass from left to right, then checks
 * the combinations that no single option can settle alone. Each refusal is a std::invalid_argument
 * whose text is written for the user. Nothing is opened here: paths are judged by their text, and
 * the application name passes through unchecked.
 */
#include "Arguments.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace vzprocess {

// The defaults and names in this text are copies: quality 90 is set in Arguments, and the
// application names are in the table that findApplication() searches. A change there must be
// repeated here.
const char* const kUsage =
    "usage: vzprocess --input FILE [--corrections FILE] [--output FILE [--nondestructive]] [options]\n"
    "  --input FILE          the image to open (JPEG or TIFF); a non-destructive TIFF written by\n"
    "                        the same application opens its source image and its corrections\n"
    "  --corrections FILE    corrections as a JSON object of engine parameters; default: the\n"
    "                        corrections restored from the input, else none\n"
    "  --output FILE         the result: JPEG for .jpg/.jpeg, TIFF for .tif/.tiff\n"
    "  --nondestructive      write a non-destructive TIFF: the result, the source image and the\n"
    "                        corrections, so that it reopens as it was edited\n"
    "  --app NAME            the application: tamberapp, silverlumo, colorlumo, analoglumo,\n"
    "                        quellapp, veradoreza, sharpenout; default: the one that wrote a\n"
    "                        non-destructive input, else tamberapp\n"
    "  --jpeg-quality N      1 to 100 (default 90)\n"
    "  --tiff-compression    compressed TIFF\n"
    "  --print-corrections   print the corrections restored from the input as JSON\n"
    "  --verbose             show the log from info level on (default: critical lines only;\n"
    "                        the log file in the logs folder keeps every line)\n"
    "  --help\n";

namespace {

// "photo.TIFF" gives ".tiff". A name without a dot gives an empty string, and so does a file
// called just ".jpg", whose leading dot starts a name and not an extension.
std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII bytes; hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

unsigned parseQuality(const std::string& text)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character that is no digit, so "90x" leaves used at 2 against a size
    // of 3 and is refused. Empty text passes the length test with 0 equal to 0, but value is still
    // 0 and fails the range.
    if (used != text.size() || value < 1 || value > 100)
        throw std::invalid_argument("--jpeg-quality needs a number from 1 to 100, not \"" + text + "\"");
    return static_cast<unsigned>(value);
}

} // namespace

Arguments parseArguments(const std::vector<std::string>& arguments)
{
    Arguments a;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Moves i onto the value, so the loop does not read it as an option. The reference named
        // option stays on the earlier word, which the error message needs.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw std::invalid_argument(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--input")
            a.input = value();
        else if (option == "--corrections")
            a.corrections = value();
        else if (option == "--output")
            a.output = value();
        else if (option == "--nondestructive")
            a.nonDestructive = true;
        else if (option == "--app")
            a.application = value();
        else if (option == "--jpeg-quality")
            a.jpegQuality = parseQuality(value());
        else if (option == "--tiff-compression")
            a.tiffCompression = true;
        else if (option == "--print-corrections")
            a.printCorrections = true;
        else if (option == "--verbose")
            a.verbose = true;
        else if (option == "--help" || option == "-h")
            a.help = true;
        else
            throw std::invalid_argument("unknown option " + option);
    }
    // Help goes before the checks below, so --help works without --input. The loop has read every
    // word by then, so an unknown option is still refused.
    if (a.help)
        return a;
    if (a.input.empty())
        throw std::invalid_argument("--input is required");
    if (a.output.empty() && (a.nonDestructive || !a.corrections.empty()))
        throw std::invalid_argument("--nondestructive and --corrections need --output");
    if (!a.output.empty()) {
        const std::string extension = lowerExtension(a.output);
        const bool tiff = extension == ".tif" || extension == ".tiff";
        const bool jpeg = extension == ".jpg" || extension == ".jpeg";
        // Tested before the general extension check, so that "a.png" with --nondestructive is told
        // that a TIFF is needed.
        if (a.nonDestructive && !tiff)
            throw std::invalid_argument("a non-destructive result is a TIFF file: " + a.output);
        if (!tiff && !jpeg)
            throw std::invalid_argument("the output must be a .jpg, .jpeg, .tif or .tiff file: " + a.output);
    }
    return a;
}

} // namespace vzprocess
