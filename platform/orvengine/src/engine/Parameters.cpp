/*
 * Turns a dictionary of stored parameters into the settings a render uses, and checks, filters and
 * documents the same parameters. One table of target keys and the key lists of the correction
 * groups drive all of it, so reading, validation, filtering and the printed table follow the same
 * declarations. Reading does not reject input: a bad rotation is logged, and a bad profile sets an
 * error flag beside a usable fallback. Refusing input is the job of the validation function, which
 * stops at the first problem. The filter copies the declared keys and lists the paths of the
 * others.
 */
#include "engine/Parameters.h"

#include "corrections/CorrectionGroup.h"
#include "engine/EngineLog.h"

#include <orv/ColorSpace.h>
#include <os/Files.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <sstream>
#include <string_view>

namespace Orv::engine {

using render::Key;
using render::KeyKind;
using render::KeyReader;

namespace {

// The keys of the target itself (rotation, profiles, warnings and
// measurements), and those accepted but not rendered.
const std::vector<Key>& targetKeys()
{
    // A key added here is at once readable through KeyReader, checked by validateParameters, kept
    // by readParameters and printed by keyTable. The rotation bounds span the whole int range
    // because readSettings reduces the value modulo 4 itself.
    static const std::vector<Key> keys{
        {"OutputRotation", KeyKind::Integer, double(INT_MIN), double(INT_MAX), 0, "clockwise quarter turns (modulo 4)"},
        {"OutputICCProfile", KeyKind::Text, 0, 0, 0,
         "output profile: \"sRGB\", \"Custom\" (OutputICCProfilePath) or \"VelProPhotoGamma10RGB\" (linear ProPhoto RGB, the space of float results); other strings are ICC error 6"},
        {"OutputICCProfilePath", KeyKind::Text, 0, 0, 0, "a custom output profile: a regular file of at most kMaxICCProfileFileBytes, else ICC error 6"},
        {"DisplayICCProfile", KeyKind::Text, 0, 0, 0, "\"Custom\": previews (mode 2) in the profile of DisplayICCProfilePath"},
        {"DisplayICCProfilePath", KeyKind::Text, 0, 0, 0, "the display profile"},
        {"ClippingHighlightActive", KeyKind::Switch, 0, 0, 0, "previews: pixels with any channel at 255 become (255, 0, 0)"},
        {"ClippingShadowActive", KeyKind::Switch, 0, 0, 0, "previews: pixels with all channels at 0 become (0, 0, 255)"},
        {"HistogramActive", KeyKind::Switch, 0, 0, 0, "the histogram in the output parameters"},
        {"QuellActive", KeyKind::Switch, 0, 0, 0, "the noise measurement in the output parameters"},
        {"ColorPipeline", KeyKind::Text, 0, 0, 0, "accepted, not rendered"},
        {"ColorRangesParams", KeyKind::Group, 0, 0, 0, "accepted, not rendered"},
    };
    return keys;
}

// Returns null on failure, with the cause in error; this covers both an unreadable file and bytes
// that do not form a usable profile. Callers test the pointer, and error is left untouched on
// success.
std::shared_ptr<const render::Profile> profileFromFile(const std::string& path, std::string& error)
{
    // The path comes from stored settings: a FIFO or a device there must
    // neither block nor fill the memory.
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!os::files::readRegularFile(path, kMaxICCProfileFileBytes, bytes, reason)) {
        error = "cannot read ICC profile " + path + ": " + reason;
        return nullptr;
    }
    auto p = render::Profile::fromBytes(bytes.data(), bytes.size());
    if (!p)
        error = "not a usable RGB or gray ICC profile: " + path;
    return p;
}

std::shared_ptr<const render::Profile> imageProfile(const render::SourceImage& source)
{
    return source.profile() ? source.profile() : render::Profile::sRGB();
}

} // namespace

