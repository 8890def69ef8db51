/*
 * Keeps the corrections stored with an image as one JSON block: a list of entries, one per
 * product, and the index of the entry applied last. Storing a text either parses such a block or
 * converts an older format into one, then brings this product's own entry to the current version.
 * Queries and updates all work on that one member, and an update moves the product's entry to the
 * end of the list and points the index at it. The functions at the end walk the local-adjustment
 * geometries of a corrections document and convert their coordinates in place.
 */
#include "SmartCopyPasteDataHandler.h"

#include "ICoordinateConverter.h"
#include "common/DictionaryUtils.h"

#include <orvengine/LegacyConverters.h>
#include <vuz/Log.h>
#include <vuz/PluginUtils.h>

#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace vel::plugin::logic {

namespace {

// Null, {} and [] count as empty; a text or a number does not, whatever its value.
bool isEmptyContainer(const Json& value)
{
    return value.is_null() || (value.is_structured() && value.empty());
}

// A scalar counts as one element, so index 0 passes a bounds check against it and the at() that
// follows throws; the callers catch that.
std::size_t listSize(const Json& list)
{
    if (list.is_null())
        return 0;
    return list.is_structured() ? list.size() : 1;
}

// An index read as int. Numbers outside the int range saturate, so that a
// clamp or a bounds check treats them as what they are; a non-number throws
// the library's type error.
int readIndex(const Json& value)
{
    // Unsigned comes first because is_number_integer() is also true for unsigned values, and one
    // above INT64_MAX read as int64 would turn negative.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() > std::uint64_t(INT_MAX) ? INT_MAX : int(value.get<std::uint64_t>());
    if (value.is_number_integer()) {
        const std::int64_t v = value.get<std::int64_t>();
        return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : int(v));
    }
    if (value.is_number_float()) {
        // NaN fails both range comparisons and would reach the cast, which is undefined for it, so
        // it is sorted out first. Otherwise 2.7 reads as 2 and 1e12 as INT_MAX.
        const double v = value.get<double>();
        if (std::isnan(v))
            throw std::out_of_range("index is not a number");
        return v >= double(INT_MAX) ? INT_MAX : (v <= double(INT_MIN) ? INT_MIN : int(v));
    }
    return value.get<int>();
}

// Returns a reference into the entry, valid only while the entry stays in place. Throws if a level
// is missing or the name is not a text; entryMatches is the variant that does not throw for
// damaged entries.
const std::string& entryPluginName(const Json& entry)
{
    return entry.at("Info").at("pluginName").get_ref<const std::string&>();
}

// An entry or "Info" that is no object (a damaged block) names no product.
bool entryMatches(const Json& entry, const std::string& name)
{
    if (!entry.is_object())
        return false;
    const auto info = entry.find("Info");
    if (info == entry.end() || !info->is_object())
        return false;
    // Comparing the JSON value itself makes a pluginName that is not a text simply unequal.
    const auto plugin = info->find("pluginName");
    return plugin != info->end() && *plugin == name;
}

// Removes the list entries that are no objects: they hold no product's
// corrections, and a saved block must not carry them on.
void dropDamagedEntries(Json& list)
{
    // A null list passes through untouched; a later push_back turns it into an array.
    if (!list.is_array())
        return;
    const std::size_t before = list.size();
    for (auto it = list.begin(); it != list.end();)
        it = it->is_object() ? std::next(it) : list.erase(it);
    if (list.size() != before)
        VUZ_WARN("Dropped {} damaged entries of the non-destructive data", before - list.size());
}

// Null reads as "missing" because operator[] on an absent key yields null. The default covers the
// signed, unsigned and floating number types.
const char* jsonTypeText(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "missing";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a truth value";
    default: return "a number";
    }
}

// The list of entries of a damaged block, made a list again with what can be
// read in it: an object that is an entry itself becomes the one entry, another
// object gives its members that are objects, anything else holds no entry.
void repairEntryList(Json& list)
{
    if (list.is_array() || list.is_null())
        return;
    // Built aside because list is still being read, and its original type is still needed for the
    // message below. For example {"a": {...}, "b": 3} becomes a list holding only the object under
    // "a".
    Json entries = Json::array();
    if (list.is_object() && list.contains("Info")) {
        entries.push_back(list);
    } else if (list.is_object()) {
        for (const Json& member : list)
            if (member.is_object())
                entries.push_back(member);
    }
    VUZ_ERROR("The stored corrections are damaged: \"OrvNonDestructiveData\" is {} instead of a list; entries "
              "kept: {}",
              jsonTypeText(list), entries.size());
    list = std::move(entries);
}

