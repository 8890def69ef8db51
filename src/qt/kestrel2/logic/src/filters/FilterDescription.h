#pragma once

#include "lastEdit.pb.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// One launchable entry of a palette section.
struct FilterDescription {
    QString idString;                   // host event name
    std::uint32_t filterEventID = 0;    // host event id
    std::uint32_t completerEventID = 0; // of the step run after the filter; 0 = none
    QString name;                       // button label (source text of context "FilterName")
    QString actionKey;                  // the host action a meta-preset runs
    QStringList params;
    QStringList psParams;
    QString tooltip;                    // translation key
    std::uint32_t layerMode = 0;        // LayerMode of the protocol
    std::uint32_t additionalAction = 0; // AdditionalAction of the protocol
    std::uint32_t displayDialog = 0;
    bool handleFilter = false;
    bool clearDescriptor = false;
    QStringList icons;                  // image addresses of a meta-preset
};

// One palette section: an application, or the meta-presets. The entries are
// created once at start-up and live as long as the process; a record does
// not own the entries it points to.
struct FilterDescriptionList {
    std::vector<FilterDescription*> filters; // display order; a null pointer ends the list for the views
    QString caption;                          // also the settings key of the section's expanded state
    QString tooltip;
    QString folderName;
    QString sysIDString;
    QString layerPrefix;
    QString icon;
    QString description;
    QStringList tabNames;
    QStringList filePaths;
    QStringList descNames;
    orv::vel3::rpc::LastEditData lastEditData;
    std::uint32_t lastEditFilterIndex = 0;
    std::vector<std::pair<QString, QString>> favorites; // (display name, descriptor)
    QList<int> filterTabs;                               // per tab: its number of filters
    QList<int> tabColumns;                               // per tab: 0 to 2
    std::uint32_t numFilterTabsNoFav = 0;
    std::uint32_t numFavorites = 0;
    QString sectionPosition;
    int applicationId = -1;
    bool isMetaPreset = false;

    // Two or more entries and not the meta-presets: entry 0 is the plain
    // filter, every entry above it a brush variant.
    bool isBrushCapable() const { return filters.size() >= 2 && !isMetaPreset; }
};

// The palette's sections in display order.
using FilterSections = std::vector<FilterDescriptionList*>;

// Deletes the sections and their entries (each entry belongs to one section).
void deleteSections(FilterSections& sections);

// The (section, index) of the first entry, in palette order, whose event id
// is the id's low 32 bits; (-1, -1) when none.
std::pair<int, int> findFilter(const FilterSections& sections, std::uint64_t eventId);
