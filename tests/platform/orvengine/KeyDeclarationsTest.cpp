// The keys as the correction groups declare them: validation and lenient
// reading follow the declarations, and the key tables of docs/keys.md are made
// from them.
#include "EngineFixtures.h"

#include "corrections/CorrectionGroup.h"
#include "corrections/Keys.h"
#include "engine/Parameters.h"

#include <orvengine/Engine.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

using namespace orvtest;
using Orv::Dictionary;
using Orv::Value;
using Orv::render::Key;
using Orv::render::KeyKind;
using Orv::render::KeyReader;

namespace {

// The list is built on the first call and shared by the validation and the reader tests. Their
// expected messages and defaults come from these ranges, so changing a bound here, such as -100 or
// 0.5, means changing the cases below too.
const std::vector<Key>& sampleKeys()
{
    // After the path and the kind come the smallest value, the largest value, the default and the
    // effect text. In a path a slash steps into a dictionary and [] stands for each element of a
    // list, so List[]/Size covers both List[0]/Size and List[1]/Size.
    static const std::vector<Key> keys{
        {"Group", KeyKind::Group, 0, 0, 0, "a group"},
        {"Group/Amount", KeyKind::Number, -100, 100, 10, "a number"},
        {"List", KeyKind::List, 0, 0, 0, "a list"},
        {"List[]/Size", KeyKind::Number, 0, 1, 0.5, "a number in each element"},
        {"List[]/Where", KeyKind::Point, 0, 0, 0, "a point"},
        {"Turns", KeyKind::Integer, -4, 4, 0, "an integer"},
        {"On", KeyKind::Switch, 0, 0, 1, "a switch, on when missing"},
    };
    return keys;
}

// Wraps dictionaries as one array value, so that a list can be written inside the nested braces of
// params().
Value list(std::initializer_list<Dictionary> elements)
{
    Orv::ValueArray a;
    for (const Dictionary& d : elements)
        a.Append(Value(d));
    return Value(a);
}

TEST(KeyDeclarationsTest, ValidationChecksEveryDeclaredValueAndNamesTheFirstProblem)
{
    // A set without keys is valid, so no declared key is required. Bounds belong to the range:
    // Amount = -100 passes while 100.5 does not. A whole number also passes for a Number key, but
    // 1 does not pass for a Switch.
    const struct {
        Dictionary parameters;
        const char* reason; // null: valid
    } cases[] = {
        {params({}), nullptr},
        {params({{"Group", Value(params({{"Amount", Value(-100)}}))}, {"Turns", Value(3)}}), nullptr},
        {params({{"Group", Value(params({{"Amount", Value(100.5)}}))}}), "Group/Amount = 100.5 is outside [-100, 100]"},
        {params({{"Group", Value(params({{"Amount", Value("much")}}))}}), "Group/Amount must be a number"},
        {params({{"Group", Value(2)}}), "Group must be a dictionary"},
        {params({{"Turns", Value(1.5)}}), "Turns must be an integer"},
        {params({{"On", Value(1)}}), "On must be a bool"},
        {params({{"List", Value(params({}))}}), "List must be an array"},
        // Every element of a list, named by its index.
        {params({{"List", list({params({{"Size", Value(0.2)}}), params({{"Size", Value(2)}})})}}),
         "List[1]/Size = 2 is outside [0, 1]"},
        {params({{"List", list({params({{"Where", Value(3)}})})}}), "List[0]/Where must be an array of two numbers"},
    };
    for (const auto& c : cases) {
        std::string reason;
        // Each case gets its own empty reason, so a message can't carry over from the case before.
        EXPECT_EQ(Orv::render::validateKeys(c.parameters, sampleKeys(), reason), c.reason == nullptr)
            << c.parameters.StringRepr() << ": " << reason;
        // For a valid case only the return value counts; the text of reason is compared when a
        // message is expected.
        if (c.reason)
            EXPECT_EQ(reason, c.reason);
    }
}

TEST(KeyDeclarationsTest, ReadersTakeTheDeclaredDefaultClampAndRefuseUndeclaredKeys)
{
    // Amount lies above its maximum of 100, and the first Size is text where a number is declared.
    // Validation would refuse both; the reader has to give a usable number for each.
    const Dictionary d = params({{"Group", Value(params({{"Amount", Value(250)}}))},
                                 {"List", list({params({{"Size", Value("big")}}), params({{"Size", Value(0.25)}})})}});
    // The reader pairs the declarations with the values. at() and elements() step down into both,
    // so the names asked for afterwards are relative: at("Group").number("Amount") looks up
    // Group/Amount.
    const KeyReader top(sampleKeys(), d);
    EXPECT_EQ(top.at("Group").number("Amount"), 100.0);      // clamped
    EXPECT_EQ(KeyReader(sampleKeys(), params({})).at("Group").number("Amount"), 10.0); // missing: its default
    EXPECT_TRUE(top.flag("On"));                              // missing: its default
    const std::vector<KeyReader> elements = top.elements("List");
    // The indexing below needs two elements, so a wrong count ends the test here.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].number("Size"), 0.5);               // the wrong kind: its default
    EXPECT_EQ(elements[1].number("Size"), 0.25);
    // Asking for a key without a declaration is an error in the calling code and throws, unlike a
    // missing or wrong value, which gives the default.
    EXPECT_THROW(top.number("Undeclared"), std::logic_error);
    // Size is declared, but below List[]. The lookup uses the whole path, so Group/Size counts as
    // undeclared.
    EXPECT_THROW(top.at("Group").number("Size"), std::logic_error);
}

// Each group declares each of its keys once, and the pipeline holds each group once.
TEST(KeyDeclarationsTest, EveryKeyHasOneDeclaration)
{
    // Groups are told apart by address: insert() reports false in second when the same object
    // comes up again in the pipeline.
    std::set<const Orv::render::CorrectionGroup*> groups;
    std::set<std::string> paths;
    for (const Orv::render::CorrectionGroup* group : Orv::render::correctionGroups()) {
        EXPECT_TRUE(groups.insert(group).second) << group->name();
        // The set of paths spans all groups, so a path declared by two different groups fails just
        // like one repeated within a group.
        for (const Key& key : group->keys()) {
            EXPECT_TRUE(paths.insert(key.path).second) << key.path << " of " << group->name();
            EXPECT_FALSE(key.effect.empty()) << key.path;
            // Only Number keys are held to min <= default <= max here; the other kinds pass
            // without this check.
            if (key.kind == KeyKind::Number)
                EXPECT_TRUE(key.min <= key.defaultValue && key.defaultValue <= key.max) << key.path;
        }
    }
}

// What the renders read stays: the top-level names the declarations begin
// with (lists and groups included) and, in a group whose keys are declared
// one by one, those keys, at any depth. Anything else is named by its path
// and left out; a list, and a group taken as it is, keep what they hold.
TEST(KeyDeclarationsTest, ReadParametersKeepsWhatTheRendersReadAndNamesTheRest)
{
    // Each key gets the plain number 1, even LocalParametersV2, which holds a list further down.
    // Keeping a top-level key therefore depends on its name and not on the kind of its value.
    for (const char* key : {"OutputRotation", "TamberParams", "LocalParametersV2", "LocalParameters", "ColorLumoParams",
                            "HDRLumoToneMappingParams", "QuellColorRangeParams", "GrainActive"}) {
        std::vector<std::string> unread;
        const Dictionary read = Orv::Engine::ReadParameters(params({{key, Value(1)}}), unread);
        EXPECT_TRUE(read.GetValueForKey(key).IsValid()) << key;
        EXPECT_TRUE(unread.empty()) << key;
    }
    // A top-level name is compared as a whole. A name that spells out a declared path with its
    // slash, or carries the list mark, is not split up and counts as unread, as does the empty
    // name.
    for (const char* key : {"UIParams", "Junk", "", "TamberParams/TamberContrast", "LocalParametersV2[]"}) {
        std::vector<std::string> unread;
        EXPECT_TRUE(Orv::Engine::ReadParameters(params({{key, Value(1)}}), unread).Empty()) << key;
        EXPECT_EQ(unread, std::vector<std::string>{key});
    }

    const Dictionary tamber = params({{"TamberContrast", Value(40)}, {"TamberContrastt", Value(50)}});
    const Dictionary globals = params({{"globalContrast", Value(10)}, {"globalContrastX", Value(40)}});
    const Dictionary adjustment = params({{"Name", Value("sky")}, {"Inking", Value(true)}});
    const Dictionary given = params({
        {"TamberParams", Value(tamber)},
        {"DuvuroLumoParams", Value(params({{"GlobalAdjustments", Value(globals)}, {"Colour", Value(params({}))}}))},
        {"LocalParametersV2", list({adjustment})},
        {"ColorRangesParams", Value(params({{"Anything", Value(1)}}))},
        {"Junk", Value(1)},
    });
    std::vector<std::string> unread;
    const Dictionary read = Orv::Engine::ReadParameters(given, unread);
    // The comparison depends on order: the paths are expected sorted by name, not in the order of
    // the given set. Colour is named once as a whole, since nothing below it can be read.
    EXPECT_EQ(unread,
              (std::vector<std::string>{"DuvuroLumoParams/Colour", "DuvuroLumoParams/GlobalAdjustments/globalContrastX",
                                        "Junk", "TamberParams/TamberContrastt"}));
    EXPECT_EQ(read.GetValueForKey("TamberParams").AsDictionary(), params({{"TamberContrast", Value(40)}}));
    EXPECT_EQ(read.GetValueForKey("DuvuroLumoParams").AsDictionary(),
              params({{"GlobalAdjustments", Value(params({{"globalContrast", Value(10)}}))}}));
    // The list comes back equal to what was given, and nothing inside its adjustment is named in
    // unread.
    EXPECT_EQ(read.GetValueForKey("LocalParametersV2"), given.GetValueForKey("LocalParametersV2"));
    EXPECT_EQ(read.GetValueForKey("ColorRangesParams"), given.GetValueForKey("ColorRangesParams"));
    // Four of the five given keys remain; only Junk is dropped at the top level.
    EXPECT_EQ(read.Count(), 4u);
}

// A file that can't be opened gives an empty string, which then fails at the search for the marks
// in the test below.
std::string readmeText()
{
    std::ifstream in(ORVENGINE_README);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tables between the two marks of docs/keys.md are made from the
// declarations. ORVENGINE_WRITE_KEY_TABLE=1 writes them there.
TEST(KeyDeclarationsTest, TheReadmeKeyTablesAreTheDeclarations)
{
    // The first mark includes its line break, so the compared text starts at the beginning of the
    // next line.
    const std::string begin = "<!-- key tables: made from the declarations -->\n";
    const std::string end = "<!-- end of the key tables -->";
    std::string readme = readmeText();
    const auto from = readme.find(begin);
    const auto to = readme.find(end);
    // Both marks must be found before their positions are used: npos would make the lengths below
    // meaningless.
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string tables = Orv::engine::keyTable();
    // Only the exact value 1 writes; with the variable unset or set to anything else the test
    // compares.
    if (const char* write = std::getenv("ORVENGINE_WRITE_KEY_TABLE"); write && std::string(write) == "1") {
        // Only the text between the marks is replaced. The marks stay, so the tables can be
        // written again later.
        readme.replace(from + begin.size(), to - from - begin.size(), tables);
        // The temporary stream is closed at the end of this statement. The run then returns
        // without comparing, so a run without the variable is needed to check the result.
        std::ofstream(ORVENGINE_README) << readme;
        return;
    }
    EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), tables)
        << "run this test with ORVENGINE_WRITE_KEY_TABLE=1 to write the tables into docs/keys.md";
}

} // namespace
