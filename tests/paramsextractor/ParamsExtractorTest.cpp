// paramsextractor on files the applications write: what it copies, and how
// it ends on bad command lines and bad files.

#include "paramsextractor/ParamsExtractor.h"

#include "orv/Image.h"
#include "orv/Metadata.h"
#include "orv/Testing.h"
#include "orv/Value.h"
#include "orvengine/Engine.h"
#include "orvengine/Testing.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/OrvRef.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "velparams/VelParams.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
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
// A corrections block as the applications store it, with what re-encoding
// would change: line ends and tabs between its tokens, markup, an escaped
// quotation mark, text beyond ASCII and a trailing blank.
const std::string kBlock = "{\"LastProcessedIndex\":0,\r\n\t\"OrvNonDestructiveData\":[{\"Info\":{\"pluginName\":"
                           "\"hdrlumo\",\"Version\":\"7.0.4\"},\"Engine\":{\"Note\":\"<&> \\\" \u00e9t\u00e9 \xc3\xa9\"},"
                           "\"UI\":{}}]} ";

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

// Little-endian fields of a classic TIFF as the framework writes it.
std::uint32_t readField(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

void writeField(std::string& bytes, std::size_t at, int size, std::uint32_t value)
{
    for (int i = 0; i < size; ++i, value >>= 8)
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>(value & 0xFF);
}

// Where the first directory's entry of the tag lies.
std::size_t entryOfFirstDirectory(const std::string& bytes, std::uint16_t tag)
{
    const std::size_t directory = readField(bytes, 4, 4);
    const std::uint32_t count = readField(bytes, directory, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + 12 * std::size_t{i};
        if (readField(bytes, entry, 2) == tag)
            return entry;
    }
    return std::string::npos;
}

TEST_F(ParamsExtractor, CopiesTheStoredBlockByteForByteFromEveryKindOfFile)
{
    struct Case {
        std::string name;
        std::string block;
        std::function<void(const fs::path&, const std::string&)> write;
    };
    const std::vector<Case> cases = {
        {"result.tif", kBlock, [&](const fs::path& p, const std::string& b) { saveNondestructive(p, b); }},
        // A path outside the basic plane reaches the framework as it came.
        {"r\xF0\x9F\x93\xB7sult.tif", kBlock, [&](const fs::path& p, const std::string& b) { saveNondestructive(p, b); }},
        // An older product's serialized corrections, as the applications still read them.
        {"older.tif", "VELSERIAL 1\nInfo.pluginName=s:hdrlumo\nEngine.Exposure.value=d:0.5\n",
         [&](const fs::path& p, const std::string& b) { saveNondestructive(p, b); }},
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
    saveNondestructive(at("good.tif"), kBlock);
    saveTiff(at("bare.tif"), {});
    writeBytes(at("text.tif"), "this is no image at all\n");
    // Truncated: the header and part of the first page only.
    {
        const std::string whole = readBytes(at("good.tif"));
        writeBytes(at("truncated.tif"), whole.substr(0, whole.size() / 3));
    }
    // Damaged block: the result page's packet no longer parses, while the
    // source page and its mark stay intact.
    saveNondestructive(at("damaged.tif"), kBlock);
    ASSERT_TRUE(testsupport::replaceBytes(at("damaged.tif"), "NonDestructiveData", "NonDestructiveDat<"));
    // Offsets and lengths of the result page that lead past the end of the file.
    constexpr std::uint16_t kXmpTag = 700;
    const std::string good = readBytes(at("good.tif"));
    const auto pastTheEnd = static_cast<std::uint32_t>(good.size() + 4096);
    const auto changed = [&](const std::string& name, std::size_t offset, std::uint32_t value) {
        ASSERT_NE(offset, std::string::npos) << name;
        std::string bytes = good;
        writeField(bytes, offset, 4, value);
        writeBytes(at(name), bytes);
    };
    changed("first-page-past-end.tif", 4, pastTheEnd);
    changed("packet-past-end.tif", entryOfFirstDirectory(good, kXmpTag) + 8, pastTheEnd);
    changed("huge-packet.tif", entryOfFirstDirectory(good, kXmpTag) + 4, 0x7FFFFFF0u);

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
        {"first page past the end", {at("first-page-past-end.tif").string(), out}, 2, "Error reading vel parameters"},
        {"packet past the end", {at("packet-past-end.tif").string(), out}, 2, "are damaged"},
        {"huge packet length", {at("huge-packet.tif").string(), out}, 2, "are damaged"},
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
    saveNondestructive(at("good.tif"), kBlock);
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
    EXPECT_EQ(readBytes(out), kBlock);
}

TEST_F(ParamsExtractor, NeverHarmsAFileItWasNotAskedToWrite)
{
    saveNondestructive(at("photo.tif"), kBlock);
    const std::string photo = readBytes(at("photo.tif"));
    writeBytes(at("victim"), "a file of someone else's");
    struct Case {
        std::string name;
        std::function<fs::path()> output; // makes the output path
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"the input itself", [&] { return at("photo.tif"); }, 7},
        {"the input by another path", [&] { return at("./photo.tif"); }, 7},
        {"a hard link to the input",
         [&] {
             fs::create_hard_link(at("photo.tif"), at("hard.params"));
             return at("hard.params");
         },
         7},
        {"a link to the input",
         [&] {
             fs::create_symlink(at("photo.tif"), at("to-photo.params"));
             return at("to-photo.params");
         },
         0},
        {"a link to another file",
         [&] {
             fs::create_symlink(at("victim"), at("to-victim.params"));
             return at("to-victim.params");
         },
         0},
        {"a folder",
         [&] {
             fs::create_directory(at("folder.params"));
             return at("folder.params");
         },
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = c.output();
        const RunResult result = extract({at("photo.tif").string(), output.string()});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        EXPECT_EQ(readBytes(at("photo.tif")), photo);
        EXPECT_EQ(readBytes(at("victim")), "a file of someone else's");
        if (c.exitCode == 0) {
            // The link itself is replaced by the new file.
            EXPECT_FALSE(fs::is_symlink(output));
            EXPECT_EQ(readBytes(output), kBlock);
        }
    }
    // No temporary file of a write survives it.
    for (const auto& entry : fs::directory_iterator(root.path()))
        EXPECT_FALSE(std::regex_match(entry.path().filename().string(), std::regex(R"(.*\.(params|tif)\..{6})")))
            << entry.path();
}

TEST_F(ParamsExtractor, AFifoOrADeviceIsRefusedWithoutWaiting)
{
    saveNondestructive(at("photo.tif"), kBlock);
    testsupport::NamedPipe pipe(at("pipe"));
    const struct {
        const char* name;
        std::string input, output;
        int exitCode;
    } cases[] = {
        {"FIFO input", pipe.path().string(), at("out.params").string(), 2},
        {"FIFO output", at("photo.tif").string(), pipe.path().string(), 7},
        {"device input", "/dev/zero", at("out.params").string(), 2},
        {"device output", at("photo.tif").string(), "/dev/null", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int code = -100;
        EXPECT_TRUE(pipe.returnsWithin(60, [&] { code = paramsextractor::extractPluginParams(c.input, c.output); }));
        EXPECT_EQ(code, c.exitCode);
        EXPECT_FALSE(fs::exists(at("out.params")));
    }
}

TEST_F(ParamsExtractor, ABlockThatIsNoCorrectionsDocumentIsDamaged)
{
    const std::string out = at("out.params").string();
    const std::vector<std::pair<std::string, std::string>> blocks = {
        {"markup mangled", "{$quot;OrvNonDestructiveData$quot;:[]}"},
        {"cut short", kBlock.substr(0, kBlock.size() / 2)},
        {"another document", R"({"LastProcessedIndex":0,"Entries":[]})"},
        {"entries below the top", R"({"x":{"OrvNonDestructiveData":[]}})"},
        {"a list", R"([{"OrvNonDestructiveData":[]}])"},
        {"two documents", kBlock + kBlock},
        {"nested beyond reading", std::string(100000, '[') + std::string(100000, ']')},
        {"older text without its product", "VELSERIAL 1\nEngine.Exposure.value=d:0.5\n"},
    };
    for (const auto& [name, block] : blocks) {
        SCOPED_TRACE(name);
        saveNondestructive(at("damaged.tif"), block);
        const RunResult result = extract({at("damaged.tif").string(), out});
        EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
        EXPECT_NE(result.out.find("are damaged"), std::string::npos) << result.out;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(ParamsExtractor, OfManyDamagedFilesNoneHandsOnWhatIsNoCorrectionsDocument)
{
    // Single bytes of the result page's packet changed at random: whatever
    // the extractor still writes is the corrections document it must be.
    paramsextractor::installFrameworkLog();
    saveNondestructive(at("good.tif"), kBlock);
    const std::string good = readBytes(at("good.tif"));
    const std::size_t packet = good.rfind("<x:xmpmeta", good.find("NonDestructiveData"));
    ASSERT_NE(packet, std::string::npos);
    const std::size_t packetEnd = good.find("</x:xmpmeta>", packet);
    ASSERT_NE(packetEnd, std::string::npos);
    std::mt19937 generator(20240611);
    const std::string replacements = "$&;\"<>\\{}[]:,0a \x01\xff";
    int written = 0, refused = 0;
    const std::string out = at("out.params").string();
    for (int run = 0; run < 300; ++run) {
        std::string damaged = good;
        for (int change = 0; change < 2; ++change) {
            const std::size_t offset = packet + generator() % (packetEnd - packet);
            damaged[offset] = replacements[generator() % replacements.size()];
        }
        writeBytes(at("damaged.tif"), damaged);
        fs::remove(out);
        const int code = paramsextractor::extractPluginParams(at("damaged.tif").string(), out);
        if (code != 0) {
            ++refused;
            EXPECT_FALSE(fs::exists(out));
            continue;
        }
        ++written;
        const std::string extracted = readBytes(out);
        EXPECT_TRUE(nlohmann::json::accept(extracted)) << "run " << run << ": " << extracted;
    }
    // Both kinds occur: the mutations hit the block as well as what is around it.
    EXPECT_GT(written, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
