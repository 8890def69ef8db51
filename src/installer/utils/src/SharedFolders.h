#pragma once

#include <QString>
#include <QStringList>

namespace setup {

// Folders that the suite shares with the system and other programs and may
// make itself: the maker's folders of the machine's data, the user's data and
// the user's cache, the correction engine's cache, the toolkit's folder of
// settings without an organisation and its shader cache (made by the first
// program that draws through OpenGL), the user's cache and pictures folders
// (a host run shows its picture in the latter), the start menu's programs
// folder and the common pictures folder.
// The first installation records which of them it checked and which were
// there before it, what it made inside the machine's maker folder, and the
// folders it made in the hosts' folders; the suite's programs record which
// of them they made as they ran and the files they put into the shader cache
// (vuz/MadeFolders.h). Uninstalling removes only what those records show the
// suite made: of the folders the installation makes itself, those that were
// not there before it; of the others, only those a program of the suite
// recorded. That a folder was missing before the installation does not make
// it the suite's: another program or the person may have made it since.
class SharedFolders {
public:
    // Reads the record of the first installation.
    SharedFolders();

    // At an installation: notes which of the folders exist, unless an
    // earlier installation did so already.
    static void recordBeforeInstallation();
    // At an installation: notes the files and folders it made below the
    // machine's maker folder, relative to it (beside those an earlier one made).
    static void recordMadeInMachineFolder(const QStringList& entries);
    // At an installation, before it makes the folder in a host's folder:
    // notes the folder and those above it that are not there yet.
    static void recordMadeForHost(const QString& folder);

    // Whether the records show that the suite made the folder.
    bool madeBySuite(const QString& folder) const;
    // Removes the folder when the suite made it and it is empty.
    void removeIfMadeAndEmpty(const QString& folder) const;
    // Removes what the installations made in the machine's maker folder.
    void removeMadeInMachineFolder() const;
    // Removes the files the suite's programs put into the shader cache, then
    // the cache when the suite made it and it holds nothing else.
    void removeSuiteShaderFiles() const;
    // Removes the folders the installations made in the hosts' folders, the
    // deepest first, each when it is empty.
    void removeMadeForHostsIfEmpty() const;
    // Once the settings store's records are gone, which takes a maker's
    // folder along when it is left empty: brings back those that were there
    // before the installation.
    void restoreMakerFolders() const;
    // Removes the programs' record of what they made (the reset does, once
    // the uninstallation has used it).
    void forgetProgramsRecord() const;

    static QString machineMakerFolder();
    static QString userMakerFolder();
    static QString cacheMakerFolder();
    // The correction engine's pictures of its presets, which the maker's
    // earlier products may share.
    static QString engineCacheFolder();
    // Where the toolkit keeps the settings of a program without an
    // organisation name (the palette's favourite toggles).
    static QString unnamedOrganisationFolder();
    // The user's cache and pictures folders as the toolkit names them,
    // looked up without making them.
    static QString userCacheFolder();
    static QString userPicturesFolder();
    // The toolkit's shader cache of this binary interface in the user's cache.
    static QString shaderCacheFolder();

private:
    // Of the folders that the installation itself makes, the record shows
    // those it found missing.
    bool madeByInstallation(const QString& folder) const;

    bool m_recorded = false;
    QStringList m_checked;
    QStringList m_before;
    QStringList m_madeInMachineFolder;
    QStringList m_madeForHosts;
    QStringList m_madeByPrograms;
    QStringList m_filesOfPrograms;
};

} // namespace setup
