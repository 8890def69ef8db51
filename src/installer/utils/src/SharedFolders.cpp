/*
 * Decides which shared folders an uninstallation may take away, from lists kept in the settings
 * store and the record that the programs leave. The static record functions fill those lists while
 * an installation runs. The constructor reads all of it once, and the removal methods judge by
 * that copy, so an object has to be built before the store's keys or the programs' record are
 * deleted and can still be used afterwards. Folders are compared as text, which makes their
 * spelling part of the record.
 */
#include "SharedFolders.h"

#include "FileUtils.h"
#include "NativeSettings.h"
#include "StaticTables.h"

#include <os/KnownFolders.h>
#include <sharedFolders/Locations.h>
#include <vuz/MadeFolders.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace setup {
namespace {

const QString kRecordKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\%1\\%2\\Installation");
const QString kCheckedValue = QStringLiteral("sharedFoldersChecked");
const QString kBeforeValue = QStringLiteral("sharedFoldersBefore");
const QString kMadeValue = QStringLiteral("madeInMachineFolder");
const QString kMadeForHostsValue = QStringLiteral("madeForHosts");

NativeSettings record()
{
    return NativeSettings(kRecordKey.arg(kMakerName, kCollectionName));
}

QString folderOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A missing value, text that is not JSON and JSON that is not an array all come out as an empty
// list; an entry that is not a string becomes an empty one. A caller that must tell missing from
// empty asks the store itself, as the constructor does for m_recorded.
QStringList listIn(const NativeSettings& settings, const QString& name)
{
    QStringList list;
    if (const auto text = settings.value(name))
        for (const QJsonValue& entry : QJsonDocument::fromJson(text->toUtf8()).array())
            list.append(entry.toString());
    return list;
}

// An empty list is still written, as [], so that the value exists even when none of the folders
// was there.
void store(const NativeSettings& settings, const QString& name, const QStringList& list)
{
    settings.setValue(name, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact)));
}

// Entries of earlier installations stay in front and a repeated one is not added again: [a, b]
// given b and c becomes [a, b, c].
void append(const NativeSettings& settings, const QString& name, const QStringList& entries)
{
    QStringList list = listIn(settings, name);
    for (const QString& entry : entries)
        if (!list.contains(entry))
            list.append(entry);
    store(settings, name, list);
}

// The start menu's folder and the one that holds it.
QStringList startMenuFolders()
{
    const QString programs = folderOf(os::commonStartMenuFolder());
    return {programs, QFileInfo(programs).path()};
}

// Cleaned so that later comparisons can be made on plain text: a recorded /c/x/ becomes /c/x.
QStringList namesOf(const std::set<std::filesystem::path>& paths)
{
    QStringList names;
    for (const std::filesystem::path& path : paths)
        names.append(QDir::cleanPath(folderOf(path)));
    return names;
}

// madeByInstallation looks these texts up again exactly as they were stored. A folder spelled
// differently here and there would no longer count as made by the installation.
QStringList recordedFolders()
{
    return QStringList{SharedFolders::machineMakerFolder(),
                       SharedFolders::userMakerFolder(),
                       SharedFolders::cacheMakerFolder(),
                       SharedFolders::engineCacheFolder(),
                       SharedFolders::unnamedOrganisationFolder(),
                       SharedFolders::shaderCacheFolder(),
                       SharedFolders::userCacheFolder(),
                       SharedFolders::userPicturesFolder(),
                       folderOf(os::commonPicturesFolder())}
         + startMenuFolders();
}

} // namespace

SharedFolders::SharedFolders()
{
    const NativeSettings settings = record();
    // Asks for the value and not for its entries: an empty list means that every checked folder
    // was missing, no value means that nothing is known.
    m_recorded = settings.value(kBeforeValue).has_value();
    m_checked = listIn(settings, kCheckedValue);
    m_before = listIn(settings, kBeforeValue);
    m_madeInMachineFolder = listIn(settings, kMadeValue);
    m_madeForHosts = listIn(settings, kMadeForHostsValue);
    const vuz::made::Record programs = vuz::made::read();
    m_madeByPrograms = namesOf(programs.folders);
    m_filesOfPrograms = namesOf(programs.files);
}

bool SharedFolders::madeByInstallation(const QString& folder) const
{
    // The installation makes these itself whenever they are missing: its
    // record of what was there before it tells what it made.
    const QStringList own =
        QStringList{machineMakerFolder(), userMakerFolder(), folderOf(os::commonPicturesFolder())} + startMenuFolders();
    // The checked list matters as much as the other one: a folder that the first installation
    // never looked at is also absent from m_before, and without this test it would pass as made by
    // the suite.
    return m_recorded && own.contains(folder) && m_checked.contains(folder) && !m_before.contains(folder);
}

bool SharedFolders::madeBySuite(const QString& folder) const
{
    // The programs' names were cleaned on reading, so the folder is cleaned here too. The empty
    // name is turned away first, as it stands for no folder.
    return !folder.isEmpty() && (madeByInstallation(folder) || m_madeByPrograms.contains(QDir::cleanPath(folder)));
}