// Builds settings that can be rendered even from bad input, so a caller has to look at iccError to
// learn that a profile was replaced.
TargetSettings readSettings(const IReadableDictionary& params, const render::SourceImage& source, bool preview)
{
    TargetSettings s;
    s.preview = preview;
    const KeyReader top(targetKeys(), params);
    render::RenderSettings& rs = s.render;

    // Read from the dictionary itself, so that an absent key stays silent while a value that is
    // not an integer is logged. In both cases rs.rotation keeps its initial value.
    const Value rotation = params.GetValueForKey("OutputRotation");
    if (rotation.IsValid()) {
        bool ok = false;
        const int n = rotation.AsInt(&ok);
        // The remainder of a negative int is negative in C++, hence the second step: -1 gives -1,
        // then 3, and three clockwise turns equal one counterclockwise. 5 gives 1, and INT_MIN
        // gives 0 without overflow.
        if (ok)
            rs.rotation = ((n % 4) + 4) % 4;
        else
            ORVENGINE_LOG(kLogWarning, "Parameter OutputRotation is not an integer; using 0");
    }
    // Clipping marks overwrite pixel colors, so they stay off outside previews whatever the
    // parameters say.
    s.clipHighlights = preview && top.flag("ClippingHighlightActive");
    s.clipShadows = preview && top.flag("ClippingShadowActive");
    s.histogram = top.flag("HistogramActive");
    s.quell = top.flag("QuellActive");

    // Output and display color.
    const std::string output = top.text("OutputICCProfile");
    if (output == "Custom") {
        s.outputProfile = profileFromFile(top.text("OutputICCProfilePath"), s.iccErrorText);
        s.iccError = !s.outputProfile;
    } else if (output == "VelProPhotoGamma10RGB") {
        s.outputProfile = render::Profile::linearProPhoto();
    } else if (output.empty() || output == "sRGB") {
        s.outputProfile = render::Profile::sRGB();
    } else {
        s.iccError = true;
        s.iccErrorText = "unknown OutputICCProfile " + output;
    }
    // Reached without a profile after a failed file or an unknown name. The error flag stays set,
    // which tells this sRGB from a requested one.
    if (!s.outputProfile)
        s.outputProfile = render::Profile::sRGB();
    // Pixels are encoded for the output unless a preview asks for a custom display profile. If
    // that one cannot be loaded, the output profile stays in use here and the error is recorded.
    s.encodeProfile = s.outputProfile;
    if (preview && top.text("DisplayICCProfile") == "Custom") {
        std::string error;
        auto display = profileFromFile(top.text("DisplayICCProfilePath"), error);
        if (display) {
            s.encodeProfile = display;
        } else {
            s.iccError = true;
            s.iccErrorText = error;
        }
    }
    (void)imageProfile;

    // Every group writes into the same render settings, in list order, so a later group could
    // overwrite what an earlier one stored.
    const render::ParameterInput in{params, source, preview};
    for (const render::CorrectionGroup* group : render::correctionGroups())
        group->read(in, rs);
    return s;
}

render::ToneColor tamberTone(const IReadableDictionary& sliders)
{
    // Built on the first call and shared by later ones; only the slider values differ between
    // calls.
    static const std::vector<Key> keys = render::keysAt({"TamberParams"}, render::tamberToneSliders());
    render::ToneParams t;
    render::readTamberTone(KeyReader(keys, sliders, "TamberParams"), t);
    return render::ToneColor(t);
}

// Returns false at the first failure, with reason describing that one only.
bool validateParameters(const IReadableDictionary& params, std::string& reason)
{
    const Value output = params.GetValueForKey("OutputICCProfile");
    // A value of another type passes this test and is left to the check of the target keys below,
    // where this key is declared as text.
    if (output.IsValid() && output.GetType() == Value::kString) {
        const std::string o = output.AsString();
        if (o != "sRGB" && o != "Custom" && o != "VelProPhotoGamma10RGB") {
            reason = "OutputICCProfile must be \"sRGB\", \"Custom\" or \"VelProPhotoGamma10RGB\"";
            return false;
        }
    }
    // The groups' bounds first: a list far beyond them is refused before
    // its every element is looked at, key by key.
    for (const render::CorrectionGroup* group : render::correctionGroups())
        if (!group->validate(params, reason))
            return false;
    if (!render::validateKeys(params, targetKeys(), reason))
        return false;
    // Runs only once every group has accepted its own bounds in the loop above.
    for (const render::CorrectionGroup* group : render::correctionGroups())
        if (!render::validateKeys(params, group->keys(), reason))
            return false;
    return true;
}

