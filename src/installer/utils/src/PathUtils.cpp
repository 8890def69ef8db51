#include "PathUtils.h"

#include "FileUtils.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <system_error>

namespace setup::pathUtils {

QString joined(const QString& folder, const QString& relative)
{
    return folder.endsWith('/') ? folder + relative : folder + '/' + relative;
}

QStringList findFiles(const QString& folder, FileKind kind)
{
    const QRegularExpression mask(QRegularExpression::wildcardToRegularExpression(fileMaskKinds().value(kind)),
                                  QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (!mask.match(file.fileName()).hasMatch())
            continue;
        if (kind == FileKind::Executable && !file.isExecutable())
            continue;
        found.append(file.absoluteFilePath());
    }
    found.sort();
    return found;
}

void findAndProcess(const QString& source, const QString& target, FileKind kind, ProcessAction action)
{
    fileUtils::createDir(target);
    for (const QString& file : findFiles(source, kind)) {
        const QString name = QFileInfo(file).fileName();
        if (action == ProcessAction::Link) {
            const QString link = target + "/" + name + ".lnk";
            std::error_code ec;
            const std::filesystem::path linkPath = link.toStdString();
            if (std::filesystem::is_symlink(std::filesystem::symlink_status(linkPath, ec)))
                std::filesystem::remove(linkPath, ec);
            if (!QFile::link(file, link))
                SPDLOG_WARN("Failed to create link from {} to {}", file.toStdString(), link.toStdString());
        } else {
            const QString copy = target + "/" + name;
            if (!QFile::copy(file, copy))
                SPDLOG_WARN("Failed to copy {} to {}", file.toStdString(), copy.toStdString());
        }
    }
}

} // namespace setup::pathUtils
