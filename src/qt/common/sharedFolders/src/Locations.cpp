/*
 * Builds every path from a base that the system reports and appends fixed names to it. An empty
 * base stays empty along the whole chain, so watchRun can pass empty paths on to RunWatch.
 */
#include "sharedFolders/Locations.h"

#include <os/KnownFolders.h>
#include <os/ProductFolders.h>

#include <QStandardPaths>
#include <QSysInfo>

#include <filesystem>
#include <vector>

namespace sharedFolders {

namespace {

// Without the check an empty base would give "/name", a folder at the root of the file system.
QString below(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? QString() : folder + "/" + name;
}

std::filesystem::path pathOf(const QString& folder)
{
    return folder.toStdString();
}

} // namespace

QString userCache()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

QString makerCache()
{
    return below(userCache(), QString::fromUtf8(os::kMakerFolder));
}

QString engineCache()
{
    return below(makerCache(), QStringLiteral("OrvCorrectionEngine"));
}

QString shaderCache()
{
    // The ABI string keeps differently built programs apart, as in
    // "qtshadercache-x86_64-little_endian-lp64".
    return below(userCache(), "qtshadercache-" + QSysInfo::buildAbi());
}

QString unnamedOrganisation()
{
    const std::filesystem::path roaming = os::roamingAppDataFolder();
    return roaming.empty() ? QString() : QString::fromStdString(roaming.string()) + "/Unknown Organization";
}

QString userPictures()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

vuz::made::RunWatch watchRun()
{
    std::vector<std::filesystem::path> folders;
    // Parents stand before the folders inside them.
    for (const QString& folder : {userCache(), makerCache(), engineCache(), shaderCache(), unnamedOrganisation()})
        folders.push_back(pathOf(folder));
    return vuz::made::RunWatch(std::move(folders), pathOf(shaderCache()));
}

} // namespace sharedFolders
