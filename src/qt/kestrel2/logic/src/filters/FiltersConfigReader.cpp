/*
 * Builds palette sections from XML descriptor files and, unless the host is Elements, adds the
 * built-in meta-presets. Each file gets its own FileState: readFile picks a localization and
 * checks machine and host, then passes the twirler's children in document order to
 * readTwirlerChild, which hands tabs to readTab and they hand filters to readFilter. Ordinary
 * filters gather in the state's section, which joins the shared list only once the file is done; a
 * separate filter inserts a section of its own at once. Both go through insertSection, which keeps
 * the list ordered by position.
 */
#include "filters/FiltersConfigReader.h"

#include "filters/MetaPresetList.h"
#include "rpc/Kestrel2PhotoshopClient.h"
#include "wrappers/wxDir.h"
#include "wrappers/wxXml.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

using wrappers::wxArrayString;
using wrappers::wxDir;
using wrappers::wxString;
using wrappers::wxXmlNode;

namespace {

constexpr QChar kSeparator = QLatin1Char('/');

// Anything else, such as "true" or an empty text, counts as no.
bool isYes(const wxString& text)
{
    const QString& value = text.toQString();
    return value.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 ||
           value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
           value.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
}

// The text as a decimal number; 0 when it is none.
long integerOf(const wxXmlNode& node)
{
    long value = 0;
    node.GetNodeContent().ToLong(&value);
    return value;
}

// Whether some child of the node with that name holds a yes-value.
bool hasYesChild(const wxXmlNode& node, const wxString& name)
{
    // One yes is enough, whatever the other children of that name say; without such a child the
    // answer is no.
    bool yes = false;
    for (wxXmlNode* child = node.GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() == name && isYes(child->GetNodeContent()))
            yes = true;
    }
    return yes;
}

// Case is ignored, so "NL" and "newlayer" both give 2. Unknown or empty text gives 0.
std::uint32_t layerValue(const wxString& text)
{
    const QString& value = text.toQString();
    auto is = [&](const char* a, const char* b) {
        return value.compare(QLatin1String(a), Qt::CaseInsensitive) == 0 ||
               value.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    };
    if (is("cl", "CurrentLayer"))
        return 1;
    if (is("nl", "NewLayer"))
        return 2;
    if (is("b", "Brush"))
        return 3;
    return 0;
}

// The four characters' Latin-1 codes, the first in the highest byte.
std::uint32_t packed(const QString& text)
{
    // "abcd" becomes 0x61626364. The caller checks the length, as a fifth character would push the
    // first one out.
    std::uint32_t id = 0;
    for (QChar c : text)
        id = (id << 8) | (c.unicode() & 0xFF);
    return id;
}

} // namespace

// What one descriptor file has built so far.
struct FiltersConfigReader::FileState {
    // Frees the record but not the entries it points to; readFile deletes those itself when the
    // section is not handed over.
    std::unique_ptr<FilterDescriptionList> section;
    // Ends with a separator, so that a program name can be appended directly.
    wxString executableFolder;
    wxString containingFolder;
    // Whether the descriptor's path starts with the base folder; only then does a "folder" element
    // redirect executableFolder.
    bool insideBase = false;
    // Once set, the twirler is read no further and the file's own section is not inserted.
    bool dropped = false;
    // Counts the filters kept in this section; separate ones are left out.
    int filtersInSection = 0;
    // The number the descriptor declares, not a count of the tabs read.
    long filterTabs = 0;
};

// Both references are kept, so the host client and the section list must outlive the reader.
FiltersConfigReader::FiltersConfigReader(orv::vel3::rpc::Kestrel2PhotoshopClient& host, FilterSections& sections)
    : m_host(host), m_sections(sections)
{
}

void FiltersConfigReader::insertSection(FilterSections& sections, FilterDescriptionList* section)
{
    // Stops at the first greater position, so equal positions keep their order of insertion. The
    // comparison is by text: "10" comes before "9".
    auto at = sections.begin();
    while (at != sections.end() && !((*at)->sectionPosition > section->sectionPosition))
        ++at;
    sections.insert(at, section);
}