// Older files may hold numbers that are not finite ("nan", "inf"): no
// parameter takes them and JSON cannot hold them. They are left out, each
// with a warning that names it; everything else is kept.
std::optional<Orv::Value> withoutNonFiniteNumbers(const Orv::Value& value, const std::string& path)
{
    // Only a double can yield nullopt. A dictionary or array that loses all its members is kept as
    // an empty one, so the surrounding structure survives.
    switch (value.GetType()) {
    case Orv::Value::kDouble:
        if (std::isfinite(value.AsDouble()))
            return value;
        VUZ_WARN("The stored parameter {} is not a finite number ({}); it is left out", path, value.AsDouble());
        return std::nullopt;
    case Orv::Value::kDictionary: {
        Orv::Dictionary kept;
        value.AsDictionary().Apply(Orv::IReadableDictionary::kAscendingKeys,
                                   [&](const std::string& key, const Orv::Value& member) {
                                       if (auto finite = withoutNonFiniteNumbers(member, path + "/" + key))
                                           kept.SetValueForKey(key, *finite);
                                       return true;
                                   });
        return Orv::Value(kept);
    }
    case Orv::Value::kValueArray: {
        Orv::ValueArray kept;
        // Counts positions in the stored array, dropped elements included, so a warning names the
        // original place: [1, nan, 3] warns about [1] and becomes [1, 3].
        std::size_t index = 0;
        for (const Orv::Value& element : value.AsValueArray())
            if (auto finite = withoutNonFiniteNumbers(element, path + "[" + std::to_string(index++) + "]"))
                kept.Append(*finite);
        return Orv::Value(kept);
    }
    default: return value;
    }
}

void traceCorrections(const char* label, const Orv::Dictionary& corrections)
{
    // Checked by hand because the conversion and the dump would otherwise be paid for even with
    // tracing off.
    auto* logger = spdlog::default_logger_raw();
    if (!logger || !logger->should_log(spdlog::level::trace))
        return;
    // The replace handler substitutes invalid UTF-8; the default one would throw, and a trace must
    // not end a conversion.
    VUZ_TRACE("{} {}", label, ValueToJson(Orv::Value(corrections)).dump(2, ' ', false, Json::error_handler_t::replace));
}

} // namespace

// The entry layout that the lookups below rely on: "Info" names the product, "Engine" holds its
// corrections. "UI" is written as an empty object.
Json makeNonDestructiveEntry(const Json& engine, const std::string& name, const std::string& version)
{
    return Json{{"Info", {{"pluginName", name}, {"Version", version}}}, {"Engine", engine}, {"UI", Json::object()}};
}

Json makeNonDestructiveBlock(const Json& engine, const std::string& name, const std::string& version)
{
    // Json::array is spelled out because plain braces around a single object can be taken as a
    // copy of it instead of a one-element list. The index 0 names that one entry.
    return Json{{"LastProcessedIndex", 0}, {"OrvNonDestructiveData", Json::array({makeNonDestructiveEntry(engine, name, version)})}};
}

// Fails on excessive nesting as well as on bad syntax. out is assigned only on success, so on
// false the caller keeps its old value.
bool parseJsonData(const std::string& text, Json& out)
{
    try {
        Json parsed = Json::parse(text, nullptr, true);
        if (exceedsJsonDepth(parsed))
            throw std::length_error("document nested too deeply");
        out = std::move(parsed);
        return true;
    } catch (const std::exception&) {
        VUZ_ERROR("Can not parse JSON data!");
        return false;
    }
}

