// A timed run of the whole merge of a bracketed series, from the files to a
// saved tone-mapped TIFF, as a photographer runs it:
//     orvengine_merge --out result.tif [--depth 8|16] bracket1.tif bracket2.tif ...
// Each stage's time goes to standard error; merge-peers.sh runs it under
// /usr/bin/time next to other merging programs on the same files.
#include <benchsupport/Stopwatch.h>
#include <orvengine/MergeAgent.h>

#include <orv/Exif.h>
#include <orv/Image.h>
#include <orv/PixelData.h>
#include <orv/Progress.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fputs("usage: orvengine_merge --out RESULT.tif [--depth 8|16] INPUT...\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out;
    int depth = 16;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--depth" && i + 1 < argc)
            depth = std::stoi(argv[++i]);
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            inputs.push_back(arg);
    }
    if (out.empty() || inputs.empty() || (depth != 8 && depth != 16))
        return usage();

    benchsupport::Stopwatch clock;
    Orv::Progress progress;
    std::unique_ptr<Orv::IMergeAgent> agent(Orv::IMergeAgent::CreateMergeAgent(inputs, &progress));
    if (!agent) {
        std::fputs("orvengine_merge: the files cannot be merged\n", stderr);
        return 1;
    }
    Orv::Dictionary parameters;
    parameters.SetValueForKey("HDRLumoMergeActive", Orv::Value(true));
    agent->SetParameters(parameters);
    clock.stage("load and analyse");

    const Orv::Size size = agent->ComputeScaledOutputSize(false, 0, &progress);
    Orv::PixelData pixels(depth == 8 ? Orv::kSampleTypeUInt8 : Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, size, "");
    if (!agent->ComputeScaledOutputSubImage(pixels, 0, Orv::Rect::FromSize(size), false, &progress)) {
        std::fprintf(stderr, "orvengine_merge: the merge failed (%d)\n", int(agent->GetError(false, 0, nullptr).code));
        return 1;
    }
    clock.stage("merge and tone-map");

    std::unique_ptr<Orv::Image, void (*)(Orv::Image*)> image(
        Orv::CreateImageFromPixelData(pixels, *agent->GetOutputExif(false, 0, nullptr)),
        [](Orv::Image* i) { i->Release(); });
    Orv::ImageStatus status;
    Orv::Image::TIFFSaveOptions options;
    options.compression = Orv::Image::kTIFFCompressionNone;
    if (!image || !image->SaveAsTIFF(out, nullptr, options, status, nullptr)) {
        std::fprintf(stderr, "orvengine_merge: cannot save %s: %s\n", out.c_str(), status.message.c_str());
        return 1;
    }
    clock.stage("save");
    clock.total();
    return 0;
}