void FiltersConfigReader::read(const wxString& baseFolder, const wxString& suffix)
{
    // The host key has to be set before any file is read, because the "host" and "worksinhost"
    // tests look for a child of that name.
    const bool elements = m_host.IsHostElements();
    m_hostKey = elements ? QStringLiteral("pse") : QStringLiteral("ps");

    if (!QDir::isAbsolutePath(baseFolder.toQString())) {
        // Without a recorded installation the folder would be read relative
        // to wherever the palette was started; nothing there is ours.
        qWarning().noquote() << "No installation location is recorded; no filter descriptions are read from"
                             << baseFolder.toQString();
    } else {
        // The search starts one level up, so for "/opt/base" it covers "/opt" and with it the base
        // folder's neighbours.
        const wxString containingFolder = baseFolder.BeforeLast(kSeparator);
        wxArrayString files;
        wxDir::GetAllFiles(containingFolder, &files);
        for (const QString& path : files) {
            if (path.endsWith(QLatin1String(".config")))
                readFile(path, baseFolder, containingFolder);
        }
        // Runs after the last file, when no node pointer from readFile is in use any more.
        wrappers::xml::clearNodeRegistry();
    }

    // Stands outside the branch above, so the meta-presets appear even without a recorded
    // installation.
    if (!elements)
        readMetaPresets(suffix);
}

void FiltersConfigReader::readMetaPresets(const wxString& suffix)
{
    // A null result adds no section.
    if (FilterDescriptionList* metaPresets = parseMetaPresetList(builtInMetaPresetDocument(), suffix))
        insertSection(m_sections, metaPresets);
}

void FiltersConfigReader::readFile(const wxString& path, const wxString& baseFolder,
                                   const wxString& containingFolder)
{
    FileState state;
    state.executableFolder = path.Left(path.toQString().lastIndexOf(kSeparator) + 1);
    state.containingFolder = containingFolder;
    state.insideBase = path.StartsWith(baseFolder);
    qDebug().noquote() << "parsing file:" << path.toQString();

    QDomDocument document;
    if (!wrappers::xml::loadDocument(path, document)) {
        qCritical().noquote() << "Error parsing config file:" << path.toQString();
        return;
    }
    std::unique_ptr<wxXmlNode> root(wrappers::xml::documentElement(document));
    if (!root->GetChildren()) {
        qCritical().noquote() << "config file has no nodes:" << path.toQString();
        return;
    }

    state.section = std::make_unique<FilterDescriptionList>();
    // Sorts a section that names no position behind those whose position starts with a digit, a
    // capital or a letter before z.
    state.section->sectionPosition = QStringLiteral("zzz");
    state.section->applicationId = -1;
    // Without an "arch" element only a file with this name ending fits. An "arch" element
    // overrides the default either way, and the last one counts.
    bool machineFits = path.EndsWith(QStringLiteral("Tamber2.config"));
    bool hostFits = true;

    wxXmlNode* localization = nullptr;
    for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        const wxString name = child->GetName();
        if (name == wxString("localization")) {
            wxXmlNode* language = child->GetChildren();
            // A localization counts only if its first child is the language.
            if (!language || !(language->GetName() == wxString("language")))
                continue;
            // The first localization is the fallback and an English one replaces it: "de", "en",
            // "fr" gives "en", while "de", "fr" gives "de".
            if (!localization || language->GetNodeContent() == wxString("en"))
                localization = child;
        } else if (name == wxString("arch")) {
            machineFits = hasYesChild(*child, QStringLiteral("w64"));
        } else if (name == wxString("host")) {
            hostFits = hasYesChild(*child, m_hostKey);
        }
    }
    // Decided after the loop, since "arch" and "host" may stand before or after the localization.
    state.dropped = !machineFits || !hostFits;
    if (!localization) {
        qCritical().noquote() << "config file has no language section:" << path.toQString();
        return;
    }

    wxXmlNode* twirler = nullptr;
    for (wxXmlNode* child = localization->GetChildren(); child && !twirler; child = child->GetNext()) {
        if (child->GetName() == wxString("twirler"))
            twirler = child;
    }
    if (twirler && !state.dropped) {
        for (wxXmlNode* child = twirler->GetChildren(); child && !state.dropped; child = child->GetNext()) {
            if (!readTwirlerChild(*child, state))
                break;
        }
    }

    // A file whose filters are all separate adds no section of its own here; theirs are already in
    // the list.
    if (state.filtersInSection > 0 && !state.dropped) {
        state.section->numFilterTabsNoFav = std::uint32_t(state.filterTabs);
        insertSection(m_sections, state.section.release());
    } else {
        // The state's unique_ptr deletes only the record, so its entries must go first. Entries of
        // separate filters are not in this list.
        for (FilterDescription* entry : state.section->filters)
            delete entry;
    }
}

