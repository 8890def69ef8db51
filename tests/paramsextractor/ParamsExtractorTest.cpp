// paramsextractor on files the applications write: what it copies, and how
// it ends on bad command lines and bad files.

#include "paramsextractor/ParamsExtractor.h"

#include "orv/Image.h"
#include "orv/Metadata.h"
#include "orv/Testing.h"
#include "orv/Value.h"
#include "orvengine/Engine.h"
#include "orvengine/Testing.h"
#include "testsupport/OrvRef.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "velparams/VelParams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::readBytes;
using testsupport::RunResult;
using testsupport::writeBytes;
using ImageRef = testsupport::OrvRef<Orv::Image>;
using Items = std::map<Orv::Metadata::TagId, Orv::Metadata::TagValue>;

// Bytes that any re-encoding would change: line ends, a NUL, invalid UTF-8,
// markup and a trailing space without a line end.
const std::string kBinaryBlock = std::string("{\"a\":1}\r\n\tline\n\0mid\xff\xfe<&>\"' ", 27);

class ParamsExtractor : public ::testing::Test {
protected:
    void SetUp() override
    {
        Orv::PixelData pixels(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 24, 16, "");
        image.reset(Orv::CreateImageFromPixelData(pixels));
        source.reset(Orv::CreateImageFromPixelData(pixels));
        ASSERT_TRUE(image && source);
    }
    void TearDown() override
    {
        Orv::testing::Reset();
        Orv::testing::engine::Reset();
    }

    fs::path at(const std::string& name) const { return root.path() / name; }
    std::shared_ptr<const Orv::Metadata::Metadata> with(const Items& items) const
    {
        return image->GetMetadata()->CreateUpdatedMetadata({}, {}, items);
    }
    void saveNondestructive(const fs::path& path, const std::string& block)
    {
        Orv::ImageStatus status;
        ASSERT_TRUE(image->SaveAsTiffNondestructive(source.get(), with({{Orv::Metadata::kTagNonDestructiveData, block}}),
                                                    path.string(), Orv::Dictionary(), status, nullptr))
            << status.message;
    }
    void saveTiff(const fs::path& path, const Items& items)
    {
        Orv::ImageStatus status;
        ASSERT_TRUE(image->SaveAsTIFF(path.string(), with(items), {}, status, nullptr)) << status.message;
    }
    void saveJpeg(const fs::path& path, const Items& items)
    {
        Orv::ImageStatus status;
        ImageRef eight(Orv::CreateImageFromPixelData(Orv::PixelData(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 24, 16, "")));
        ASSERT_TRUE(eight->SaveAsJPEG(path.string(), eight->GetMetadata()->CreateUpdatedMetadata({}, {}, items), {},
                                      status, nullptr))
            << status.message;
    }
    RunResult extract(const std::vector<std::string>& args) const
    {
        return testsupport::runProgram(PARAMSEXTRACTOR_PATH, args, root.path());
    }

    testsupport::TestRoot root;
    ImageRef image;
    ImageRef source;
};

void writeSidecar(const fs::path& path, const std::string& block)
{
    writeBytes(path, R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
                     R"(<rdf:Description rdf:about="" xmlns:orvmeta="http://ns.orv.invalid/metadata/1.0/")"
                     R"( orvmeta:NonDestructiveData=")" + block + R"("/></rdf:RDF></x:xmpmeta>)");
}

