#pragma once

#include "StoredBlockReading.h"
#include "ValueToJson.h"

#include <orv/Value.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vel::plugin::logic {

class ICoordinateConverter;

// ---- The non-destructive data block ------------------------------------------

Json makeNonDestructiveEntry(const Json& engine, const std::string& name, const std::string& version);
Json makeNonDestructiveBlock(const Json& engine, const std::string& name, const std::string& version);
// Strict parse; false (and out unchanged) after "Can not parse JSON data!".
bool parseJsonData(const std::string& text, Json& out);

// The block of one open document: the corrections of every product that
// processed the image, and which of them did so last.
class SmartCopyPasteDataHandler {
public:
    // name: the product's current, previous or short previous name.
    SmartCopyPasteDataHandler(const std::string& name, const std::string& version, const std::string& dynamicFilterKey);

    // A damaged block keeps what can be read in it: a list of entries that is
    // no list is made one, a lost "LastProcessedIndex" names the last entry,
    // and numbers of older data that are not finite are left out, each with
    // a message.
    void storeNonDestructiveData(const std::string& text);
    // A list of entries that is no list is made one first, as a store does.
    void updateCurrentPluginParams(const std::string& params);
    bool isCurrentPluginWasLastApplied() const;
    // Whether the entry at "LastProcessedIndex" names another product of the
    // family, under any of its names. Never throws.
    bool isOtherPluginLastApplied() const;
    std::string lastPluginAppliedName() const;
    Json currentPluginParams() const;
    Json pluginEngineParams(const std::string& name) const;
    Json findPluginEntry(const std::string& name) const;
    void removePluginEntries(const std::string& name);
    void correctLastProcessedIndex();
    Json fullNonDestructiveData() const { return m_fullNonDestructiveData; }
    std::vector<std::string> notConvertedParameters() const { return m_notConvertedParameters; }
    void clearNotConvertedParameters() { m_notConvertedParameters.clear(); }

    const std::string& currentPluginName() const { return m_currentPluginName; }
    const std::string& previousPluginName() const { return m_previousPluginName; }

    // The stored corrections of the open document could not be read (its
    // file holds the unprocessed source, but its block is damaged or gone).
    // Set by the loaders, cleared by the next storeNonDestructiveData.
    void markStoredCorrectionsUnreadable() { m_storedCorrectionsUnreadable = true; }
    bool storedCorrectionsUnreadable() const { return m_storedCorrectionsUnreadable; }
    // How much of the text the last storeNonDestructiveData was given reads.
    const StoredBlockReading& storedBlockReading() const { return m_storedBlockReading; }

private:
    // "pluginName" of the entry at "LastProcessedIndex", not clamped; throws
    // the JSON library's errors.
    const std::string& lastAppliedEntryName() const;
    void convertLegacyEntryOfThisProduct();
    void bringLastEntryToCurrentVersion();

    Json m_fullNonDestructiveData;
    std::string m_currentPluginName;
    std::string m_previousPluginName;
    std::vector<std::string> m_notConvertedParameters;
    std::string m_version;
    std::string m_dynamicFilterKey;
    bool m_storedCorrectionsUnreadable = false;
    StoredBlockReading m_storedBlockReading;
};

// ---- Conversion of older corrections --------------------------------------------

// Older serialized parameters to a one-entry block, or null. JSON-library
// and engine exceptions pass to the caller.
Json convertToNewFormat(const std::string& data, const std::string& version, std::vector<std::string>& notConverted,
                        const std::string& dynamicFilterKey);
// Brings one corrections dictionary to the current local-parameter layout.
void convertCorrectionsToVel7(Orv::Dictionary& corrections, bool isColor);
std::string previousNameFromLegacyId(const std::string& id);
std::string legacyProductIdFromText(const std::string& text);
// The current product name of any name a block's entry carries (current,
// previous, short previous, previous-generation or legacy id); empty for a
// name of no product of the family.
std::string productOfName(const std::string& name);

// Plug-in id written by an older generation -> current plug-in name.
extern const std::map<std::string, std::string> kLegacyToCurrentPluginName;
// Current plug-in name -> the previous generation's plug-in name; every
// application's current plug-in name is a key. Not the reverse of the above
// in one row: "Quell 3" gives "Quell 2", with a blank.
extern const std::map<std::string, std::string> kCurrentToPreviousPluginName;

} // namespace vel::plugin::logic

// ---- Local-adjustment geometries of a corrections document --------------------------

namespace vel {

using GeometryFunction = std::function<void(Json& geometry)>;
void forEachLegacyGeometry(Json& document, const GeometryFunction& function);
void forEachGeometryV2(Json& document, const GeometryFunction& function);

// In place, never throwing: a failure ends the pass with a warning.
void convertControlPoints(Json& document, plugin::logic::ICoordinateConverter& converter);
void convertControlLines(Json& document, plugin::logic::ICoordinateConverter& converter);
void convertPolygons(Json& document, plugin::logic::ICoordinateConverter& converter);

} // namespace vel
