// A photograph of 20000 x 20000 pixels opened from the command line in the
// local-adjustment application, in a home of its own: without a window (the
// road of a host run that shows no user interface), where no view ever
// reports a preview zone, it opens within a bounded memory or is refused
// with a message; with a memory limit below its pixels it is refused at once
// with a message that names the memory. It is never killed: the test ends
// it, and fails as soon as its memory passes the bound.
#include "ProcessTools.h"

#include <testsupport/TestRoot.h>

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace variantapps_test {
namespace {

namespace fs = std::filesystem;
using namespace startuptest;

constexpr int kSide = 20000;
constexpr double kPixels = double(kSide) * kSide;

// A JPEG of a soft gradient, written row by row: the test holds one row.
void writeLargeJpeg(const fs::path& file)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    jpeg_compress_struct job{};
    jpeg_error_mgr errors{};
    job.err = jpeg_std_error(&errors);
    jpeg_create_compress(&job);
    jpeg_stdio_dest(&job, out);
    job.image_width = kSide;
    job.image_height = kSide;
    job.input_components = 3;
    job.in_color_space = JCS_RGB;
    jpeg_set_defaults(&job);
    jpeg_set_quality(&job, 50, TRUE);
    jpeg_start_compress(&job, TRUE);
    std::vector<JSAMPLE> row(std::size_t(kSide) * 3);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            row[3 * x] = JSAMPLE(x * 255 / kSide);
            row[3 * x + 1] = JSAMPLE(y * 255 / kSide);
            row[3 * x + 2] = 96;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&job, rows, 1);
    }
    jpeg_finish_compress(&job);
    jpeg_destroy_compress(&job);
    std::fclose(out);
}

// A figure of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"); none once the process is gone.
std::optional<long long> statusKiB(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    return std::nullopt;
}

struct Case {
    const char* name;
    std::optional<int> limitMiB; // the user's decode memory limit; none: the machine's own
    bool mayOpen;
};

TEST(LargePhotograph, OpensWithinABoundedMemoryOrIsRefusedWithAMessage)
{
    // Previews that fit the screen and a pyramid of floats at half size and
    // below: a few bytes a pixel. Composed at full resolution, the previews
    // took about 48.
    constexpr double kBoundBytesPerPixel = 12;
    const Case cases[] = {
        {"the machine's limit", std::nullopt, true},
        {"a limit below its pixels", 256, false},
    };
    testsupport::TestRoot photos;
    const fs::path photograph = photos.path() / "large.jpg";
    writeLargeJpeg(photograph);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestRoot root;
        root.setEnv("QT_QPA_PLATFORM", "offscreen");
        if (c.limitMiB) {
            fs::create_directories(root.configHome() / "Orv");
            std::ofstream(root.configHome() / "Orv" / "Vel Zuradezudi 7.conf")
                << "[General]\nDecodeMemoryLimitMiB=" << *c.limitMiB << "\n";
        }
        const auto log = [&] {
            const auto file = findLogFile(root.path(), "Tamber.");
            return file ? testsupport::readBytes(*file) : std::string();
        };
        const fs::path errors = root.path() / "errors.txt";
        ChildProcess app(QStringLiteral(TAMBERAPP_PATH),
                         {QStringLiteral("--showUI=0"), QString::fromStdString(photograph.string())}, {}, errors);
        const pid_t pid = app.pid();
        long long peakKiB = 0;
        bool overBound = false;
        const bool ended = waitUntil(
            [&] {
                if (const auto rss = statusKiB(pid, "VmRSS"))
                    peakKiB = std::max(peakKiB, *rss);
                overBound = double(peakKiB) * 1024 > kBoundBytesPerPixel * kPixels;
                const std::string text = log();
                return overBound || !processExists(pid) || text.find("loadImpl finished") != std::string::npos ||
                       text.find("is too large for the memory of this computer") != std::string::npos;
            },
            300s);
        if (const auto hwm = statusKiB(pid, "VmHWM"))
            peakKiB = std::max(peakKiB, *hwm);
        const bool alive = processExists(pid);
        app.terminate();
        ASSERT_TRUE(app.waitForEnd());
        ASSERT_TRUE(ended) << "neither opened nor refused in 300 s";
        ASSERT_TRUE(alive) << "it ended by itself, with " << app.process().exitCode() << " ("
                           << (app.process().exitStatus() == QProcess::CrashExit ? "signal" : "code") << "):\n"
                           << log() << testsupport::readBytes(errors);
        EXPECT_FALSE(overBound) << "peak " << (peakKiB >> 10) << " MiB";

        const std::string text = log();
        const bool refused = text.find("is too large for the memory of this computer") != std::string::npos;
        if (c.mayOpen && !refused) {
            EXPECT_NE(text.find("loadImpl finished"), std::string::npos);
        } else {
            ASSERT_TRUE(refused) << text;
            EXPECT_NE(text.find("it needs about 1144 MiB"), std::string::npos) << text;
            // At once: from the header, before its pixels were decoded.
            EXPECT_LT(double(peakKiB) * 1024, 3 * kPixels) << "peak " << (peakKiB >> 10) << " MiB";
        }
    }
}

} // namespace
} // namespace variantapps_test
