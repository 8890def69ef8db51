/*
 * Sorts the corrections read for an application into those to keep and those to leave out, each of
 * the latter with a reason, and tells whether the kept ones amount to an edit. Top-level keys are
 * matched against a table per application; editor state is kept as it is, a noise measurement is
 * checked here, and the rest goes through the engine's own reader. Values the engine does not read
 * but the application stores inside its groups are put back afterwards. The reasons are phrased to
 * follow the key's name in a message.
 */
#include "common/KeptCorrections.h"

#include <orvengine/Engine.h>
#include <orvengine/QuellProfile.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace vel::plugin::common {

namespace {

// What the applications' correction controllers store besides the engine's
// parameters: the editors' state and the local adjustments' layout and switch.
const std::set<std::string> kStoredStateKeys{"UIParams", "LocalParamsAPIVersion", "LocalParametersActive"};

// The noise-reduction application stores its noise measurement with its corrections.
constexpr const char* kNoiseReductionApplication = "quellapp";
// These three keys bypass Engine::ReadParameters: keptCorrections checks their values itself, and
// takesAnything counts them as an edit without asking the engine.
constexpr const char* kMethodKey = "QuellMeasureMethod";
constexpr const char* kRectanglesKey = "QuellMeasureManualRectangles";
constexpr const char* kNoiseDataKey = "QuellProfileBinaryData";

// The keys each application's correction controller writes at the top, and
// those it keeps in the engine's groups that no render reads, by their
// paths (the tests hold them to the controllers and the applications' runs).
std::map<std::string, std::set<std::string>> applicationCorrectionKeys()
{
    const std::set<std::string> shared{"LocalParameters", "LocalParametersActive", "LocalParametersV2",
                                       "LocalParamsAPIVersion", "UIParams"};
    // Takes the set by value, so the shared keys are merged into a copy that is then returned.
    const auto with = [&](std::set<std::string> own) {
        own.insert(shared.begin(), shared.end());
        return own;
    };
    // Entries without a slash are compared with top-level keys, entries with slashes with the
    // paths the engine reports as unread. A new switch inside a group therefore needs its full
    // path here, or it is left out as no parameter of the engine.
    return {
        {"tamberapp", with({"SelectiveTonalControlActive", "TamberActive", "TamberLACPoints_Blue",
                            "TamberLACPoints_Green", "TamberLACPoints_RGB", "TamberLACPoints_Red", "TamberParams",
                            "WhiteBalanceRGBActive", "WhiteBalanceRGBTemperature"})},
        {"silverlumo",
         with({"DehazingValue", "DuvuroLumoActive", "DuvuroLumoParams", "GrainActive", "GrainIntensity", "GrainSize",
               "GrainType", "HazeRemovalActive", "SelectiveTonalControlActive",
               // The editors' switches and chosen presets in the groups.
               "DuvuroLumoParams/ColorFilter/colorFilterSectionEnabled", "DuvuroLumoParams/FilmTypes/filmTypesPresets",
               "DuvuroLumoParams/FilmTypes/filmTypesSectionEnabled",
               "DuvuroLumoParams/FinishingAdjustments/burnEdgesPresets",
               "DuvuroLumoParams/FinishingAdjustments/stylizingSectionEnabled",
               "DuvuroLumoParams/FinishingAdjustments/toningPresets",
               "DuvuroLumoParams/FinishingAdjustments/vignettePresets",
               "DuvuroLumoParams/GlobalAdjustments/mainControlsEnabled"})},
        {"colorlumo", with({"ColorLumoActive", "ColorLumoParams"})},
        {"analoglumo", with({"ZozuraLumoActive", "ZozuraLumoParams"})},
        {"hdrlumo",
         with({"HDRLumoToneMappingActive", "HDRLumoToneMappingParams",
               "HDRLumoToneMappingParams/LevelsAndCurves/lacPreset", "HDRLumoToneMappingParams/Vignette/vignettePreset",
               "HDRLumoToneMappingParams/finishingSectionDisabled"})},
        {"quellapp", with({"QuellActive", "QuellColorNoise", "QuellColorRangeParams", "QuellContrastNoise",
                           "QuellDebanding", "QuellDebandingDirection", "QuellDebandingStrength",
                           "QuellEdgePreservation", "QuellEdgePreservationStrength", "QuellJPGArtifacts",
                           kRectanglesKey, kMethodKey, "QuellNoiseReduceMethod", kNoiseDataKey})},
        {"veradoreza", with({"VorUduzorariActive", "VorUduzorariBaseEffect", "VorUduzorariColorRangeParams",
                             "VorUduzorariEdgeBalance", "VorUduzorariImageQuality", "VorUduzorariSharpeningMethod",
                             "VorUduzorariStrength"})},
        {"sharpenout", with({"AdaptiveSharpening",
                             "OutputRazodivazActive",
                             "OutputRazodivazColorRangeParams",
                             "OutputRazodivazContinuousTonePrinterResolution",
                             "OutputRazodivazContinuousToneViewingDistance",
                             "OutputRazodivazDevice",
                             "OutputRazodivazFocus",
                             "OutputRazodivazHalftonePaperType",
                             "OutputRazodivazHalftonePrinterResolution",
                             "OutputRazodivazHalftoneViewingDistance",
                             "OutputRazodivazHybridDeviceViewingDistance",
                             "OutputRazodivazInkCountType",
                             "OutputRazodivazInkjetPaperType",
                             "OutputRazodivazInkjetPrinterResolutionX",
                             "OutputRazodivazInkjetPrinterResolutionY",
                             "OutputRazodivazInkjetViewingDistance",
                             "OutputRazodivazLocalContrast",
                             "OutputRazodivazPrintingHeight",
                             "OutputRazodivazPrintingWidth",
                             "OutputRazodivazSelectiveActive",
                             "OutputRazodivazSharpeningMethod",
                             "OutputRazodivazStructure",
                             "OutputSharpeningStrength"})},
    };
}

// A value from the file as the message quotes it: at most a short prefix.
std::string quoted(const std::string& text)
{
    // Text of exactly 40 characters is shown whole; longer text is cut to 40 and gets "...".
    constexpr std::size_t kShown = 40;
    return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

bool isWholeNumber(const Orv::Value& value)
{
    return value.GetType() == Orv::Value::kInt || value.GetType() == Orv::Value::kUnsignedInt;
}

// Returns nullopt for a valid method, otherwise the end of a sentence that starts with the key.
// The comparison is exact, so "manual" is refused. The value is quoted just when it is a string.
std::optional<std::string> methodProblem(const Orv::Value& value)
{
    static const std::set<std::string> methods{"Automatic", "Manual", "Bytes", "Skip"};
    if (value.GetType() == Orv::Value::kString && methods.count(value.AsString()))
        return std::nullopt;
    const std::string shown = value.GetType() == Orv::Value::kString ? " (" + quoted(value.AsString()) + ")" : "";
    return "is no measure method" + shown + ": it must be \"Automatic\", \"Manual\", \"Bytes\" or \"Skip\"";
}

// The rectangles of a manual measurement: dictionaries of the numbers "x",
// "y", "width" and "height".
std::optional<std::string> rectanglesProblem(const Orv::Value& value)
{
    bool ok = false;
    const Orv::ValueArray rectangles = value.AsValueArray(&ok);
    // Both tests must pass: the conversion has to succeed and the value has to be an array by
    // type. An empty list goes through the loop without complaint and is valid.
    if (!ok || value.GetType() != Orv::Value::kValueArray)
        return "is no list of rectangles";
    for (std::size_t i = 0; i < rectangles.Count(); ++i) {
        const Orv::Dictionary rectangle = rectangles.GetValueAtIndex(i).AsDictionary(&ok);
        if (!ok)
            return "is no list of rectangles: entry " + std::to_string(i) + " is no rectangle";
        for (const char* field : {"x", "y", "width", "height"}) {
            const Orv::Value number = rectangle.GetValueForKey(field);
            // Whole numbers are accepted beside doubles, because a coordinate written as 10 may be
            // stored as an integer. A missing field fails here too and is named in the message.
            if (number.GetType() != Orv::Value::kDouble && !isWholeNumber(number))
                return "is no list of rectangles: entry " + std::to_string(i) + " has no number \"" + field + "\"";
        }
    }
    return std::nullopt;
}

// The noise data as bytes (a JSON file holds them as a list of numbers),
// or why they are none.
std::optional<Orv::ByteArray> noiseDataOf(const Orv::Value& value, std::string& problem)
{
    // Both forms end up in one byte vector, so the engine's test below covers them alike. The
    // problem text is set on each path that returns nullopt and left alone on success.
    std::vector<std::uint8_t> bytes;
    if (value.GetType() == Orv::Value::kByteArray) {
        bytes.assign(value.AsByteArray().Bytes(), value.AsByteArray().Bytes() + value.AsByteArray().Count());
    } else if (value.GetType() == Orv::Value::kValueArray) {
        const Orv::ValueArray entries = value.AsValueArray();
        for (std::size_t i = 0; i < entries.Count(); ++i) {
            const Orv::Value entry = entries.GetValueAtIndex(i);
            bool ok = isWholeNumber(entry);
            // The -1 stands for an entry that is no whole number and fails the range test as well.
            // The range test must come before the cast below, which would turn 256 into 0.
            const std::int32_t byte = ok ? entry.AsInt(&ok) : -1;
            if (!ok || byte < 0 || byte > 255) {
                problem = "is no noise profile: entry " + std::to_string(i) + " is no byte (0 to 255)";
                return std::nullopt;
            }
            bytes.push_back(static_cast<std::uint8_t>(byte));
        }
    } else {
        problem = value.GetType() == Orv::Value::kString ? "is no noise profile: it is text, not a list of bytes"
                                                         : "is no noise profile: it is not a list of bytes";
        return std::nullopt;
    }
    Orv::ByteArray data(std::move(bytes));
    // Well-formed bytes are not enough: the engine has the last word on whether they are noise
    // data. An empty list gets this far too.
    if (!Orv::IsQuellNoiseData(data)) {
        problem = "is no noise profile: its " + std::to_string(data.Count()) +
                  " bytes are not noise data that the engine measured";
        return std::nullopt;
    }
    return data;
}

// Puts the value at the path ("Group/Inner/key") of the given corrections
// back into what was read of them, at the same place.
void restore(Orv::Dictionary& read, const Orv::Dictionary& given, const std::string& path)
{
    // For "Group/Inner/key" the function takes Group out of what was read, calls itself with
    // "Inner/key", then with "key", where the value is copied. On the way back each changed
    // dictionary is stored in its parent again; without that step the value would stay in a local.
    const auto slash = path.find('/');
    // Without a slash the position is npos, and substr then returns the whole path, which is the
    // key itself.
    const std::string key = path.substr(0, slash);
    if (slash == std::string::npos) {
        read.SetValueForKey(key, given.GetValueForKey(key));
        return;
    }
    Orv::Dictionary inner = read.GetValueForKey(key).AsDictionary();
    restore(inner, given.GetValueForKey(key).AsDictionary(), path.substr(slash + 1));
    read.SetValueForKey(key, Orv::Value(inner));
}

} // namespace

const std::set<std::string>* correctionKeysOf(const std::string& application)
{
    // Built once, at the first call, and kept until the program ends, so the returned pointer
    // stays valid. An unknown application gives a null pointer.
    static const std::map<std::string, std::set<std::string>> keys = applicationCorrectionKeys();
    const auto found = keys.find(application);
    return found == keys.end() ? nullptr : &found->second;
}

Orv::Dictionary keptCorrections(const Orv::Dictionary& corrections, const std::string& application,
                                std::vector<LeftOutKey>& leftOut)
{
    static const std::set<std::string> none;
    const std::set<std::string>* const ownKeys = correctionKeysOf(application);
    // An unknown application owns no keys, so each of its keys ends up in leftOut.
    const std::set<std::string>& own = ownKeys ? *ownKeys : none;
    const bool noiseProfile = application == kNoiseReductionApplication;
    Orv::Dictionary kept;
    Orv::Dictionary parameters; // for the engine to sort
    corrections.Apply(Orv::IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Orv::Value& value) {
        std::optional<std::string> problem;
        Orv::Value keptValue = value;
        // Ownership is tested first, so a key of another application is refused whatever its
        // value. The empty branch lets editor state through to kept with its value unchecked. Keys
        // that reach the last branch are gathered for the engine and get their verdict after this
        // loop.
        if (own.count(key) == 0) {
            problem = "is no key of the corrections of " + application;
        } else if (kStoredStateKeys.count(key)) {
        } else if (noiseProfile && key == kMethodKey) {
            problem = methodProblem(value);
        } else if (noiseProfile && key == kRectanglesKey) {
            problem = rectanglesProblem(value);
        } else if (noiseProfile && key == kNoiseDataKey) {
            std::string why;
            // A list of numbers from a JSON file is replaced by real bytes here, so both input
            // forms leave the same kind of value in kept.
            if (const std::optional<Orv::ByteArray> data = noiseDataOf(value, why))
                keptValue = Orv::Value(*data); // stored as the application stores it
            else
                problem = why;
        } else {
            parameters.SetValueForKey(key, value);
            return true;
        }
        if (problem)
            leftOut.push_back({key, *problem});
        else
            kept.SetValueForKey(key, keptValue);
        return true;
    });
    // What no render reads, deep in the groups, unless the application keeps
    // it there itself, as it keeps its own keys at the top (its switches).
    std::vector<std::string> unread;
    // All parameters are read in one call. The engine returns what it understands and lists the
    // paths of the rest in unread.
    Orv::Dictionary read = Orv::Engine::ReadParameters(parameters, unread);
    for (std::string& path : unread) {
        // For hdrlumo, an unread "HDRLumoToneMappingParams/finishingSectionDisabled" is in the
        // table and gets restored; an unlisted path in the same group is reported. The values come
        // from parameters, since read no longer holds them.
        if (own.count(path) != 0)
            restore(read, parameters, path);
        else
            leftOut.push_back({std::move(path), "is no parameter of the engine"});
    }
    read.Apply(Orv::IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Orv::Value& value) {
        kept.SetValueForKey(key, value);
        return true;
    });
    // Entries arrive in two runs, first from the top level and then from inside the groups, so
    // they are sorted together by key. Entries the caller already had in the vector are sorted
    // along with them, and equal keys keep their order.
    std::stable_sort(leftOut.begin(), leftOut.end(),
                     [](const LeftOutKey& a, const LeftOutKey& b) { return a.key < b.key; });
    return kept;
}