// Applies one element to the section and returns false only when reading must stop. Order matters:
// texts and folder have to precede the tabs, because filters check their programs in
// executableFolder and separate ones copy the section as it stands.
bool FiltersConfigReader::readTwirlerChild(const wxXmlNode& node, FileState& state)
{
    FilterDescriptionList& section = *state.section;
    const wxString name = node.GetName();
    const QString text = node.GetNodeContent().toQString();
    if (name == wxString("caption")) {
        section.caption = text;
    } else if (name == wxString("folder")) {
        section.folderName = text;
        if (state.insideBase) {
            // A relative folder is resolved against the containing folder: "/opt" and
            // "tools/../abc" give "/opt/abc". An absolute one is taken as it is.
            const QString folder =
                QDir::cleanPath(QDir(state.containingFolder.toQString()).absoluteFilePath(text));
            state.executableFolder = folder + kSeparator;
            // A missing folder drops the whole section.
            if (!QFileInfo(folder).isDir()) {
                state.dropped = true;
                return false;
            }
        }
    } else if (name == wxString("description")) {
        section.description = text;
    } else if (name == wxString("tooltip")) {
        section.tooltip = text;
    } else if (name == wxString("layerPrefix")) {
        section.layerPrefix = text;
    } else if (name == wxString("sectionPosition")) {
        section.sectionPosition = text;
        qInfo().noquote() << "sectionPosition =" << text;
    } else if (name == wxString("sysidstring")) {
        section.sysIDString = text;
    } else if (name == wxString("filtertabs")) {
        // Text that is no number leaves the earlier count; a negative one becomes 0.
        long tabs = 0;
        if (node.GetNodeContent().ToLong(&tabs))
            state.filterTabs = tabs < 0 ? 0 : tabs;
    } else if (name == wxString("tab")) {
        readTab(node, state);
    }
    // Unknown elements are passed over.
    return true;
}

void FiltersConfigReader::readTab(const wxXmlNode& tab, FileState& state)
{
    FilterDescriptionList& section = *state.section;
    int columns = 0;
    int filtersInTab = 0;
    bool captioned = false;
    for (wxXmlNode* child = tab.GetChildren(); child; child = child->GetNext()) {
        const wxString name = child->GetName();
        const QString text = child->GetNodeContent().toQString();
        if (name == wxString("tabcaption")) {
            // A second caption ends the tab: later children, filters included, are ignored, but
            // the tab's two numbers are still appended below.
            if (captioned)
                break;
            section.tabNames.append(text);
            captioned = true;
        } else if (name == wxString("filepath")) {
            section.filePaths.append(text);
        } else if (name == wxString("descName")) {
            section.descNames.append(text);
        } else if (name == wxString("columns")) {
            // Limited to 0 to 2, so 7 becomes 2 and -1 becomes 0; text that is no number changes
            // nothing.
            long value = 0;
            if (child->GetNodeContent().ToLong(&value))
                columns = int(std::clamp(value, 0L, 2L));
        } else if (name == wxString("filter")) {
            readFilter(*child, state, filtersInTab);
        }
    }
    // Appended once per tab, even an empty one, which keeps both lists the same length and in tab
    // order.
    section.tabColumns.append(columns);
    section.filterTabs.append(filtersInTab);
}

