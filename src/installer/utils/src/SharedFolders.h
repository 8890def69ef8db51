#pragma once

#include <QString>
#include <QStringList>

namespace setup {

// Folders that the suite shares with the system and other programs and may
// make itself: the maker's folders of the machine's data, the user's data and
// the user's cache, the correction engine's cache, the toolkit's folder of settings without an organisation
// and its shader cache (made by the first program that draws through
// OpenGL), the user's cache and pictures folders (a host run shows its
// picture in the latter), the start menu's programs folder and the common
// pictures folder.
// The first installation records which of them it checked and which were
// there before it, what it made inside the machine's maker folder, and the
// folders it made in the hosts' folders, so that uninstalling removes only
// what the suite made. Without that record nothing shows that the suite
// made any of them: they all stay.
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

    // Whether the record shows that the suite made the folder.
    bool madeBySuite(const QString& folder) const
    {
        return m_recorded && m_checked.contains(folder) && !m_before.contains(folder);
    }
    // Removes the folder when the suite made it and it is empty.
    void removeIfMadeAndEmpty(const QString& folder) const;
    // Removes what the installations made in the machine's maker folder.
    void removeMadeInMachineFolder() const;
    // Removes the shader cache when the record shows that the suite made it.
    void removeShaderCacheIfMade() const;
    // Removes the folders the installations made in the hosts' folders, the
    // deepest first, each when it is empty.
    void removeMadeForHostsIfEmpty() const;
    // Once the settings store's records are gone, which takes a maker's
    // folder along when it is left empty: brings back those that were there
    // before the installation.
    void restoreMakerFolders() const;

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
    bool m_recorded = false;
    QStringList m_checked;
    QStringList m_before;
    QStringList m_madeInMachineFolder;
    QStringList m_madeForHosts;
};

} // namespace setup