// m_previousPluginName is computed from m_currentPluginName, so the class must declare the current
// name first: members are initialised in declaration order, not in the order written here.
SmartCopyPasteDataHandler::SmartCopyPasteDataHandler(const std::string& name, const std::string& version,
                                                     const std::string& dynamicFilterKey)
    : m_currentPluginName(vuz::toCurrentPluginName(name))
    , m_previousPluginName(vuz::toLegacyProductName(m_currentPluginName))
    , m_version(version)
    , m_dynamicFilterKey(dynamicFilterKey)
{
}

// Replaces the held block in two stages: first the text becomes a block, by parsing or by
// conversion, then this product's entry is brought up to date. A failure in the second stage falls
// back to the result of the first.
void SmartCopyPasteDataHandler::storeNonDestructiveData(const std::string& text)
{
    m_storedCorrectionsUnreadable = false;
    // The values are the correction controller's to judge, once converted.
    m_storedBlockReading = readStoredBlock(text, m_currentPluginName, false);
    // A text of exactly the limit is still read. A longer one is never parsed below; a placeholder
    // entry takes the previous document's place, and the flag tells this case from an image
    // without corrections.
    if (text.size() > Orv::kMaxStoredParametersSize) {
        VUZ_ERROR("Stored corrections of {} bytes are longer than the {} bytes read; they are left out", text.size(),
                  Orv::kMaxStoredParametersSize);
        m_fullNonDestructiveData = makeNonDestructiveBlock(Json(""), m_currentPluginName, m_version);
        m_storedCorrectionsUnreadable = true;
        return;
    }
    bool currentBlock = false;
    try {
        Json parsed;
        // Only a JSON object with the entry list counts as the current format. Any other text,
        // including one that is no JSON at all, goes to the converter for older formats.
        if (parseJsonData(text, parsed) && parsed.is_object() && parsed.contains("OrvNonDestructiveData")) {
            currentBlock = true;
            repairEntryList(parsed.at("OrvNonDestructiveData"));
            m_fullNonDestructiveData = std::move(parsed);
            correctLastProcessedIndex();
        } else {
            Json converted;
            try {
                converted = convertToNewFormat(text, m_version, m_notConvertedParameters, m_dynamicFilterKey);
            } catch (const std::exception& e) {
                // The previous document's block must not stay behind.
                VUZ_CRITICAL("Failed to store nonDestructive data: {} ", e.what());
                // Null makes the check below pick the placeholder block.
                converted = nullptr;
            }
            m_fullNonDestructiveData =
                isEmptyContainer(converted) ? makeNonDestructiveBlock(Json(""), m_currentPluginName, m_version) : converted;
        }
    } catch (const std::exception& e) {
        VUZ_CRITICAL("Failed to store nonDestructive data: {} ", e.what());
        return;
    }

    // The conversions below either complete or leave the stored block as it was.
    const Json stored = m_fullNonDestructiveData;
    try {
        // A freshly converted block already carries the product's current name; only a parsed one
        // can still hold an entry under the legacy id. This step goes first because it moves the
        // index, which the next one reads.
        if (currentBlock)
            convertLegacyEntryOfThisProduct();
        bringLastEntryToCurrentVersion();
    } catch (const std::exception& e) {
        VUZ_CRITICAL("Failed to store nonDestructive data: {} ", e.what());
        m_fullNonDestructiveData = stored;
    }
}

// Converts this product's legacy entry when its engine data still has a "binary" member, and files
// the result under the current name. Nothing is removed until the conversion has succeeded.
void SmartCopyPasteDataHandler::convertLegacyEntryOfThisProduct()
{
    // The table is keyed by names such as "Tamber 3", which gives "Tamber2". at() throws for a
    // name it lacks; the caller catches that and keeps the block as it was. The reference points
    // into the constant table, so it outlives the entry removal below.
    const std::string& legacyId = kCurrentToPreviousPluginName.at(m_previousPluginName);
    const Json entry = findPluginEntry(legacyId);
    if (!entry.is_object() || entry.empty() || !entry.contains("Engine") || !entry.at("Engine").is_object()
        || !entry.at("Engine").contains("binary"))
        return;
    // The converter reads the text of a whole block, so the entry is wrapped in one of its own.
    const Json block{{"LastProcessedIndex", 0}, {"OrvNonDestructiveData", Json::array({entry})}};
    const Json converted = convertToNewFormat(block.dump(), m_version, m_notConvertedParameters, m_dynamicFilterKey);
    if (isEmptyContainer(converted))
        return;
    const std::string engine = converted.at("OrvNonDestructiveData").at(0).at("Engine").dump();
    removePluginEntries(legacyId);
    updateCurrentPluginParams(engine);
}