TEST_F(ParamsExtractor, CopiesTheStoredBlockByteForByteFromEveryKindOfFile)
{
    struct Case {
        std::string name;
        std::string block;
        std::function<void(const fs::path&, const std::string&)> write;
    };
    const std::vector<Case> cases = {
        {"result.tif", kBinaryBlock, [&](const fs::path& p, const std::string& b) { saveNondestructive(p, b); }},
        // A path outside the basic plane reaches the framework as it came.
        {"r\xF0\x9F\x93\xB7sult.tif", "{\"x\":2}", [&](const fs::path& p, const std::string& b) { saveNondestructive(p, b); }},
        {"empty-block.tif", "", [&](const fs::path& p, const std::string& b) { saveNondestructive(p, b); }},
        {"plain.tif", kBinaryBlock,
         [&](const fs::path& p, const std::string& b) { saveTiff(p, {{Orv::Metadata::kTagNonDestructiveData, b}}); }},
        {"photo.jpg", kBinaryBlock,
         [&](const fs::path& p, const std::string& b) { saveJpeg(p, {{Orv::Metadata::kTagNonDestructiveData, b}}); }},
        {"sidecar.jpg", "beside the photo",
         [&](const fs::path& p, const std::string& b) {
             saveJpeg(p, {});
             writeSidecar(fs::path(p).replace_extension(".xmp"), b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path input = at(c.name);
        const fs::path output = at(c.name + ".params");
        c.write(input, c.block);
        // An existing output is replaced whole.
        writeBytes(output, std::string(4096, 'o'));
        const RunResult result = extract({input.string(), output.string()});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        ASSERT_TRUE(fs::exists(output));
        EXPECT_EQ(readBytes(output), c.block);
    }
}

TEST_F(ParamsExtractor, CopiesTheBlockOfANondestructiveTiffThatVzprocessWrote)
{
    const RunResult samples = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", root.path().string(), "--size", "120x80", "--format", "jpeg", "--depth", "8"},
        root.path());
    ASSERT_EQ(samples.exitCode, 0) << samples.err;
    writeBytes(at("corrections.json"), R"({"TamberParams":{"TamberContrast":40,"TamberWarmth":25}})");
    const RunResult rendered = testsupport::runProgram(
        VZPROCESS_PATH, {"--input", at("sample-120x80-8bit.jpg").string(), "--corrections", at("corrections.json").string(),
                         "--output", at("out.tif").string(), "--nondestructive"},
        root.path());
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;

    const RunResult result = extract({"--input-file", at("out.tif").string(), "--output-file", at("out.params").string()});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("loading non-destructive image file"), std::string::npos) << result.out;
    const std::string stored = vel::readVelParameters(at("out.tif").string(), vel::kNondestructiveVelParameters);
    EXPECT_NE(stored.find("TamberContrast"), std::string::npos);
    EXPECT_EQ(readBytes(at("out.params")), stored);
}

TEST_F(ParamsExtractor, BadCommandLinesAndBadFilesEndWithTheirCodeAndNoOutput)
{
    saveNondestructive(at("good.tif"), "{\"kept\":true}");
    saveTiff(at("bare.tif"), {});
    writeBytes(at("text.tif"), "this is no image at all\n");
    // Truncated: the header and part of the first page only.
    {
        const std::string whole = readBytes(at("good.tif"));
        writeBytes(at("truncated.tif"), whole.substr(0, whole.size() / 3));
    }
    // Damaged block: the result page's packet no longer parses, while the
    // source page and its mark stay intact.
    saveNondestructive(at("damaged.tif"), "{\"kept\":true}");
    ASSERT_TRUE(testsupport::replaceBytes(at("damaged.tif"), "NonDestructiveData", "NonDestructiveDat<"));

    const std::string out = at("out.params").string();
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int exitCode;
        std::string message; // in standard error for usage, else in the log on standard output
    };
    const std::vector<Case> cases = {
        {"input only", {at("good.tif").string()}, 255, "Usage:\n paramtool [options] input-file output-file\n"},
        {"nothing", {}, 255, "Allowed options"},
        {"three files", {at("good.tif").string(), out, at("third").string()}, 255, "Error "},
        {"unknown option", {"--frobnicate", at("good.tif").string(), out}, 255, "Error "},
        {"help with both files", {"--help", at("good.tif").string(), out}, 255, "print usage message"},
        {"missing input", {at("missing.tif").string(), out}, 2, "Error opening image file"},
        {"not an image", {at("text.tif").string(), out}, 2, "Error reading vel parameters"},
        {"no parameters", {at("bare.tif").string(), out}, 2, "Error reading vel parameters"},
        {"truncated", {at("truncated.tif").string(), out}, 2, "Error reading vel parameters"},
        {"damaged block", {at("damaged.tif").string(), out}, 2, "are damaged"},
        {"missing output folder", {at("good.tif").string(), at("no/such/folder/out.params").string()}, 7,
         "Error writing file setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(out);
        const RunResult result = extract(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        const std::string& text = c.exitCode == 255 ? result.err : result.out;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(ParamsExtractor, EngineFailureAndLoadStatusesBecomeTheResult)
{
    saveNondestructive(at("good.tif"), "{\"kept\":true}");
    const std::string out = at("out.params").string();

    Orv::testing::engine::FailNext("Initialize");
    EXPECT_EQ(paramsextractor::extractPluginParams(at("good.tif").string(), out), 9);
    EXPECT_FALSE(fs::exists(out));

    // A load status passes through unchanged, and the engine is given back.
    for (const Orv::ImageStatusCode code : {Orv::kImageStatusDecodeError, Orv::kImageStatusOutOfMemory}) {
        Orv::testing::FailNextLoad(code);
        EXPECT_EQ(paramsextractor::extractPluginParams(at("good.tif").string(), out), code);
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(Orv::Engine::IsInitialized());
    }
    EXPECT_EQ(paramsextractor::extractPluginParams(at("good.tif").string(), out), 0);
    EXPECT_EQ(readBytes(out), "{\"kept\":true}");
}

} // namespace