void SharedFolders::recordBeforeInstallation()
{
    const NativeSettings settings = record();
    // A later installation would find the folders that the first one made and note them as there
    // before, after which none of them would be removed. The first record therefore stays.
    if (settings.value(kBeforeValue))
        return;
    const QStringList checked = recordedFolders();
    QStringList existing;
    for (const QString& folder : checked)
        if (QDir(folder).exists())
            existing.append(folder);
    // The list of what existed goes last because its presence marks the record as complete: a run
    // that stops between the two writes leaves no mark, and the next installation records again.
    store(settings, kCheckedValue, checked);
    store(settings, kBeforeValue, existing);
}

void SharedFolders::recordMadeInMachineFolder(const QStringList& entries)
{
    append(record(), kMadeValue, entries);
}

void SharedFolders::recordMadeForHost(const QString& folder)
{
    QStringList missing;
    // Climbs until a folder exists: with only /h there, /h/a/b notes /h/a/b and then /h/a. It has
    // to run before the folder is made, or nothing would be missing. A relative path ends the loop
    // at once and notes nothing.
    for (QString path = QDir::cleanPath(folder); QDir::isAbsolutePath(path) && !QFileInfo::exists(path);
         path = QFileInfo(path).path())
        missing.append(path);
    if (!missing.isEmpty())
        append(record(), kMadeForHostsValue, missing);
}

void SharedFolders::removeIfMadeAndEmpty(const QString& folder) const
{
    if (madeBySuite(folder))
        fileUtils::removeEmptyDir(folder);
}

void SharedFolders::removeMadeInMachineFolder() const
{
    // The record names places below the machine's maker folder, relative to
    // it; anything else it might say is no place of the suite's.
    for (const QString& entry : m_madeInMachineFolder) {
        const QString relative = QDir::cleanPath(entry);
        // Cleaning comes first so that a way out of the folder shows at the front: a/../../b turns
        // into ../b and is skipped, while a/../b turns into b and is accepted. An entry that means
        // the maker's folder itself is skipped as well, since removing it would take other
        // products' data along.
        if (relative.isEmpty() || relative == "." || relative == ".." || relative.startsWith("../")
            || QDir::isAbsolutePath(relative))
            continue;
        fileUtils::removeDir(machineMakerFolder() + "/" + relative);
    }
}

void SharedFolders::removeSuiteShaderFiles() const
{
    // Only files directly in the cache, itself a folder and no link, are the
    // programs' to name: the record is the user's file, and nothing else is
    // removed on its word.
    const QString cache = QDir::cleanPath(shaderCacheFolder());
    std::error_code ec;
    // symlink_status looks at the link and not at its target. When the path is missing or can't be
    // read, the error goes into ec, the type is no directory and the method ends without throwing.
    if (cache.isEmpty() || !std::filesystem::is_directory(std::filesystem::symlink_status(cache.toStdString(), ec)))
        return;
    // The parent must equal the cache exactly, so a recorded file in a folder below it is left
    // alone.
    for (const QString& file : m_filesOfPrograms)
        if (QFileInfo(file).path() == cache)
            fileUtils::removeFile(file);
    removeIfMadeAndEmpty(cache);
}

void SharedFolders::removeMadeForHostsIfEmpty() const
{
    // The record names absolute folders; a folder goes before the one that
    // holds it.
    QStringList folders;
    for (const QString& entry : m_madeForHosts)
        if (QDir::isAbsolutePath(entry) && QDir::cleanPath(entry) != "/")
            folders.append(QDir::cleanPath(entry));
    // The number of slashes gives the depth, which holds because the paths were cleaned: /h/a/b
    // with three goes before /h/a with two. In the other order /h/a would still hold b and stay
    // behind. Folders of equal depth can't contain each other, so their order doesn't matter.
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.count('/') > b.count('/'); });
    for (const QString& folder : folders)
        fileUtils::removeEmptyDir(folder);
}

void SharedFolders::restoreMakerFolders() const
{
    // Relies on m_before as read by the constructor, since the stored list is already gone when
    // this runs.
    for (const QString& folder : {machineMakerFolder(), userMakerFolder()})
        if (m_before.contains(folder) && !QDir(folder).exists())
            fileUtils::createDir(folder);
}

void SharedFolders::forgetProgramsRecord() const
{
    const QString file = folderOf(vuz::made::recordFile());
    // Without a file name there is no record, and the folder worked out below would be the working
    // folder.
    if (file.isEmpty())
        return;
    fileUtils::removeFile(file);
    // Beside the programs' logs, which keep it otherwise.
    fileUtils::removeEmptyDir(QFileInfo(file).path());
}

QString SharedFolders::machineMakerFolder()
{
    return folderOf(os::commonAppDataFolder()) + "/" + kMakerName;
}

QString SharedFolders::userMakerFolder()
{
    return folderOf(os::localAppDataFolder()) + "/" + kMakerName;
}

QString SharedFolders::cacheMakerFolder()
{
    return sharedFolders::makerCache();
}

QString SharedFolders::engineCacheFolder()
{
    return sharedFolders::engineCache();
}

QString SharedFolders::unnamedOrganisationFolder()
{
    return sharedFolders::unnamedOrganisation();
}

QString SharedFolders::userCacheFolder()
{
    return sharedFolders::userCache();
}

QString SharedFolders::userPicturesFolder()
{
    return sharedFolders::userPictures();
}

QString SharedFolders::shaderCacheFolder()
{
    return sharedFolders::shaderCache();
}

} // namespace setup