// Collects all children before deciding anything, because any of them may make the filter
// unavailable and their order is free. Until it is released into a section, the entry belongs to
// the unique_ptr, so a rejected filter is freed on return.
void FiltersConfigReader::readFilter(const wxXmlNode& filter, FileState& state, int& filtersInTab)
{
    auto entry = std::make_unique<FilterDescription>();
    bool available = true;
    QString completer;
    bool separate = false;
    bool brush = false;
    bool automation = false;
    QString icon;
    QString favoriteTabCaption;
    QString favoriteDescName;
    QString description;
    QString tooltip;
    std::uint32_t eventId = 0;
    std::uint32_t layer = 0;
    // These three count as 1 when their element is missing; an element that holds no number gives
    // 0 instead.
    long handle = 1;
    long clear = 1;
    long dialog = 1;

    for (wxXmlNode* child = filter.GetChildren(); child; child = child->GetNext()) {
        const wxString name = child->GetName();
        const wxString content = child->GetNodeContent();
        const QString& text = content.toQString();
        if (name == wxString("id")) {
            entry->idString = text;
        } else if (name == wxString("completer")) {
            completer = text;
        } else if (name == wxString("separate")) {
            separate = integerOf(*child) == 1;
        } else if (name == wxString("appicationId")) {
            // Goes straight to the section, so it stays set even if this filter turns out to be
            // unavailable.
            state.section->applicationId = int(integerOf(*child));
        } else if (name == wxString("kestrelBrush")) {
            brush = integerOf(*child) == 1;
        } else if (name == wxString("icon")) {
            icon = text;
        } else if (name == wxString("favoritesInfo")) {
            for (wxXmlNode* info = child->GetChildren(); info; info = info->GetNext()) {
                if (info->GetName() == wxString("tabcaption"))
                    favoriteTabCaption = info->GetNodeContent();
                else if (info->GetName() == wxString("descName"))
                    favoriteDescName = info->GetNodeContent();
            }
        } else if (name == wxString("description")) {
            // Description and tooltip are used only if the filter gets its own section.
            description = text;
        } else if (name == wxString("tooltip")) {
            tooltip = text;
        } else if (name == wxString("psid")) {
            // Keeps the low 32 bits, so "-1" becomes 4294967295. Text that is no number gives 0,
            // which means no id.
            eventId = std::uint32_t(text.toLongLong());
        } else if (name == wxString("psid4c")) {
            // Any other length leaves the id as it was.
            if (text.size() == 4)
                eventId = packed(text);
        } else if (name == wxString("name")) {
            entry->name = text;
        } else if (name == wxString("param")) {
            // A first child "string" holding 5 under the name "size" gives "str:size=5"; otherwise
            // the name alone is stored.
            const QString parameter = child->GetPropVal(QStringLiteral("name"), wxString()).toQString();
            const wxXmlNode* value = child->GetChildren();
            if (value && value->GetName() == wxString("string"))
                entry->params.append(QStringLiteral("str:%1=%2").arg(parameter, value->GetNodeContent().toQString()));
            else
                entry->params.append(parameter);
        } else if (name == wxString("psparam")) {
            entry->psParams.append(text);
        } else if (name == wxString("handle")) {
            handle = integerOf(*child);
        } else if (name == wxString("clear")) {
            clear = integerOf(*child);
        } else if (name == wxString("dialog")) {
            dialog = integerOf(*child);
        } else if (name == wxString("automation")) {
            automation = integerOf(*child) != 0;
        } else if (name == wxString("layer")) {
            layer = layerValue(content);
        } else if (name == wxString("action")) {
            entry->additionalAction = text.compare(QLatin1String("32to16"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        } else if (name == wxString("winfilename")) {
            const QString program = state.executableFolder.toQString() + text;
            // A shortcut also counts: for "abc.exe" either that file or "abc.exe.lnk" must exist.
            if (!QFileInfo::exists(program) && !QFileInfo::exists(program + QLatin1String(".lnk")))
                available = false;
        } else if (name == wxString("psname")) {
            // The list of installed host plug-ins is always empty here.
            available = false;
        } else if (name == wxString("worksinhost")) {
            // An element that does not say yes for this host excludes the filter.
            if (!hasYesChild(*child, m_hostKey))
                available = false;
        }
    }
    if (!available)
        return;

    // A numeric id from the descriptor wins; the host is asked to turn the id string into a number
    // only when there is none.
    entry->filterEventID = eventId != 0 ? eventId : m_host.StringIDToTypeID(entry->idString.toStdString());
    entry->completerEventID = completer.isEmpty() ? 0 : m_host.StringIDToTypeID(completer.toStdString());
    // Brush beats automation, which beats the layer element: with layer "nl" an automation still
    // gets 1, and a brush 0.
    entry->layerMode = brush ? 0 : automation ? 1 : layer;
    entry->displayDialog = std::uint32_t(dialog);
    // An automation gets neither flag, whatever its "handle" and "clear" say.
    entry->handleFilter = !automation && handle != 0;
    entry->clearDescriptor = !automation && clear != 0;

    FilterDescriptionList& section = *state.section;
    if (separate) {
        // Copies all that the section holds so far, including its entry pointers.
        auto* own = new FilterDescriptionList(section);
        // "05" becomes "05a", which sorts behind the section it came from, even though this one is
        // inserted first.
        own->sectionPosition += QLatin1Char('a');
        own->icon = icon;
        if (!description.isEmpty())
            own->description = description;
        if (!tooltip.isEmpty())
            own->tooltip = tooltip;
        if (!favoriteDescName.isEmpty())
            own->descNames.append(favoriteDescName);
        if (!favoriteTabCaption.isEmpty())
            own->tabNames.append(favoriteTabCaption);
        // Replaces the copied pointers. Left in, they would belong to two sections and
        // deleteSections would delete them twice.
        own->filters = {entry.release()};
        insertSection(m_sections, own);
        // Returns before the counters, so neither the tab nor the file's section counts this
        // filter.
        return;
    }
    // The first kept filter that has an icon supplies the section's.
    if (section.icon.isEmpty() && !icon.isEmpty())
        section.icon = icon;
    section.filters.push_back(entry.release());
    ++filtersInTab;
    ++state.filtersInSection;
}