// Upgrades the entry applied last, provided it belongs to this product under its current,
// previous-generation or legacy name. Another product's entry is left alone.
void SmartCopyPasteDataHandler::bringLastEntryToCurrentVersion()
{
    const std::string last = lastPluginAppliedName();
    const std::string previousGeneration = vuz::toPreviousGenerationPluginName(m_currentPluginName);
    if (last != m_currentPluginName && last != previousGeneration && last != m_previousPluginName)
        return;
    Json corrections = pluginEngineParams(last);
    // Corrections that are no object are damaged: made into a dictionary they
    // would turn into none at all, and the loss would go unnoticed.
    if (!corrections.is_object() || corrections.empty())
        return;

    Orv::Dictionary dictionary = valueFromJsonNode(corrections).AsDictionary();
    // The flag selects the extra colour steps, which only this one product needs.
    convertCorrectionsToVel7(dictionary, m_currentPluginName == "colorlumo");
    corrections = ValueToJson(Orv::Value(dictionary));
    // Missing, null or empty UI parameters all count as unusable and are rebuilt from the
    // corrections.
    const bool uiUsable = corrections.is_object() && corrections.contains("UIParams")
                          && !isEmptyContainer(corrections.at("UIParams"));
    if (!uiUsable) {
        VUZ_WARN("Something wrong with UI parameters. Trying to regenerate them.");
        corrections = common::convertLegacyCpGroups(corrections, "");
    }
    // The text is taken before the removals. Clearing all three names leaves the product with a
    // single entry, the one that the update then appends.
    const std::string text = corrections.dump();
    for (const std::string& name : {m_currentPluginName, previousGeneration, m_previousPluginName})
        removePluginEntries(name);
    updateCurrentPluginParams(text);
}

// Replaces this product's entry with the given corrections and makes it the last applied. Empty or
// unparsable text leaves the block unchanged; an exception while the block is edited restores it
// and is passed on to the caller.
void SmartCopyPasteDataHandler::updateCurrentPluginParams(const std::string& params)
{
    if (params.empty()) {
        VUZ_ERROR("params are empty!");
        return;
    }
    Json parsed;
    if (!parseJsonData(params, parsed))
        return;
    Orv::Dictionary dictionary = ValueFromJson(parsed.dump()).AsDictionary();
    Orv::ConvertToZozuraLumoLegacyParameters(dictionary);
    const Json corrections = ValueToJson(Orv::Value(dictionary));

    // A block whose list cannot take the entry is left as it was.
    const Json before = m_fullNonDestructiveData;
    try {
        if (m_fullNonDestructiveData.is_null())
            m_fullNonDestructiveData = Json::object();
        // An absent list is created as null, passes through the next three calls untouched and
        // becomes an array at push_back. Those calls edit the list in place, so the reference
        // stays valid.
        Json& list = m_fullNonDestructiveData["OrvNonDestructiveData"];
        repairEntryList(list);
        dropDamagedEntries(list);
        removePluginEntries(m_currentPluginName);
        list.push_back(makeNonDestructiveEntry(corrections, m_currentPluginName, m_version));
        // Must follow push_back: with three entries after it, the index is 2. Setting it here also
        // covers the shift caused by the removals.
        m_fullNonDestructiveData["LastProcessedIndex"] = static_cast<std::uint64_t>(list.size() - 1);
    } catch (...) {
        m_fullNonDestructiveData = before;
        throw;
    }
}

// The strict lookup: a missing, negative or too large index throws, where lastPluginAppliedName
// falls back to the last entry. The reference points into the block, so use it before the block
// changes.
const std::string& SmartCopyPasteDataHandler::lastAppliedEntryName() const
{
    const int index = readIndex(m_fullNonDestructiveData.at("LastProcessedIndex"));
    if (index < 0)
        throw std::out_of_range("negative last processed index " + std::to_string(index));
    return entryPluginName(m_fullNonDestructiveData.at("OrvNonDestructiveData").at(std::size_t(index)));
}