namespace {

using Steps = std::vector<std::string>;

// What the declarations name, by the keys on the way: every place a value
// is read at (a list by its own name), and the groups whose keys are
// declared one by one (not the elements of a list).
struct DeclaredPlaces {
    // Example: "A/B" adds A and A/B to read, and A to searched. "A/L[]/x" adds A and A/L to read,
    // but only A to searched, so x is recorded nowhere.
    std::set<Steps> read;
    std::set<Steps> searched;
};

// Collected once, on the first call, and constant from then on.
const DeclaredPlaces& declaredPlaces()
{
    static const DeclaredPlaces places = [] {
        DeclaredPlaces found;
        const auto add = [&](const std::vector<Key>& keys) {
            for (const Key& k : keys) {
                Steps steps;
                std::string::size_type from = 0;
                for (bool last = false; !last;) {
                    const auto slash = k.path.find('/', from);
                    last = slash == std::string::npos;
                    std::string step = k.path.substr(from, last ? std::string::npos : slash - from);
                    // On the last step slash is npos and this wraps to 0, which is harmless
                    // because the loop ends before from is used again.
                    from = slash + 1;
                    const bool list = step.ends_with("[]");
                    if (list)
                        step.resize(step.size() - 2);
                    steps.push_back(std::move(step));
                    found.read.insert(steps);
                    if (list)
                        break; // what a list holds is kept whole
                    // Only a step with another one behind it is a group to search. A group key
                    // declared without inner keys is therefore copied whole, and its contents are
                    // not reported as unread.
                    if (!last)
                        found.searched.insert(steps);
                }
            }
        };
        add(targetKeys());
        for (const render::CorrectionGroup* group : render::correctionGroups())
            add(group->keys());
        return found;
    }();
    return places;
}

std::string shownPath(const Steps& steps)
{
    std::string path;
    for (const std::string& step : steps)
        path += (path.empty() ? "" : "/") + step;
    return path;
}

// Copies one level and calls itself for searched groups. The path in at is shared by the whole
// recursion and is back to its entry state on return.
Dictionary readAt(const IReadableDictionary& group, Steps& at, std::vector<std::string>& unread)
{
    const DeclaredPlaces& places = declaredPlaces();
    Dictionary read;
    group.Apply(IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Value& value) {
        at.push_back(key);
        // An undeclared key is dropped from the copy and reported once by its path; if it holds a
        // dictionary, the keys inside are not listed separately.
        if (!places.read.count(at)) {
            unread.push_back(shownPath(at));
        } else if (value.GetType() == Value::kDictionary && places.searched.count(at)) {
            read.SetValueForKey(key, Value(readAt(value.AsDictionary(), at, unread)));
        } else {
            // Also takes a value that is no dictionary where a group is declared, so a wrong type
            // survives the copy instead of vanishing.
            read.SetValueForKey(key, value);
        }
        // Must match the push above on every branch, otherwise the following keys would be looked
        // up under a wrong path.
        at.pop_back();
        return true;
    });
    return read;
}

} // namespace

// Paths are appended to unread, which is not cleared first. Within each group they come in
// ascending key order.
Dictionary readParameters(const IReadableDictionary& parameters, std::vector<std::string>& unread)
{
    Steps at;
    return readAt(parameters, at, unread);
}

// Produces Markdown from the live declarations, the target first and then the groups in list
// order, each under a bold title.
std::string keyTable()
{
    std::ostringstream out;
    auto table = [&](const std::string& title, const std::vector<Key>& keys) {
        out << "**" << title << "**\n\n| key | where | value | effect |\n|---|---|---|---|\n"
            << render::keyTableRows(keys) << "\n";
    };
    table("the target", targetKeys());
    for (const render::CorrectionGroup* group : render::correctionGroups())
        table(group->name(), group->keys());
    return out.str();
}

} // namespace Orv::engine
