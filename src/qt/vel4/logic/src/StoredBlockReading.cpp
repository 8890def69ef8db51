/*
 * Finds out how much of a stored corrections block can be read and changes nothing in it. The text
 * passes a size limit, the JSON parse and a depth limit before a BlockReader walks the entries and
 * then the index. A failure that leaves nothing to read sets `unreadable` and ends the reading,
 * while lesser findings go into `notTaken` with their path in the block. Both are written straight
 * into the StoredBlockReading that is returned, so one left untouched means that the block reads
 * whole.
 */
#include "StoredBlockReading.h"

#include "SmartCopyPasteDataHandler.h"
#include "ValueToJson.h"

#include <orvengine/Engine.h>
#include <orvengine/LegacyConverters.h>
#include <vuz/PluginUtils.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>
#include <utility>

namespace vel::plugin::logic {

namespace {

using common::LeftOutKey;

constexpr const char* kEntriesKey = "OrvNonDestructiveData";
constexpr const char* kIndexKey = "LastProcessedIndex";

const std::set<std::string> kEntryKeys{"Info", "Engine", "UI"};
const std::set<std::string> kInfoKeys{"pluginName", "Version"};
// Products of the family whose older versions wrote an index one past their
// entry, which the reader corrects.
const std::set<std::string> kIndexOnePast{"Color Lumo Pro 5", "ColorLumoPro4", "Zozura Lumo Pro 3", "ZozuraLumoPro2"};

// The parser's message without its own prefix ("[json.exception.parse_error.101] ").
std::string parserMessage(const std::exception& e)
{
    const std::string text = e.what();
    const auto end = text.find("] ");
    return text.starts_with("[json.exception.") && end != std::string::npos ? text.substr(end + 2) : text;
}

bool isCurrentProduct(const std::string& name)
{
    return vuz::kLegacyProductNames.contains(name);
}

// Keeps a reference to the reading it fills, so it must not outlive it. An empty m_product means
// that the corrections of each current product's entry are looked at, not those of one product.
class BlockReader {
public:
    BlockReader(StoredBlockReading& reading, std::string product, bool checkValues)
        : m_reading(reading), m_product(std::move(product)), m_checkValues(checkValues)
    {
    }

    void read(const Json& block)
    {
        if (!block.is_object()) {
            m_reading.unreadable = "they are no JSON object";
            return;
        }
        const auto entries = block.find(kEntriesKey);
        if (entries == block.end()) {
            m_reading.unreadable = std::string("they hold no \"") + kEntriesKey + "\"";
            return;
        }
        for (const auto& [key, value] : block.items())
            if (key != kEntriesKey && key != kIndexKey)
                notTaken(key, "is no key of stored corrections");
        // What of such a list can be read is the handler's repair to find.
        if (!entries->is_array()) {
            // The index is left unread here too: without a list there is no count to hold it
            // against.
            notTaken(kEntriesKey, "is no list of entries");
            return;
        }
        for (std::size_t i = 0; i < entries->size(); ++i)
            readEntry(entries->at(i), std::string(kEntriesKey) + "[" + std::to_string(i) + "]");
        readIndex(block, *entries);
    }

private:
    void notTaken(std::string path, std::string reason)
    {
        m_reading.notTaken.push_back({std::move(path), std::move(reason)});
    }

    void readIndex(const Json& block, const Json& entries)
    {
        const auto index = block.find(kIndexKey);
        if (index == block.end()) {
            notTaken(kIndexKey, "is missing");
            return;
        }
        // The sign is tested before the unsigned read below, where -1 would turn into a huge
        // index. A number written as 2.0 is a float to the JSON library and is turned down as
        // well.
        if (!index->is_number_integer() || (!index->is_number_unsigned() && index->get<std::int64_t>() < 0)) {
            notTaken(kIndexKey, "must be the number of an entry");
            return;
        }
        const std::uint64_t at = index->get<std::uint64_t>();
        if (at < entries.size())
            return;
        // With two entries, 0 and 1 have passed above; 2 passes here if the last entry names one
        // of the listed products, and 3 never does. The test for an empty list has to come before
        // back(), which needs an element; an index of 0 in an empty list is reported as "0 of 0".
        const bool onePast = at == entries.size() && !entries.empty() && entries.back().is_object() &&
                             entries.back().contains("Info") && entries.back()["Info"].is_object() &&
                             kIndexOnePast.contains(entries.back()["Info"].value("pluginName", std::string()));
        if (!onePast)
            notTaken(kIndexKey,
                     "names no entry (" + std::to_string(at) + " of " + std::to_string(entries.size()) + ")");
    }

