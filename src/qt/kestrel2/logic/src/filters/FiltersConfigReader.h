#pragma once

#include "filters/FilterDescription.h"
#include "wrappers/wxString.h"

namespace orv::vel3::rpc {
class Kestrel2PhotoshopClient;
}
namespace wrappers {
class wxXmlNode;
}

// Reads the filter descriptor files of the installed applications into the
// palette's sections, in the order of their position keys: every ".config"
// file below the folder that holds the palette's base folder that applies to
// this machine and this host edition. The host side answers the edition and
// the event ids of filters named by text.
class FiltersConfigReader {
public:
    FiltersConfigReader(orv::vel3::rpc::Kestrel2PhotoshopClient& host, FilterSections& sections);

    // The suffix picks the language of the meta-preset section. A base folder
    // that is not absolute (no installation recorded) is not scanned.
    void read(const wrappers::wxString& baseFolder, const wrappers::wxString& suffix);

    // Adds the built-in meta-preset section in the suffix's language, whatever
    // the host edition.
    void readMetaPresets(const wrappers::wxString& suffix);

    // Before the first section whose key is greater; after those with an equal key.
    static void insertSection(FilterSections& sections, FilterDescriptionList* section);

private:
    struct FileState;
    void readFile(const wrappers::wxString& path, const wrappers::wxString& baseFolder,
                  const wrappers::wxString& containingFolder);
    bool readTwirlerChild(const wrappers::wxXmlNode& node, FileState& state);
    void readTab(const wrappers::wxXmlNode& tab, FileState& state);
    void readFilter(const wrappers::wxXmlNode& filter, FileState& state, int& filtersInTab);

    orv::vel3::rpc::Kestrel2PhotoshopClient& m_host;
    FilterSections& m_sections;
    wrappers::wxString m_hostKey;
};
