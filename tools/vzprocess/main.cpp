// Opens an image, applies a corrections file and writes the result as JPEG,
// TIFF or non-destructive TIFF, with the logic objects of one application
// and no GUI. Reopening a non-destructive TIFF restores its source image and
// its corrections (--print-corrections shows them).
#include "Arguments.h"
#include "Processor.h"

#include "ValueToJson.h"
#include "common/KeptCorrections.h"

#include <os/Desktop.h>
#include <os/Files.h>
#include <orvengine/LegacyConverters.h>
#include <vuz/Utf8.h>
#include <vuz/logging/Logging.h>

#include <nlohmann/json.hpp>
#include <orv/Logging.h>
#include <orvengine/Engine.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vzprocess::Arguments;

void onFrameworkLog(const char* category, int level, const char* format, va_list arguments);

// The log file keeps every line at its own level. Standard error shows only
// what needs the user's attention: the libraries report at error level what
// is ordinary for one file on the command line (no stored corrections, no
// color profile), so by default only critical lines reach it; --verbose
// shows everything from info on. Standard output holds only what was asked for.
std::string setUpLogging(bool verbose)
{
    auto terminal = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    terminal->set_pattern("[%l] %v");
    terminal->set_level(verbose ? spdlog::level::info : spdlog::level::critical);
    // Until the log file is there, and when it cannot be: the terminal alone,
    // never standard output.
    auto terminalOnly = std::make_shared<spdlog::logger>("terminal", terminal);
    terminalOnly->set_level(spdlog::level::info);
    spdlog::set_default_logger(terminalOnly);
    // No debugger watches a command-line run: the terminal has its own sink.
    os::setDebuggerOutputHook([](std::string_view) {});
    Orv::SetLoggingToUseCallback(onFrameworkLog);
    const std::wstring file = vuz::logging::initLogging(L"vzprocess.log", "vzprocess", spdlog::level::debug);
    if (!file.empty())
        spdlog::default_logger()->sinks().push_back(terminal);
    return vuz::toUtf8(file);
}

// Where the details of a failure are, for the user's message.
std::string g_logFile;

std::string details()
{
    return g_logFile.empty() ? std::string() : " (details in " + g_logFile + ")";
}

// The image framework's lines go to the log with the tool's own; the
// last error among them says why a file could not be written.
std::mutex g_frameworkErrorMutex;
std::string g_lastFrameworkError;

void onFrameworkLog(const char* category, int level, const char* format, va_list arguments)
{
    char text[2048] = {};
    if (format && std::vsnprintf(text, sizeof text, format, arguments) < 0)
        text[0] = '\0';
    const spdlog::level::level_enum levels[] = {spdlog::level::debug, spdlog::level::info, spdlog::level::warn,
                                                spdlog::level::err};
    if (level < 1 || level > 4)
        return;
    spdlog::log(levels[level - 1], "<{}> {}", category ? category : "", static_cast<const char*>(text));
    if (level == 4) {
        std::lock_guard lock(g_frameworkErrorMutex);
        g_lastFrameworkError = text;
    }
}

std::string lastFrameworkError()
{
    std::lock_guard lock(g_frameworkErrorMutex);
    return g_lastFrameworkError;
}

// A message about the input that the user should read: on the terminal,
// whatever its level, and in the log.
void warn(const std::string& message)
{
    std::fprintf(stderr, "vzprocess: %s\n", message.c_str());
    spdlog::warn("{}", message);
}

std::optional<Orv::Dictionary> readCorrections(const std::string& path, const vzprocess::Application& application)
{
    // As long as the corrections a file may store, and never a FIFO or a device.
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!os::files::readRegularFile(path, Orv::kMaxStoredParametersSize, bytes, error)) {
        std::fprintf(stderr, "vzprocess: cannot read %s: %s\n", path.c_str(), error.c_str());
        return std::nullopt;
    }
    // JSON text holds no NUL byte; what follows one must not go unread.
    if (const auto nul = std::find(bytes.begin(), bytes.end(), std::uint8_t(0)); nul != bytes.end()) {
        std::fprintf(stderr,
                     "vzprocess: %s does not hold a JSON object of corrections: it holds a NUL byte at byte %zu\n",
                     path.c_str(), std::size_t(nul - bytes.begin()));
        return std::nullopt;
    }
    const Orv::Value value = vel::ValueFromJson(std::string(bytes.begin(), bytes.end()));
    if (!value.IsTypeEqual(Orv::Value::kDictionary)) {
        std::fprintf(stderr, "vzprocess: %s does not hold a JSON object of corrections\n", path.c_str());
        return std::nullopt;
    }
    std::vector<vel::plugin::common::LeftOutKey> leftOut;
    Orv::Dictionary corrections = vel::plugin::common::keptCorrections(value.AsDictionary(), application.name, leftOut);
    for (const vel::plugin::common::LeftOutKey& key : leftOut)
        warn("\"" + key.key + "\" in " + path + " " + key.reason + "; left out");
    // Keys were given and none is taken: the result would be the image as it
    // is, not what was asked for. (A file of no keys asks for no corrections.)
    if (!leftOut.empty() && !vel::plugin::common::takesAnything(corrections)) {
        std::fprintf(stderr, "vzprocess: nothing in %s is taken, so it would change nothing; nothing is written\n",
                     path.c_str());
        return std::nullopt;
    }
    return corrections;
}