// True when at least one kept key is a real edit with a value in it. Editor state by itself, such
// as a lone UIParams, gives false.
bool takesAnything(const Orv::Dictionary& kept)
{
    // An application's own switches at the top that no render reads are no
    // edit either; its noise measurement is.
    const auto isEdit = [](const std::string& key, const Orv::Value& value) {
        if (key == kMethodKey || key == kRectanglesKey || key == kNoiseDataKey)
            return true;
        // The key is read alone, so that unread shows whether the engine ignores this key as a
        // whole. An unread path deeper down, such as "ColorLumoParams/x", does not equal the key,
        // and the group still counts.
        Orv::Dictionary alone;
        alone.SetValueForKey(key, value);
        std::vector<std::string> unread;
        Orv::Engine::ReadParameters(alone, unread);
        return std::find(unread.begin(), unread.end(), key) == unread.end();
    };
    // A std::function because the lambda calls itself for nested dictionaries. {"A": {"B": []}}
    // holds no value, while {"A": {"B": 0}} does: zero and false are values. Arrays are tested for
    // emptiness alone, without looking at their entries.
    const std::function<bool(const Orv::Value&)> holdsAValue = [&](const Orv::Value& value) {
        if (value.GetType() == Orv::Value::kValueArray)
            return !value.AsValueArray().Empty();
        if (value.GetType() != Orv::Value::kDictionary)
            return true;
        // The callback returns false at the first inner value found, which ends the walk; the
        // negation turns that into true. An empty dictionary thus holds no value.
        return !value.AsDictionary().Apply(
            Orv::IReadableDictionary::kAscendingKeys,
            [&](const std::string&, const Orv::Value& inner) { return !holdsAValue(inner); });
    };
    // The same inversion: the callback returns true for keys that are no edit, and the first real
    // edit stops the walk. Editor state is tested first, which spares those keys a call to the
    // engine.
    return !kept.Apply(Orv::IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Orv::Value& value) {
        return kStoredStateKeys.count(key) != 0 || !isEdit(key, value) || !holdsAValue(value);
    });
}

} // namespace vel::plugin::common