bool SmartCopyPasteDataHandler::isCurrentPluginWasLastApplied() const
{
    try {
        const std::string& name = lastAppliedEntryName();
        return name == m_currentPluginName || name == m_previousPluginName;
    } catch (const std::exception& e) {
        VUZ_ERROR("Unable to read data from m_fullNonDestructiveData: {}", e.what());
        return false;
    }
}

// Not the opposite of isCurrentPluginWasLastApplied: with an unreadable block or an unknown
// product name both return false.
bool SmartCopyPasteDataHandler::isOtherPluginLastApplied() const
{
    try {
        const std::string product = productOfName(lastAppliedEntryName());
        return !product.empty() && product != m_currentPluginName;
    } catch (const std::exception&) {
        return false;
    }
}

// A missing or out-of-range index means the last entry: with two entries, no index or index 5
// gives entry 1, while index 0 gives entry 0. An empty list leaves -1, which throws and ends in an
// empty name.
std::string SmartCopyPasteDataHandler::lastPluginAppliedName() const
{
    try {
        const Json& list = m_fullNonDestructiveData.at("OrvNonDestructiveData");
        int index = m_fullNonDestructiveData.is_object() && m_fullNonDestructiveData.contains("LastProcessedIndex")
                        ? readIndex(m_fullNonDestructiveData.at("LastProcessedIndex"))
                        : -1;
        const std::size_t size = listSize(list);
        if (index < 0 || std::size_t(index) >= size)
            index = int(size) - 1;
        if (index < 0)
            throw std::out_of_range("no entry in OrvNonDestructiveData");
        return entryPluginName(list.at(std::size_t(index)));
    } catch (const std::exception& e) {
        VUZ_ERROR("Unable to get lastPluginAppliedName: {}", e.what());
        return {};
    }
}

Json SmartCopyPasteDataHandler::currentPluginParams() const
{
    return pluginEngineParams(m_currentPluginName);
}

// Null stands for no entry as well as for an entry without "Engine", so callers test for an object
// before using the result.
Json SmartCopyPasteDataHandler::pluginEngineParams(const std::string& name) const
{
    const Json entry = findPluginEntry(name);
    if (!entry.is_object() || !entry.contains("Engine"))
        return nullptr;
    const Json& engine = entry.at("Engine");
    return engine == "" ? Json() : engine;
}

// Returns a copy of the first match, so the caller may keep it while entries are removed from the
// list.
Json SmartCopyPasteDataHandler::findPluginEntry(const std::string& name) const
{
    if (!m_fullNonDestructiveData.is_object() || !m_fullNonDestructiveData.contains("OrvNonDestructiveData"))
        return nullptr;
    for (const Json& entry : m_fullNonDestructiveData.at("OrvNonDestructiveData"))
        if (entryMatches(entry, name))
            return entry;
    return nullptr;
}

// Removes duplicates of the name too, but leaves LastProcessedIndex alone. Entries behind a
// removed one move forward, so an update that sets the index again has to follow.
void SmartCopyPasteDataHandler::removePluginEntries(const std::string& name)
{
    if (!m_fullNonDestructiveData.is_object() || !m_fullNonDestructiveData.contains("OrvNonDestructiveData"))
        return;
    Json& list = m_fullNonDestructiveData.at("OrvNonDestructiveData");
    if (!list.is_structured())
        return;
    for (auto it = list.begin(); it != list.end();)
        it = entryMatches(*it, name) ? list.erase(it) : std::next(it);
}