    void readEntry(const Json& entry, const std::string& at)
    {
        if (!entry.is_object()) {
            notTaken(at, "is no entry");
            return;
        }
        // Empty for a missing, malformed or unknown name. Such an entry is still held to the known
        // keys, but its corrections are not looked into.
        const std::string product = readInfo(entry, at);
        // An entry of another generation is read by the conversion of older
        // corrections, which knows its layout.
        const bool strict = product.empty() || isCurrentProduct(product);
        if (strict)
            for (const auto& [key, value] : entry.items())
                if (!kEntryKeys.contains(key))
                    notTaken(at + "/" + key, "is no key of an entry");
        const auto engine = entry.find("Engine");
        if (engine == entry.end()) {
            notTaken(at + "/Engine", "is missing");
            return;
        }
        // Must precede the object test, which would report the empty text as a wrong type.
        if (*engine == "")
            return; // no corrections
        if (!engine->is_object()) {
            notTaken(at + "/Engine", "must be an object of corrections");
            return;
        }
        // An entry of another product than the one asked for has had its shape checked by now; its
        // corrections are left alone.
        if (isCurrentProduct(product) && (m_product.empty() || product == m_product))
            readCorrections(*engine, product, at + "/Engine");
    }

    // The product the entry names, empty when it names none.
    std::string readInfo(const Json& entry, const std::string& at)
    {
        const auto info = entry.find("Info");
        if (info == entry.end() || !info->is_object()) {
            notTaken(at + "/Info", info == entry.end() ? "is missing" : "must be an object");
            return {};
        }
        const auto name = info->find("pluginName");
        std::string product;
        // The caller's own product name is accepted even if productOfName does not know it. Any
        // finding in this chain leaves `product` empty, which is how readEntry learns that no
        // product was recognised.
        if (name == info->end())
            notTaken(at + "/Info/pluginName", "is missing");
        else if (!name->is_string())
            notTaken(at + "/Info/pluginName", "must be a text");
        else if (productOfName(name->get<std::string>()).empty() && *name != m_product)
            notTaken(at + "/Info/pluginName", "names no product (\"" + name->get<std::string>() + "\")");
        else
            product = name->get<std::string>();
        if (product.empty() || isCurrentProduct(product))
            for (const auto& [key, value] : info->items())
                if (!kInfoKeys.contains(key))
                    notTaken(at + "/Info/" + key, "is no key of an entry's \"Info\"");
        return product;
    }

    // As the application of the entry takes them, and as the engine does.
    void readCorrections(const Json& engine, const std::string& application, const std::string& at)
    {
        std::vector<LeftOutKey> leftOut;
        // Splits the corrections in two: what the application takes is returned, and the rest
        // lands in leftOut with a reason for each key.
        const Orv::Dictionary kept =
            common::keptCorrections(valueFromJsonNode(engine).AsDictionary(), application, leftOut);
        for (LeftOutKey& key : leftOut)
            notTaken(at + "/" + key.key, std::move(key.reason));
        // The engine sees the kept corrections alone, so a key already reported above cannot cause
        // a second finding here. Its refusal is reported for the whole "Engine" path, and with
        // m_checkValues off it is not asked at all.
        if (std::string refused; m_checkValues && !Orv::Engine::ValidateParameters(kept, refused))
            notTaken(at, "is refused by the engine: " + refused);
    }

    StoredBlockReading& m_reading;
    std::string m_product;
    bool m_checkValues;
};

} // namespace

// For a single entry with an empty "Info", an "Engine" of "" and an index of 0, the result is:
// "OrvNonDestructiveData[0]/Info/pluginName" is missing. Further findings follow after a
// semicolon, in the order in which the reader met them, and a block that reads whole gives an
// empty text.
std::string StoredBlockReading::description() const
{
    if (!unreadable.empty())
        return unreadable;
    std::string text;
    for (const LeftOutKey& key : notTaken)
        text += (text.empty() ? "\"" : "; \"") + key.key + "\" " + key.reason;
    return text;
}

StoredBlockReading readStoredBlock(const std::string& text, const std::string& product, bool checkValues)
{
    StoredBlockReading reading;
    if (text.empty())
        return reading;
    // Tested before the parse, so that an oversized text costs neither a parse nor a conversion.
    if (text.size() > Orv::kMaxStoredParametersSize) {
        reading.unreadable = "they take " + std::to_string(text.size()) + " bytes, more than the " +
                             std::to_string(Orv::kMaxStoredParametersSize) + " that are read";
        return reading;
    }
    Json block;
    try {
        block = Json::parse(text, nullptr, true);
    } catch (const std::exception& e) {
        // Serialized parameters of an earlier product generation are no JSON.
        Orv::Dictionary converted;
        // Whether the conversion succeeds is all that counts; the converted dictionary is dropped.
        // On success the reading stays untouched and so counts as whole, without a look at single
        // keys.
        if (!Orv::VelSerializedParamToFwkParam(text, converted))
            reading.unreadable = "they are no JSON: " + parserMessage(e);
        return reading;
    }
    // Has to come before the reader, which goes down into the block and converts its corrections.
    if (exceedsJsonDepth(block)) {
        reading.unreadable = "they are nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return reading;
    }
    BlockReader(reading, product, checkValues).read(block);
    return reading;
}

} // namespace vel::plugin::logic
