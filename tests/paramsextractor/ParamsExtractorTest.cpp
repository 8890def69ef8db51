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
#include "testsupport/StoredBlockDamages.h"
#include "testsupport/TestRoot.h"
#include "velparams/VelParams.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::readBytes;
using testsupport::RunResult;
using testsupport::writeBytes;
using ImageRef = testsupport::OrvRef<Orv::Image>;
using Items = std::map<Orv::Metadata::TagId, Orv::Metadata::TagValue>;

// Bytes that are no text at all: a NUL and invalid UTF-8 in a JSON object.
const std::string kBinaryBlock = std::string("{\"a\":1}\r\n\tline\n\0mid\xff\xfe<&>\"' ", 27);
// A corrections block as the applications store it, with what re-encoding
// would change: line ends and tabs between its tokens, markup, an escaped
// quotation mark, text beyond ASCII and a trailing blank.
const std::string kBlock = "{\"LastProcessedIndex\":0,\r\n\t\"OrvNonDestructiveData\":[{\"Info\":{\"pluginName\":"
                           "\"hdrlumo\",\"Version\":\"7.0.4\"},\"Engine\":{\"UIParams\":{\"Note\":\"<&> \\\" "
                           "\u00e9t\u00e9 \xc3\xa9\"}},\"UI\":{}}]} ";

// A block as a sidecar's attribute holds it: no markup, no line ends.
const std::string kSidecarBlock =
    R"({"LastProcessedIndex":0,"OrvNonDestructiveData":[{"Info":{"pluginName":"tamberapp"},"Engine":{}}]})";

// Gives each test a folder of its own, two equal images and helpers that save them with a chosen
// block. Tests reach the extractor in two ways: extract() runs the program as a child and sees its
// exit code and both output streams, while a direct call of extractPluginParams stays in this
// process, where failures armed through the testing hooks can reach it.
class ParamsExtractor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both images are made from the same pixels, but they are separate objects: a
        // non-destructive save takes the result and its source.
        Orv::PixelData pixels(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 24, 16, "");
        image.reset(Orv::CreateImageFromPixelData(pixels));
        source.reset(Orv::CreateImageFromPixelData(pixels));
        ASSERT_TRUE(image && source);
    }
    void TearDown() override
    {
        // The hooks are free functions, so what they arm belongs to the process and not to the
        // fixture. Without the reset, a failure armed but not used up could hit the next test.
        Orv::testing::Reset();
        Orv::testing::engine::Reset();
    }

    fs::path at(const std::string& name) const { return root.path() / name; }
    std::shared_ptr<const Orv::Metadata::Metadata> with(const Items& items) const
    {
        return image->GetMetadata()->CreateUpdatedMetadata({}, {}, items);
    }
    // The ASSERT in here ends just this helper, not the test that called it; the test is marked as
    // failed but runs on unless the call is wrapped in ASSERT_NO_FATAL_FAILURE.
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
        // The fixture's image has 16 bits per sample, so a JPEG needs an 8-bit image of its own,
        // and the items go into that image's metadata.
        ImageRef eight(Orv::CreateImageFromPixelData(Orv::PixelData(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 24, 16, "")));
        ASSERT_TRUE(eight->SaveAsJPEG(path.string(), eight->GetMetadata()->CreateUpdatedMetadata({}, {}, items), {},
                                      status, nullptr))
            << status.message;
    }
    RunResult extract(const std::vector<std::string>& args) const
    {
        return testsupport::runProgram(PARAMSEXTRACTOR_PATH, args, root.path());
    }
    // A non-destructive TIFF that vzprocess wrote of a generated photograph,
    // its block holding "TamberParams" with "TamberContrast": 40.
    void writeWithVzprocess(const fs::path& output) const
    {
        // The size, format and depth asked for here make up the name sample-120x80-8bit.jpg, which
        // the second program is given as its input. Change them together.
        const RunResult samples = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", root.path().string(), "--size", "120x80", "--format", "jpeg", "--depth", "8"},
            root.path());
        ASSERT_EQ(samples.exitCode, 0) << samples.err;
        // The damage test looks for TamberContrast with the value 40 in the stored block, so this
        // value and its search must agree.
        writeBytes(at("corrections.json"), R"({"TamberParams":{"TamberContrast":40,"TamberWarmth":25}})");
        const RunResult rendered =
            testsupport::runProgram(VZPROCESS_PATH,
                                    {"--input", at("sample-120x80-8bit.jpg").string(), "--corrections",
                                     at("corrections.json").string(), "--output", output.string(), "--nondestructive"},
                                    root.path());
        ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    }

    testsupport::TestRoot root;
    ImageRef image;
    ImageRef source;
};