void SmartCopyPasteDataHandler::correctLastProcessedIndex()
{
    if (isEmptyContainer(m_fullNonDestructiveData))
        return;
    try {
        // operator[] adds a null member if the key is absent; being no number, it is then filled
        // in below when there are entries.
        Json& index = m_fullNonDestructiveData["LastProcessedIndex"];
        const auto list = m_fullNonDestructiveData.find("OrvNonDestructiveData");
        const std::size_t count = list == m_fullNonDestructiveData.end() ? 0 : listSize(*list);
        if (!index.is_number()) {
            // Every update moves its writer's entry to the end, so the last
            // entry is the one the lost index would name.
            if (count > 0) {
                VUZ_WARN("The stored corrections do not say which product edited the image last "
                         "(\"LastProcessedIndex\" is {}); the last of their {} entries is taken",
                         jsonTypeText(index), count);
                index = static_cast<std::uint64_t>(count - 1);
            }
            return;
        }
        // A fraction is read as its whole part by the readers.
        if (!index.is_number_integer())
            return;
        // Remembered so that the corrected index keeps its stored number type. The clamp keeps a
        // huge unsigned value from wrapping to a negative one.
        const bool isUnsigned = index.is_number_unsigned();
        const std::int64_t value = isUnsigned ? std::int64_t(std::min<std::uint64_t>(index.get<std::uint64_t>(), INT64_MAX))
                                              : index.get<std::int64_t>();
        // With no entry there is none before the index to look at.
        if (count == 0 || value != std::int64_t(count))
            return;
        VUZ_WARN("Found wrong last processed index; Trying to correct...");
        const std::string& name = entryPluginName(list->at(count - 1));
        if (name == "Color Lumo Pro 5" || name == "ColorLumoPro4" || name == "Zozura Lumo Pro 3" || name == "ZozuraLumoPro2") {
            if (isUnsigned)
                index = std::uint64_t(value - 1);
            else
                index = value - 1;
            VUZ_WARN("Last processed index fixed");
        } else {
            VUZ_WARN("Failed to correct last processed index");
        }
    } catch (const std::exception& e) {
        VUZ_ERROR("exception: {}", e.what());
    }
}

// ---- Conversion of older corrections ---------------------------------------------

const std::map<std::string, std::string> kLegacyToCurrentPluginName{
    {"Tamber2", "Tamber 3"},
    {"DuvuroLumoPro2", "Duvuro Lumo Pro 3"},
    {"ColorLumoPro4", "Color Lumo Pro 5"},
    {"ZozuraLumoPro2", "Zozura Lumo Pro 3"},
    {"HDRLumoPro2", "HDR Lumo Pro 3"},
    {"Quell2", "Quell 3"},
    {"ZRT3OS", "Whetline 4 Output Razodivaz"},
    {"ZRT3RPS", "Whetline 4 RAW Voruduzorari"},
};

// Read in both directions: by key to find a product's legacy id and to decide whether
// convertToNewFormat knows a product, and by value in productOfName. A product without a key here
// cannot be converted.
const std::map<std::string, std::string> kCurrentToPreviousPluginName{
    {"Tamber 3", "Tamber2"},
    {"Duvuro Lumo Pro 3", "DuvuroLumoPro2"},
    {"Color Lumo Pro 5", "ColorLumoPro4"},
    {"Zozura Lumo Pro 3", "ZozuraLumoPro2"},
    {"HDR Lumo Pro 3", "HDRLumoPro2"},
    {"Quell 3", "Quell 2"},
    {"Whetline 4 RAW Voruduzorari", "ZRT3RPS"},
    {"Whetline 4 Output Razodivaz", "ZRT3OS"},
};

// Cuts out "_filter", seven characters, then looks the id up: "ColorLumoPro4_filter" becomes
// "ColorLumoPro4" and then "Color Lumo Pro 5". An unknown id comes back with only the suffix
// removed.
std::string previousNameFromLegacyId(const std::string& id)
{
    std::string stripped = id;
    if (const auto pos = stripped.find("_filter"); pos != std::string::npos)
        stripped.erase(pos, 7);
    const auto it = kLegacyToCurrentPluginName.find(stripped);
    return it == kLegacyToCurrentPluginName.end() ? stripped : it->second;
}

// The two applications share the "Whetline3" marker, so a second marker tells them apart. Without
// both, the result is empty.
std::string legacyProductIdFromText(const std::string& text)
{
    if (text.find("Whetline3") != std::string::npos) {
        if (text.find("OutputRazodivaz") != std::string::npos)
            return "ZRT3OS";
        if (text.find("VorUduzorari") != std::string::npos)
            return "ZRT3RPS";
    }
    return {};
}