// Why the result may not take the output's place: only a regular file there
// is replaced. A link would be replaced by the result instead of the file it
// names, and a FIFO, a device or a folder is no photograph; none is touched.
std::optional<std::string> outputRefusal(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return std::nullopt; // nothing there yet (or a reason the write itself gives)
    if (S_ISLNK(info.st_mode))
        return "it is a link, not a regular file";
    if (S_ISFIFO(info.st_mode))
        return "it is a FIFO, not a regular file";
    if (S_ISDIR(info.st_mode))
        return "it is a folder, not a regular file";
    return "it is a device or a socket, not a regular file";
}

// The restored corrections, indented; "{}" when there were none.
void printCorrections(const std::string& text)
{
    const nlohmann::json corrections = text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    std::printf("%s\n", corrections.dump(2).c_str());
}

int run(const Arguments& a)
{
    // The input's own application unless one is named: only it restores the corrections.
    const std::optional<vzprocess::Application> stored = vzprocess::storedApplication(a.input);
    const std::string name = !a.application.empty() ? a.application : stored ? stored->name : "tamberapp";
    const std::optional<vzprocess::Application> application = vzprocess::findApplication(name);
    if (!application) {
        std::fprintf(stderr, "vzprocess: no application \"%s\" runs without a GUI\n", name.c_str());
        return 2;
    }
    if (stored && stored->name != application->name)
        std::fprintf(stderr, "vzprocess: %s holds the corrections of %s, which --app %s restores\n", a.input.c_str(),
                     stored->name.c_str(), stored->name.c_str());
    if (!a.output.empty()) {
        if (const std::optional<std::string> refusal = outputRefusal(a.output)) {
            std::fprintf(stderr, "vzprocess: cannot write %s: %s; nothing is written\n", a.output.c_str(),
                         refusal->c_str());
            return 1;
        }
    }
    std::optional<Orv::Dictionary> corrections;
    if (!a.corrections.empty() && !(corrections = readCorrections(a.corrections, *application)))
        return 2;

    vzprocess::Processor processor(*application);
    if (!processor.open(a.input)) {
        std::fprintf(stderr, "vzprocess: cannot open %s: %s%s\n", a.input.c_str(), processor.openFailure().c_str(),
                     details().c_str());
        return 1;
    }
    // Corrections that cannot be read whole would give another result than
    // the one stored, or none, as if nothing were amiss.
    if (const std::string damage = processor.storedCorrectionsDamage(); !damage.empty()) {
        std::fprintf(stderr, "vzprocess: the stored corrections of %s cannot be read whole: %s; nothing is %s\n",
                     a.input.c_str(), damage.c_str(), a.output.empty() ? "printed" : "written");
        return 2;
    }
    std::fprintf(stderr, "opened %s (%s)%s\n", a.input.c_str(), processor.openedImageDescription().c_str(),
                 processor.restoredCorrections().empty() ? "" : " with stored corrections");
    const std::string& restoredText = processor.restoredCorrections();
    const Orv::Dictionary restored =
        restoredText.empty() ? Orv::Dictionary() : vel::ValueFromJson(restoredText).AsDictionary();
    // Stored values the engine refuses are no edit to restore either.
    if (std::string refused; a.printCorrections && !Orv::Engine::ValidateParameters(restored, refused)) {
        std::fprintf(stderr, "vzprocess: the stored corrections of %s are refused: %s; nothing is printed\n",
                     a.input.c_str(), refused.c_str());
        return 1;
    }
    if (a.printCorrections)
        printCorrections(restoredText);
    if (a.output.empty())
        return 0;

    if (!corrections)
        corrections = restored;
    // The engine renders nothing for corrections it refuses: the user learns
    // which value and why, not only that nothing was written.
    if (std::string refused; !Orv::Engine::ValidateParameters(*corrections, refused)) {
        std::fprintf(stderr, "vzprocess: cannot write %s: the corrections are refused: %s\n", a.output.c_str(),
                     refused.c_str());
        return 1;
    }
    if (!processor.process(a.input, a.output, *corrections, a.nonDestructive, a.jpegQuality, a.tiffCompression)) {
        const std::string reason = lastFrameworkError();
        std::fprintf(stderr, "vzprocess: cannot write %s%s%s%s\n", a.output.c_str(), reason.empty() ? "" : ": ",
                     reason.c_str(), details().c_str());
        return 1;
    }
    std::fprintf(stderr, "wrote %s\n", a.output.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    try {
        arguments = vzprocess::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "vzprocess: %s\n%s", e.what(), vzprocess::kUsage);
        return 2;
    }
    if (arguments.help) {
        std::fputs(vzprocess::kUsage, stdout);
        return 0;
    }
    g_logFile = setUpLogging(arguments.verbose);
    try {
        return run(arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vzprocess: %s%s\n", e.what(), details().c_str());
        return 1;
    }
}