// Goes through the text once and appends to a new string, so the ampersand of an inserted entity
// is not escaped again: {"a<b"} becomes {&quot;a&lt;b&quot;}. The apostrophe can stay, because the
// attribute is delimited by double quotes.
std::string xmlEscaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The block becomes an attribute of a single rdf:Description. An XML parser turns raw line ends
// and tabs in an attribute into blanks, so a block that must come back byte for byte may hold
// neither.
void writeSidecar(const fs::path& path, const std::string& block)
{
    writeBytes(path, R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
                     R"(<rdf:Description rdf:about="" xmlns:orvmeta="http://ns.orv.invalid/metadata/1.0/")"
                     R"( orvmeta:NonDestructiveData=")" + xmlEscaped(block) + R"("/></rdf:RDF></x:xmpmeta>)");
}

// Little-endian fields of a classic TIFF as the framework writes it.
std::uint32_t readField(const std::string& bytes, std::size_t at, int size)
{
    // Runs from the highest byte down, so the bytes 34 12 (hexadecimal) give 0x12 first and then
    // 0x1234. The cast to unsigned char keeps a byte above 0x7F from being widened as a negative
    // number, and at() throws when a field lies outside the file.
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

// The counterpart of readField: the lowest byte goes first, and bits beyond the given size are
// dropped. It overwrites in place, so the file keeps its length and the other offsets in it stay
// valid.
void writeField(std::string& bytes, std::size_t at, int size, std::uint32_t value)
{
    for (int i = 0; i < size; ++i, value >>= 8)
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>(value & 0xFF);
}

// Where the first directory's entry of the tag lies.
std::size_t entryOfFirstDirectory(const std::string& bytes, std::uint16_t tag)
{
    // A classic TIFF holds the offset of its first directory in bytes 4 to 7. The directory starts
    // with a two-byte count, followed by entries of 12 bytes each.
    const std::size_t directory = readField(bytes, 4, 4);
    const std::uint32_t count = readField(bytes, directory, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        // For a directory at offset 8, entry 2 starts at 8 + 2 + 24 = 34. Within an entry the tag
        // is at 0, the type at 2, the count at 4 and the value or its offset at 8; the callers add
        // 4 or 8 to reach the last two.
        const std::size_t entry = directory + 2 + 12 * std::size_t{i};
        if (readField(bytes, entry, 2) == tag)
            return entry;
    }
    return std::string::npos;
}

TEST_F(ParamsExtractor, CopiesTheStoredBlockByteForByteFromEveryKindOfFile)
{
    // Each case brings its own writer, so one loop covers non-destructive TIFFs, a plain TIFF, a
    // JPEG with the item in its metadata and a JPEG with a sidecar.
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
        {"plain.tif", kBlock,
         [&](const fs::path& p, const std::string& b) { saveTiff(p, {{Orv::Metadata::kTagNonDestructiveData, b}}); }},
        {"photo.jpg", kBlock,
         [&](const fs::path& p, const std::string& b) { saveJpeg(p, {{Orv::Metadata::kTagNonDestructiveData, b}}); }},
        {"sidecar.jpg", kSidecarBlock,
         [&](const fs::path& p, const std::string& b) {
             // The JPEG is saved without the item, so the expected bytes can come from the sidecar
             // alone. The sidecar has the photograph's name with the extension replaced:
             // sidecar.jpg goes with sidecar.xmp.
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
        // Equality covers the old content too: the blocks are far shorter than the 4096 bytes
        // written before, so an overwrite without truncation would leave a tail of them.
        EXPECT_EQ(readBytes(output), c.block);
    }
}

TEST_F(ParamsExtractor, CopiesTheBlockOfANondestructiveTiffThatVzprocessWrote)
{
    // Without this wrapper, a failed ASSERT in the helper would let the test go on with a file
    // that was not written.
    ASSERT_NO_FATAL_FAILURE(writeWithVzprocess(at("out.tif")));
    // Passes the files as named options, where the other tests give them by position.
    const RunResult result = extract({"--input-file", at("out.tif").string(), "--output-file", at("out.params").string()});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("loading non-destructive image file"), std::string::npos) << result.out;
    // vzprocess composes the block itself, so there is no constant to compare with; the library's
    // own reader supplies the expected text. The search for TamberContrast rules out that two
    // empty strings are found equal.
    const std::string stored = vel::readVelParameters(at("out.tif").string(), vel::kNondestructiveVelParameters);
    EXPECT_NE(stored.find("TamberContrast"), std::string::npos);
    EXPECT_EQ(readBytes(at("out.params")), stored);
}

// A block that is there but cannot be read whole is damaged, whichever part
// of it the damage hit: what cannot be read is named, and nothing is handed on.
TEST_F(ParamsExtractor, ABlockThatCannotBeReadWholeIsNamedAndNotHandedOn)
{
    ASSERT_NO_FATAL_FAILURE(writeWithVzprocess(at("out.tif")));
    // Kept in memory and written back before each damage, so that the damages do not add up and
    // each case shows the effect of one.
    const std::string intact = readBytes(at("out.tif"));
    const fs::path out = at("kept.params");
    for (const testsupport::StoredBlockDamage& damage :
         testsupport::storedBlockDamages("TamberParams/TamberContrast", "40")) {
        SCOPED_TRACE(damage.name);
        writeBytes(at("damaged.tif"), intact);
        // Asserted because a pattern that is not found would leave the file intact, and the case
        // would then test nothing.
        ASSERT_TRUE(testsupport::replaceBytes(at("damaged.tif"), damage.from, damage.to));
        // A valid block that differs from the one in the TIFF: if the extractor emptied, removed
        // or rewrote the output before it had read the input whole, the comparison at the end of
        // the loop would show it.
        writeBytes(out, kSidecarBlock);
        const RunResult result = extract({at("damaged.tif").string(), out.string()});
        EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
        EXPECT_NE(result.out.find("are damaged: "), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(damage.named), std::string::npos) << result.out;
        EXPECT_EQ(readBytes(out), kSidecarBlock);
    }
}

TEST_F(ParamsExtractor, BadCommandLinesAndBadFilesEndWithTheirCodeAndNoOutput)
{
    // The good file is the base of several others below, and it is also the valid input in the
    // cases where the command line or the output is at fault.
    saveNondestructive(at("good.tif"), kBlock);
    saveTiff(at("bare.tif"), {});
    writeBytes(at("text.tif"), "this is no image at all\n");
    // Truncated: the header and part of the first page only.
    {
        // A third of the file keeps the header but loses data that its offsets point to.
        const std::string whole = readBytes(at("good.tif"));
        writeBytes(at("truncated.tif"), whole.substr(0, whole.size() / 3));
    }
    // Damaged block: the result page's packet no longer parses, while the
    // source page and its mark stay intact.
    saveNondestructive(at("damaged.tif"), kBlock);
    // The replacement has the same length, so the offsets in the TIFF stay right and the damage is
    // confined to the XML: a stray < inside a name is not well-formed.
    ASSERT_TRUE(testsupport::replaceBytes(at("damaged.tif"), "NonDestructiveData", "NonDestructiveDat<"));
    // Offsets and lengths of the result page that lead past the end of the file.
    constexpr std::uint16_t kXmpTag = 700;
    const std::string good = readBytes(at("good.tif"));
    // Lies 4096 bytes beyond the file's end, so an offset set to this value has no byte of the
    // file behind it.
    const auto pastTheEnd = static_cast<std::uint32_t>(good.size() + 4096);
    // Starts from a fresh copy of the good file each time, so that each file it writes differs
    // from the good one in a single four-byte field.
    const auto changed = [&](const std::string& name, std::size_t offset, std::uint32_t value) {
        ASSERT_NE(offset, std::string::npos) << name;
        std::string bytes = good;
        writeField(bytes, offset, 4, value);
        writeBytes(at(name), bytes);
    };
    // Bytes 4 to 7 lead to the first directory. With them wrong no page can be reached, so the
    // expected message is that reading failed, not that a block is damaged.
    changed("first-page-past-end.tif", 4, pastTheEnd);
    // Field 8 of the entry is the packet's offset. The directory still names a packet, so its loss
    // has to be reported as damage.
    changed("packet-past-end.tif", entryOfFirstDirectory(good, kXmpTag) + 8, pastTheEnd);
    // Field 4 is the packet's length, here 2147483632 bytes, just below the largest signed 32-bit
    // number. The extractor has to end with its error code for such a length, not crash.
    changed("huge-packet.tif", entryOfFirstDirectory(good, kXmpTag) + 4, 0x7FFFFFF0u);
    // JPEGs as the applications save them, one with a sidecar of another program's items only.
    saveJpeg(at("bare.jpg"), {});
    saveJpeg(at("catalogued.jpg"), {});
    writeBytes(at("catalogued.xmp"),
               R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
               R"(<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/" dc:format="image/jpeg"/>)"
               R"(</rdf:RDF></x:xmpmeta>)");
    // The middle part of a message that two cases share. Each puts the photograph's path before
    // it, and the sidecar's path and what was found there after it.
    const std::string jpegWithout = " holds no corrections: the applications save a JPEG without them, so a JPEG "
                                    "carries them only beside it, in its XMP sidecar ";

    const std::string out = at("out.params").string();
    // The exit code tells which side failed: 255 for the command line, 2 for the input and 7 for
    // the output.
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
        {"a JPEG without a sidecar", {at("bare.jpg").string(), out}, 2,
         at("bare.jpg").string() + jpegWithout + at("bare.xmp").string() + ", and there is none"},
        {"a JPEG whose sidecar holds none", {at("catalogued.jpg").string(), out}, 2,
         at("catalogued.jpg").string() + jpegWithout + at("catalogued.xmp").string() + ", and that holds none"},
        {"missing output folder", {at("good.tif").string(), at("no/such/folder/out.params").string()}, 7,
         "Error writing file setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each run, so that the check at the end speaks of this case and not of an
        // earlier one.
        fs::remove(out);
        const RunResult result = extract(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        // Usage errors are expected on standard error, everything else in the log on standard
        // output. Looking in the wrong stream would fail even when the message is right.
        const std::string& text = c.exitCode == 255 ? result.err : result.out;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(ParamsExtractor, EngineFailureAndLoadStatusesBecomeTheResult)
{
    saveNondestructive(at("good.tif"), kBlock);
    const std::string out = at("out.params").string();

    // Armed in this process, so the extractor is called directly; a child process would not see
    // it. Failing to start the engine has its own result, 9.
    Orv::testing::engine::FailNext("Initialize");
    EXPECT_EQ(paramsextractor::extractPluginParams(at("good.tif").string(), out), 9);
    EXPECT_FALSE(fs::exists(out));

    // A load status passes through unchanged, and the engine is given back.
    for (const Orv::ImageStatusCode code : {Orv::kImageStatusDecodeError, Orv::kImageStatusOutOfMemory}) {
        // Armed again for each code, as it covers just the next load. The result must be the very
        // code that was armed.
        Orv::testing::FailNextLoad(code);
        EXPECT_EQ(paramsextractor::extractPluginParams(at("good.tif").string(), out), code);
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(Orv::Engine::IsInitialized());
    }
    // The same call on the same files now succeeds, which shows that the failures before it left
    // neither an armed fault nor a half-open engine behind.
    EXPECT_EQ(paramsextractor::extractPluginParams(at("good.tif").string(), out), 0);
    EXPECT_EQ(readBytes(out), kBlock);
}

TEST_F(ParamsExtractor, NeverHarmsAFileItWasNotAskedToWrite)
{
    saveNondestructive(at("photo.tif"), kBlock);
    const std::string photo = readBytes(at("photo.tif"));
    writeBytes(at("victim"), "a file of someone else's");
    fs::create_directory(at("folder"));
    struct Case {
        std::string name;
        std::function<fs::path()> output; // makes the output path
    };
    // Returns a function that makes the link when its case runs, not while the table is built. The
    // inner lambda copies target and link, because the parameters of the outer one are gone by the
    // time it is called; the names they point to are literals and last.
    const auto linked = [&](const char* target, const char* link) {
        return [&, target, link] {
            fs::create_symlink(at(target), at(link));
            return at(link);
        };
    };
    const std::vector<Case> cases = {
        {"the input itself", [&] { return at("photo.tif"); }},
        {"the input by another path", [&] { return at("./photo.tif"); }},
        {"a hard link to the input",
         [&] {
             fs::create_hard_link(at("photo.tif"), at("hard.params"));
             return at("hard.params");
         }},
        {"a link to the input", linked("photo.tif", "to-photo.params")},
        // Neither written through nor replaced: the link stays as it was.
        {"a link to another file", linked("victim", "to-victim.params")},
        {"a link to nothing", linked("nothing", "to-nothing.params")},
        {"a link to a folder", linked("folder", "to-folder.params")},
        {"a folder", [&] { return at("folder"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = c.output();
        // symlink_status looks at the link itself. fs::status would follow it and report the
        // target, so a link replaced by a regular file could go unnoticed.
        const fs::file_status before = fs::symlink_status(output);
        const RunResult result = extract({at("photo.tif").string(), output.string()});
        EXPECT_EQ(result.exitCode, 7) << result.out << result.err;
        EXPECT_NE(result.out.find("is not written: it is"), std::string::npos) << result.out;
        // A replaced link would now be a regular file, and a replaced folder would no longer be a
        // folder.
        EXPECT_EQ(fs::symlink_status(output).type(), before.type());
    }
    // Covers the first four cases at once: each of their outputs leads to the photograph, directly
    // or through a link.
    EXPECT_EQ(readBytes(at("photo.tif")), photo);
    EXPECT_EQ(readBytes(at("victim")), "a file of someone else's");
    // Opening a dangling link for writing with creation allowed makes its target. The target must
    // still be missing, and symlink_status reports that without throwing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("nothing"))));
    EXPECT_TRUE(fs::is_empty(at("folder")));
    // No temporary file of a write survives it.
    for (const auto& entry : fs::directory_iterator(root.path()))
        EXPECT_FALSE(std::regex_match(entry.path().filename().string(), std::regex(R"(.*\.(params|tif)\..{6})")))
            << entry.path();
}

TEST_F(ParamsExtractor, AFifoNobodyReadsIsRefusedWithoutWaiting)
{
    saveNondestructive(at("photo.tif"), kBlock);
    testsupport::NamedPipe pipe(at("pipe"));
    fs::create_symlink(pipe.path(), at("to-pipe.params"));
    // A file that is no regular one gives 2 as the input and 7 as the output. /dev/zero is there
    // because it has no end: reading it whole would not finish.
    const struct {
        const char* name;
        std::string input, output;
        int exitCode;
    } cases[] = {
        {"FIFO input", pipe.path().string(), at("out.params").string(), 2},
        {"FIFO output", at("photo.tif").string(), pipe.path().string(), 7},
        {"a link to the FIFO as output", at("photo.tif").string(), at("to-pipe.params").string(), 7},
        {"device input", "/dev/zero", at("out.params").string(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the expected codes, so a call that did not set the result cannot pass for one
        // that did.
        int code = -100;
        // Opening a FIFO normally waits for its other end, and here nobody opens it. The time
        // limit turns such a wait into a failed check instead of a test run that hangs.
        EXPECT_TRUE(pipe.returnsWithin(60, [&] { code = paramsextractor::extractPluginParams(c.input, c.output); }));
        EXPECT_EQ(code, c.exitCode);
        EXPECT_FALSE(fs::exists(at("out.params")));
        EXPECT_TRUE(fs::is_fifo(pipe.path()));
    }
    EXPECT_TRUE(fs::is_symlink(at("to-pipe.params")));
}

// The program with its standard output on a pipe, read to its end, or
// closed; run in the folder; its standard error goes to a file there.
RunResult extractThroughPipe(const std::vector<std::string>& args, const fs::path& folder,
                             bool standardOutputClosed = false)
{
    // Both ends close on exec, so the child keeps no stray copy of the pipe. Its standard output,
    // made by dup2, does not inherit that flag and stays open.
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {};
    const std::string errPath = (folder / "piped.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (standardOutputClosed)
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    else
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The actions run in the child in the order they are added: standard error is opened before
    // the working folder changes.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> argv{PARAMSEXTRACTOR_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // The pointers lead into the strings of argv, which must therefore not be changed or added to
    // until the program is spawned. The null pointer behind them ends the list.
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    pid_t child = 0;
    // Returns an error number instead of setting errno. When it is not 0 there is no child to wait
    // for, which is why the wait below tests it first.
    const int spawned = posix_spawn(&child, PARAMSEXTRACTOR_PATH, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    RunResult result;
    char buffer[4096];
    // The end of the pipe is reported once no write end is open, so the parent must have closed
    // its own before this loop. Reading comes before waiting for the child: a child that filled
    // the pipe would block, and the two would wait for each other. An interrupted read is tried
    // again.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            result.out.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    // Set after a normal exit only; a child that a signal ended leaves the result's initial exit
    // code.
    if (spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.err = readBytes(errPath);
    // Removed so that a test which lists the folder afterwards finds just what the extractor left
    // there.
    fs::remove(errPath);
    return result;
}

// Whatever is waiting to be read on the descriptor, until it holds the
// length or nothing more comes.
std::string readAvailable(int fd, std::size_t length)
{
    std::string text;
    char buffer[4096];
    pollfd ready{fd, POLLIN, 0};
    // Each round waits up to 10 seconds for more bytes, so a block that does not arrive ends in a
    // short text and a failed comparison, not in a hang. The length decides when to stop, not how
    // much is kept: surplus bytes of the last read stay in the text and show up in the comparison.
    while (text.size() < length && ::poll(&ready, 1, 10000) == 1 && (ready.revents & POLLIN)) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// Run as root inside the test's own folder: every device and link the
// extractor is given is made there. A block goes into a device or FIFO as
// it is, or to standard output; none of them, and no link, is replaced.
TEST_F(ParamsExtractor, StreamsIntoDevicesAndStandardOutputAndReplacesNoLinkOrDevice)
{
    saveNondestructive(at("photo.tif"), kBlock);
    // Character device 1,3 is the null device on Linux, and 1,7 is the one whose writes end with
    // "No space left on device".
    const dev_t null = makedev(1, 3);
    if (::mknod(at("null").c_str(), S_IFCHR | 0666, null) != 0)
        GTEST_SKIP() << "device nodes can be made only as root: " << std::strerror(errno);
    const dev_t full = makedev(1, 7); // every write fails: the disk is full
    ASSERT_EQ(::mknod(at("full").c_str(), S_IFCHR | 0666, full), 0) << std::strerror(errno);
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    // Opened for both directions, a FIFO does not wait for a partner on Linux. The descriptor
    // keeps a reader present, so the extractor can open its end and write, and the bytes stay in
    // the pipe after it has ended.
    const int fifo = ::open(at("fifo").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC); // a reader that never ends
    ASSERT_GE(fifo, 0);
    fs::create_symlink(at("null"), at("to-null.json"));
    fs::create_symlink(at("full"), at("to-full.json"));
    fs::create_symlink(at("fifo"), at("to-fifo.json"));
    // What /dev/stdout is, with the link made here.
    fs::create_symlink("/proc/self/fd/1", at("to-stdout.json"));
    // The names the test itself puts into the folder; the scan at the end reports any other file.
    const std::set<std::string> made = {"photo.tif",    "null",         "full",         "fifo",
                                        "to-null.json", "to-full.json", "to-fifo.json", "to-stdout.json"};

    const struct {
        const char* name;
        std::string output;
        // A null device or a full one gives nothing back, so those cases return the block itself,
        // and their real checks are the exit code, the log and the state of the nodes afterwards.
        std::function<std::string(const RunResult&)> received; // the bytes that arrived
        int exitCode = 0;
    } cases[] = {
        {"- on a pipe", "-", [](const RunResult& r) { return r.out; }},
        {"a link to standard output", at("to-stdout.json").string(), [](const RunResult& r) { return r.out; }},
        {"a link to a FIFO", at("to-fifo.json").string(),
         [&](const RunResult&) { return readAvailable(fifo, kBlock.size()); }},
        {"a null device", at("null").string(), [](const RunResult&) { return kBlock; }},
        {"a link to a null device", at("to-null.json").string(), [](const RunResult&) { return kBlock; }},
        {"a link to a full device", at("to-full.json").string(), [](const RunResult&) { return kBlock; }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = extractThroughPipe({at("photo.tif").string(), c.output}, root.path());
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        if (c.exitCode != 0) {
            // The message names the output as it was given, here the link and not the device
            // behind it.
            EXPECT_NE(result.out.find(c.output + ": No space left on device"), std::string::npos) << result.out;
            continue;
        }
        // The child has already ended here. For the FIFO this works because the block is a few
        // hundred bytes and fits into the pipe's buffer; one larger than the buffer would block
        // the child, as nothing is read until it ends.
        EXPECT_EQ(c.received(result), kBlock);
        // The log lines never go where the block goes.
        const bool toStandardOutput = result.out == kBlock;
        // When standard output holds exactly the block, the log must be on standard error;
        // otherwise it is expected on standard output. A single log line mixed into the block
        // would already have failed the comparison above.
        EXPECT_NE((toStandardOutput ? result.err : result.out).find("loading non-destructive image file"),
                  std::string::npos)
            << result.out << result.err;
    }
    ::close(fifo);

    // Every node and link is what it was, and nothing else was made.
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(at("null"))));
    // lstat does not follow links, and st_rdev holds the device numbers of a node. Comparing them
    // shows that the node is still the same device and not another one under its name.
    struct stat node {};
    ASSERT_EQ(::lstat(at("null").c_str(), &node), 0);
    EXPECT_EQ(node.st_rdev, null);
    ASSERT_EQ(::lstat(at("full").c_str(), &node), 0);
    EXPECT_EQ(node.st_rdev, full);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(at("fifo"))));
    for (const char* link : {"to-null.json", "to-full.json", "to-fifo.json", "to-stdout.json"})
        EXPECT_TRUE(fs::is_symlink(at(link))) << link;
    std::set<std::string> found;
    // Folders are passed over, so only files, links and nodes count. They are collected by name,
    // so a failure shows what was left behind.
    for (const auto& entry : fs::directory_iterator(root.path()))
        if (made.count(entry.path().filename().string()) == 0 && !fs::is_directory(entry.symlink_status()))
            found.insert(entry.path().filename().string());
    EXPECT_EQ(found, std::set<std::string>());
}

// With standard output closed, the log goes to standard error: a block asked
// for there ends with its reason, and one written to a file is logged.
TEST_F(ParamsExtractor, WithStandardOutputClosedTheLogGoesToStandardError)
{
    saveNondestructive(at("photo.tif"), kBlock);
    const struct {
        const char* name;
        std::string output;
        int exitCode;
        std::vector<std::string> logged;
    } cases[] = {
        {"to standard output", "-", 7, {"Error writing file setting", "- is not written: standard output is closed"}},
        {"to a file", at("out.json").string(), 0, {"loading non-destructive image file " + at("photo.tif").string()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument closes descriptor 1 in the child instead of connecting it to the pipe,
        // so result.out stays empty and the log has to be looked for in result.err.
        const RunResult result = extractThroughPipe({at("photo.tif").string(), c.output}, root.path(), true);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        for (const std::string& line : c.logged)
            EXPECT_NE(result.err.find(line), std::string::npos) << result.err;
    }
    // A process gives a newly opened file its lowest free descriptor, which can be 1 when standard
    // output is closed. Log lines written there would then land in the output, so the file is
    // compared whole.
    EXPECT_EQ(readBytes(at("out.json")), kBlock);
}

TEST_F(ParamsExtractor, EmptyAndDamagedBlocksEndWithCode2AndLeaveTheOutputAsItWas)
{
    // The block made the single page of a plain TIFF: the result page's
    // packet with its JSON broken, and no source page after it.
    const auto withoutItsSource = [&](const fs::path& path) {
        saveNondestructive(path, kBlock);
        // Of equal length, so the offsets stay valid while the closing brace of the JSON is lost.
        ASSERT_TRUE(testsupport::replaceBytes(path, "}]}", "}]X"));
        std::string bytes = readBytes(path);
        const std::size_t directory = readField(bytes, 4, 4);
        // Behind the entries lies the offset of the next directory, and 0 ends the chain. With 10
        // entries in a directory at offset 8, that field is at 8 + 2 + 120 = 130. The source
        // page's bytes remain in the file, but no directory leads to them.
        writeField(bytes, directory + 2 + 12 * std::size_t{readField(bytes, directory, 2)}, 4, 0);
        writeBytes(path, bytes);
    };
    const auto nondestructive = [&](const std::string& block) {
        // The block is copied into the lambda, because the parameter it comes from is gone when
        // the case runs.
        return [&, block](const fs::path& path) { saveNondestructive(path, block); };
    };
    // An empty block is told apart from a damaged one by its message, though both end with 2.
    // Several damaged cases are valid JSON: what is missing is the list OrvNonDestructiveData at
    // the top level of one object. The nesting of 100000 brackets must be refused without
    // exhausting the stack.
    const struct {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> write;
        const char* message;
    } cases[] = {
        {"an empty block", "empty.tif", nondestructive(""), "are empty"},
        {"markup mangled", "mangled.tif", nondestructive("{$quot;OrvNonDestructiveData$quot;:[]}"), "are damaged"},
        {"cut short", "short.tif", nondestructive(kBlock.substr(0, kBlock.size() / 2)), "are damaged"},
        {"another document", "other.tif", nondestructive(R"({"LastProcessedIndex":0,"Entries":[]})"), "are damaged"},
        {"entries below the top", "below.tif", nondestructive(R"({"x":{"OrvNonDestructiveData":[]}})"), "are damaged"},
        {"a list", "list.tif", nondestructive(R"([{"OrvNonDestructiveData":[]}])"), "are damaged"},
        {"two documents", "two.tif", nondestructive(kBlock + kBlock), "are damaged"},
        {"nested beyond reading", "nested.tif", nondestructive(std::string(100000, '[') + std::string(100000, ']')), "are damaged"},
        {"older text without its product", "older.tif", nondestructive("VELSERIAL 1\nEngine.Exposure.value=d:0.5\n"), "are damaged"},
        {"broken JSON on a page of its own", "one-page.tif", withoutItsSource, "are damaged"},
        {"no text in a plain TIFF", "plain.tif",
         [&](const fs::path& path) { saveTiff(path, {{Orv::Metadata::kTagNonDestructiveData, kBinaryBlock}}); },
         "are damaged"},
        {"another document in a JPEG", "photo.jpg",
         [&](const fs::path& path) { saveJpeg(path, {{Orv::Metadata::kTagNonDestructiveData, "{}"}}); }, "are damaged"},
        {"words in a sidecar", "sidecar.jpg",
         [&](const fs::path& path) {
             saveJpeg(path, {});
             writeSidecar(fs::path(path).replace_extension(".xmp"), "beside the photo");
         },
         "are damaged"},
    };
    const fs::path out = at("kept.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path input = at(c.file);
        c.write(input);
        // Written anew for each case, with content that is itself a valid block, so that any write
        // to the output shows.
        writeBytes(out, kSidecarBlock);
        const RunResult result = extract({input.string(), out.string()});
        EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
        EXPECT_EQ(readBytes(out), kSidecarBlock);
    }
}

TEST_F(ParamsExtractor, OfManyDamagedFilesNoneHandsOnWhatIsNoCorrectionsDocument)
{
    // Single bytes of the result page's packet changed at random: whatever
    // the extractor still writes is the corrections document it must be.
    paramsextractor::installFrameworkLog();
    saveNondestructive(at("good.tif"), kBlock);
    const std::string good = readBytes(at("good.tif"));
    // Searches backwards from the first mention of the item to the opening tag before it, which
    // gives the packet that holds the block and not one of another page.
    const std::size_t packet = good.rfind("<x:xmpmeta", good.find("NonDestructiveData"));
    ASSERT_NE(packet, std::string::npos);
    const std::size_t packetEnd = good.find("</x:xmpmeta>", packet);
    ASSERT_NE(packetEnd, std::string::npos);
    // The fixed seed makes each run of the test damage the same bytes. The numbers are taken from
    // the generator directly, since the standard fixes its sequence but not that of the
    // distributions.
    std::mt19937 generator(20240611);
    // Characters with a meaning in XML or JSON, and a few that are invalid or out of place there,
    // so that many changes break the structure and not merely a word.
    const std::string replacements = "$&;\"<>\\{}[]:,0a \x01\xff";
    int written = 0, refused = 0;
    const std::string out = at("out.params").string();
    for (int run = 0; run < 300; ++run) {
        std::string damaged = good;
        for (int change = 0; change < 2; ++change) {
            // Stays below packetEnd, so the packet's closing tag and everything behind it are left
            // alone. Bytes are exchanged one for one, so the file keeps its size.
            const std::size_t offset = packet + generator() % (packetEnd - packet);
            damaged[offset] = replacements[generator() % replacements.size()];
        }
        writeBytes(at("damaged.tif"), damaged);
        fs::remove(out);
        // Called in this process, which spares starting 300 programs. It also means that a crash
        // on a damaged file would end the whole test program.
        const int code = paramsextractor::extractPluginParams(at("damaged.tif").string(), out);
        if (code != 0) {
            ++refused;
            EXPECT_FALSE(fs::exists(out));
            continue;
        }
        ++written;
        const std::string extracted = readBytes(out);
        // Tests the syntax alone: a changed letter inside a string may pass, but broken JSON may
        // not.
        EXPECT_TRUE(nlohmann::json::accept(extracted)) << "run " << run << ": " << extracted;
    }
    // Both kinds occur: the mutations hit the block as well as what is around it.
    EXPECT_GT(written, 0);
    // Without these two counts the loop could pass while testing one side only. Another seed,
    // block or set of replacements shifts the numbers, but both must stay above 0.
    EXPECT_GT(refused, 0);
}

} // namespace