// Tries the previous-generation names, then the legacy ids, and last the suffix-stripping lookup,
// which also handles ids with "_filter". Gives an empty string unless the last step ends at a
// known product, so callers must test for that.
std::string productOfName(const std::string& name)
{
    for (const auto& [product, older] : vuz::kPreviousGenerationPluginNames)
        if (older == name)
            return product;
    for (const auto& [previous, id] : kCurrentToPreviousPluginName)
        if (id == name)
            return vuz::toCurrentPluginName(previous);
    const std::string current = vuz::toCurrentPluginName(previousNameFromLegacyId(name));
    return vuz::kLegacyProductNames.contains(current) ? current : std::string();
}

// Builds a one-entry block from the first entry of older data. Returns null if the list is absent,
// the product is unknown or the parameters do not parse; callers check for that. notConverted is
// handed on only for "Whetline3" data and is not cleared here.
Json convertToNewFormat(const std::string& data, const std::string& version, std::vector<std::string>& notConverted,
                        const std::string& dynamicFilterKey)
{
    Orv::Dictionary serialized;
    Orv::VelSerializedParamToFwkParam(data, serialized);
    traceCorrections("VelSerializedParamToFwkParam:", serialized);
    const Orv::Value list = serialized.GetValueForKey("OrvNonDestructiveData");
    if (!list.IsValid()) {
        VUZ_ERROR("Nondestructive data is absent!");
        return nullptr;
    }
    const Orv::Dictionary entry = list.AsValueArray().GetValueAtIndex(0).AsDictionary();
    // Filtering comes before any conversion, since JSON cannot carry these numbers. The empty
    // value steps in if "Engine" itself is such a number.
    Orv::Dictionary parameters = withoutNonFiniteNumbers(entry.GetValueForKey("Engine"), "Engine")
                                     .value_or(Orv::Value())
                                     .AsDictionary();
    Orv::ConvertToZozuraLumoLegacyParameters(parameters);

    std::string name = previousNameFromLegacyId(entry.GetValueForKey("Info").AsDictionary().GetValueForKey("pluginName").AsString());
    // This name does not say which of the two applications wrote the entry, so the entry's whole
    // text is searched for the product id.
    if (name == "Whetline3") {
        name = previousNameFromLegacyId(legacyProductIdFromText(entry.StringRepr()));
        common::convertLegacyRazodivazErrors(entry.GetValueForKey("Errors").AsValueArray(), notConverted, parameters);
    }
    if (!kCurrentToPreviousPluginName.contains(name)) {
        VUZ_ERROR("Unknown plugin name {}", name);
        return nullptr;
    }
    Json parsed;
    if (!parseJsonData(dictionaryToJsonString(parameters), parsed)) {
        VUZ_ERROR("Can not parse JSON data during convertation from old plugin format!");
        return nullptr;
    }
    // The decomposition takes the regrouped result as its input, so the two calls cannot change
    // places.
    Json corrections = common::convertLegacyCpGroups(parsed, dynamicFilterKey);
    corrections = common::decomposeLegacyCpGroups(corrections);
    return makeNonDestructiveBlock(corrections, vuz::toCurrentPluginName(name), version);
}

