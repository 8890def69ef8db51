#pragma once

#include <QString>
#include <QStringList>

namespace setup {

// Folders that the suite shares with other programs and may make itself: the
// maker's folder of the machine's and of the user's data, and the toolkit's
// shader caches in the user's cache folder (made by the first program that
// draws through OpenGL). The first installation records which of them were
// there before it, so that uninstalling removes only the ones the suite made.
class SharedFolders {
public:
    // Reads the record of the first installation (none: nothing was there).
    SharedFolders();

    // At an installation: notes which of the folders exist, unless an
    // earlier installation did so already.
    static void recordBeforeInstallation();

    bool existedBefore(const QString& folder) const { return m_before.contains(folder); }
    // Removes the shader caches that were not there before the installation.
    void removeShaderCachesMadeSince() const;
    // Once the settings store's records are gone, which takes a maker's
    // folder along when it is left empty: brings back those that were there
    // before the installation.
    void restoreMakerFolders() const;

    static QString machineMakerFolder();
    static QString userMakerFolder();

private:
    QStringList m_before;
};

} // namespace setup
