// Loading and saving a 24-megapixel (6000 x 4000) generated photograph as a
// 16-bit TIFF (uncompressed and LZW) and an 8-bit JPEG. The files stay in
// ORV_BENCH_DIR (default: the temporary folder) so that the libraries' own
// tools can be timed on the very same files, for example
//     time djpeg -outfile /dev/null <dir>/orvbench-8.jpg
//     time tiffcp <dir>/orvbench-16.tif /tmp/copy.tif

#include "orv/Image.h"
#include "orv/Testing.h"

#include <samplegen/Render.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

// Lets a unique_ptr give its Orv object back through Release() instead of delete, so an image's
// reference ends with the scope of its ImageRef.
struct Releaser {
    void operator()(const Orv::Object* object) const
    {
        if (object)
            object->Release();
    }
};
using ImageRef = std::unique_ptr<Orv::Image, Releaser>;

// Both the rendered scenes and the throughput figures use this size: 24,000,000 pixels, so
// 144,000,000 bytes at 16 bits per channel and 72,000,000 at 8.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

std::string Folder()
{
    // A variable that is set but empty is still taken, and the files then land in the current
    // directory.
    const char* folder = std::getenv("ORV_BENCH_DIR");
    return folder ? folder : std::filesystem::temp_directory_path().string();
}

std::string File(const char* name)
{
    return (std::filesystem::path(Folder()) / name).string();
}

// The two types must name the same sample depth: the first decides what is rendered, the second
// how those bytes are read.
ImageRef Scene(samplegen::SampleType type, Orv::SampleType orvType)
{
    samplegen::RenderOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.sampleType = type;
    const samplegen::RgbImage frame = samplegen::render(options);
    // The view borrows the frame's memory and takes its row stride, so the frame has to stay alive
    // for as long as the view is used; being declared first, it is destroyed after it.
    const Orv::PixelData view = Orv::PixelData::CreateNoOwnership(
        1, const_cast<std::byte*>(frame.data()), orvType, Orv::kSampleLayoutRGB, frame.width(), frame.height(),
        static_cast<std::int32_t>(frame.rowBytes()));
    Orv::Exif exif;
    exif.SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value("Synthetic Camera SG-1"));
    exif.SetValue(Orv::Exif::kMetaDataExposureTimeKey, Orv::Value(0.01));
    return ImageRef(Orv::CreateImageFromPixelData(view, exif, Orv::ColorSpace::sRGBColorSpace()));
}

const Orv::Image& Image16()
{
    // Rendered on the first call and kept for the rest of the process. The save benchmark asks for
    // it ahead of its timing loop, which keeps the rendering out of the measured time.
    static const ImageRef image = Scene(samplegen::SampleType::UInt16, Orv::kSampleTypeUInt16);
    return *image;
}

const Orv::Image& Image8()
{
    static const ImageRef image = Scene(samplegen::SampleType::UInt8, Orv::kSampleTypeUInt8);
    return *image;
}

Orv::Image::TIFFSaveOptions TiffOptions(bool lzw)
{
    Orv::Image::TIFFSaveOptions options;
    options.compression = lzw ? Orv::Image::kTIFFCompressionLZW : Orv::Image::kTIFFCompressionNone;
    return options;
}

void Check(bool ok, const Orv::ImageStatus& status, benchmark::State& state)
{
    if (!ok)
        state.SkipWithError((status.message + ": " + status.detail).c_str());
}

void SaveTiff16(benchmark::State& state, bool lzw, const char* name)
{
    const Orv::Image& image = Image16();
    Orv::ImageStatus status;
    // Check takes the status by reference, so it sees what the save wrote whichever argument is
    // evaluated first.
    for (auto _ : state)
        Check(image.SaveAsTIFF(File(name), nullptr, TiffOptions(lzw), status, nullptr), status, state);
    // Six bytes are three 16-bit channels. The uncompressed size is counted for LZW too, which
    // keeps the two rates comparable.
    state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 6);
}

void LoadFile(benchmark::State& state, const char* name, std::int64_t bytesPerPixel)
{
    const Orv::Dictionary options;
    Orv::ImageStatus status;
    for (auto _ : state) {
        // Held inside the loop body, so releasing the image is part of each timed iteration and
        // one load's result is gone before the next begins.
        ImageRef loaded(Orv::LoadFullImage(File(name), options, status, nullptr));
        Check(loaded != nullptr, status, state);
        benchmark::DoNotOptimize(loaded.get());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * bytesPerPixel);
}

void BM_SaveTiff16(benchmark::State& state) { SaveTiff16(state, false, "orvbench-16.tif"); }
void BM_LoadTiff16(benchmark::State& state) { LoadFile(state, "orvbench-16.tif", 6); }
void BM_SaveTiff16Lzw(benchmark::State& state) { SaveTiff16(state, true, "orvbench-16-lzw.tif"); }
void BM_LoadTiff16Lzw(benchmark::State& state) { LoadFile(state, "orvbench-16-lzw.tif", 6); }

// Quality 90 (4:4:4) with optimised coding: in strips on every usable
// processor, and as one piece by libjpeg alone for comparison.
void SaveJpeg8(benchmark::State& state, std::uint32_t stripRows)
{
    const Orv::Image& image = Image8();
    Orv::ImageStatus status;
    Orv::testing::SetJpegStripRows(stripRows);
    const Orv::Image::JPEGSaveOptions options;
    for (auto _ : state)
        Check(image.SaveAsJPEG(File("orvbench-8.jpg"), nullptr, options, status, nullptr), status, state);
    // Back to the value BM_SaveJpeg8 runs with, so the 4000 rows of the one-piece run do not carry
    // over into later benchmarks.
    Orv::testing::SetJpegStripRows(0);
    state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 3);
}

void BM_SaveJpeg8(benchmark::State& state) { SaveJpeg8(state, 0); }
// A strip as high as the image leaves a single strip.
void BM_SaveJpeg8OnePiece(benchmark::State& state) { SaveJpeg8(state, kHeight); }

void BM_LoadJpeg8(benchmark::State& state) { LoadFile(state, "orvbench-8.jpg", 3); }

void BM_LoadInfoJpeg8(benchmark::State& state)
{
    const Orv::Dictionary options;
    Orv::ImageStatus status;
    for (auto _ : state) {
        ImageRef info(Orv::LoadInfoImage(File("orvbench-8.jpg"), options, status, nullptr));
        Check(info != nullptr, status, state);
    }
}

// Each load reads the file its save wrote, so the order matters.
BENCHMARK(BM_SaveTiff16)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// If a filter selects a load alone, its file must already be in the folder from an earlier run.
BENCHMARK(BM_LoadTiff16)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveTiff16Lzw)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadTiff16Lzw)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Wall time, because the main thread's processor time would miss work done on other threads; both
// JPEG saves use it so that they can be compared.
BENCHMARK(BM_SaveJpeg8OnePiece)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SaveJpeg8)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// Both JPEG saves write the same name, so in a full run this reads the file BM_SaveJpeg8 wrote
// last.
BENCHMARK(BM_LoadJpeg8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadInfoJpeg8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