// Upgrades corrections once and marks them with a version key, so a second call returns early.
// Empty corrections are left unmarked.
void convertCorrectionsToVel7(Orv::Dictionary& corrections, bool isColor)
{
    if (corrections.Empty())
        return;
    if (corrections.GetValueForKey("LocalParamsAPIVersion").IsValid() || corrections.GetValueForKey("LocalParametersV2").IsValid()) {
        VUZ_DEBUG("corrections seems already to be vel7");
        traceCorrections("corrections", corrections);
        return;
    }
    const Orv::Value local = corrections.GetValueForKey("LocalParameters");
    // Without old local adjustments the corrections go straight to the V2 form. A non-empty
    // "LocalParameters" array keeps them at V1, with a conversion only for the colour product.
    const bool hasOld = local.IsTypeEqual(Orv::Value::kValueArray) && !local.AsValueArray().Empty();
    bool v2 = false;
    if (!hasOld) {
        try {
            // If this throws, the assignment has not happened: corrections keep their content and
            // are marked "V1" below.
            corrections = Orv::ConvertFromLMFv1ToLMFv2_Throw(corrections);
            v2 = true;
            VUZ_DEBUG("ConvertFromLMFv1ToLMFv2_Throw");
            traceCorrections("corrections", corrections);
        } catch (const std::exception& e) {
            VUZ_ERROR("ConvertFromLMFv1ToLMFv2_Throw error {}", e.what());
        }
    } else if (isColor) {
        Orv::ConvertColorLumoFromVel6ToVel7LMFv1(corrections);
        VUZ_DEBUG("ConvertColorLumoFromVel6ToVel7LMFv1 done");
        traceCorrections("corrections", corrections);
    }
    corrections.SetValueForKey("LocalParamsAPIVersion", Orv::Value(v2 ? "V2" : "V1"));
    if (!isColor)
        return;
    Json adjusted = ValueToJson(Orv::Value(corrections));
    // The adjustment works on a JSON copy, which is written back only when the function reports a
    // change.
    if (common::adjustConvertedColorLumoIds(adjusted)) {
        corrections = valueFromJsonNode(adjusted).AsDictionary();
        VUZ_DEBUG("adjustConvertedColorLumoIds adjusted corrections");
        traceCorrections("corrections", corrections);
    } else {
        VUZ_WARN("adjustConvertedColorLumoIds not adjusted corrections");
    }
}

} // namespace vel::plugin::logic

// ---- Local-adjustment geometries ------------------------------------------------------

namespace vel {

// A geometry with "Elements" is a group whose members are visited one by one; any other is passed
// on itself. The function gets references into the document, so its changes land there. An item
// without "Geometry" throws.
void forEachLegacyGeometry(Json& document, const GeometryFunction& function)
{
    if (!document.is_object() || !document.contains("LocalParameters"))
        return;
    for (Json& item : document.at("LocalParameters")) {
        Json& geometry = item.at("Geometry");
        if (geometry.is_object() && geometry.contains("Elements")) {
            for (Json& element : geometry.at("Elements"))
                function(element);
        } else {
            function(geometry);
        }
    }
}

// Here "Geometry" is itself a collection, so each member is visited without a test for groups.
void forEachGeometryV2(Json& document, const GeometryFunction& function)
{
    if (!document.is_object() || !document.contains("LocalParametersV2"))
        return;
    for (Json& item : document.at("LocalParametersV2"))
        for (Json& geometry : item.at("Geometry"))
            function(geometry);
}

namespace {

// Logs an exception instead of passing it on. Geometries handled before it stay converted. The
// message must have two placeholders, for the error and the document; fmt::runtime is needed
// because it is not known at compile time.
void runPass(Json& document, const char* message, const std::function<void()>& pass)
{
    try {
        pass();
    } catch (const std::exception& e) {
        VUZ_WARN(fmt::runtime(message), e.what(), document.dump(4, ' ', false, Json::error_handler_t::replace));
    }
}

} // namespace

// Covers both formats in one pass; a document with neither list is left unchanged. The geometries
// are not filtered by kind here, so the called functions see every one.
void convertControlPoints(Json& document, plugin::logic::ICoordinateConverter& converter)
{
    runPass(document, "Failed to do cp conversions: {}\n{}", [&] {
        forEachLegacyGeometry(document, [&](Json& g) { convertPositiveControlPoints(g, converter); });
        forEachGeometryV2(document, [&](Json& g) { convertRadialGradientEntry(g, converter); });
    });
}

// A pass of its own, so a failure among the control points does not stop the lines.
void convertControlLines(Json& document, plugin::logic::ICoordinateConverter& converter)
{
    runPass(document, "Failed to do cl conversions: {}\n{}", [&] {
        forEachLegacyGeometry(document, [&](Json& g) { convertPositiveControlLines(g, converter); });
        forEachGeometryV2(document, [&](Json& g) { convertAxialGradientEntry(g, converter); });
    });
}

// Visits only the V2 list; legacy geometries are not touched by this pass.
void convertPolygons(Json& document, plugin::logic::ICoordinateConverter& converter)
{
    runPass(document, "Failed to do polygon conversions: {}\n{}",
            [&] { forEachGeometryV2(document, [&](Json& g) { convertPolygonEntry(g, converter); }); });
}

} // namespace vel
