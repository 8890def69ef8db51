#include "hdrMerge/FileDialogModel.h"

#include <QCoreApplication>
#include <algorithm>

namespace ui {

FileInfo::FileInfo(const QString& path_, bool psDocument_, bool selected_)
    : path(path_), psDocument(psDocument_), selected(selected_)
{
    // Host documents may be named "<host path>::<document>", with either slash.
    QString last = path.split(QStringLiteral("::")).last();
    last.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = last.split(QLatin1Char('/')).last();
}

FileDialogModel::FileDialogModel()
{
    roles = {
        {"fileName", [](const FileInfo& f) { return QVariant(f.name); }},
        {"filePath", [](const FileInfo& f) { return QVariant(f.path); }},
        {"fileSelected", [](const FileInfo& f) { return QVariant(f.selected); }},
        {"filePSDoc", [](const FileInfo& f) { return QVariant(f.psDocument); }},
        {"fileErrorDuringPreparation", [](const FileInfo& f) { return QVariant(f.failedPreparation()); }},
        {"fileErrorDuringPreparationText", [](const FileInfo& f) { return QVariant(errorText(f.errorCode)); }},
    };
}

QString FileDialogModel::errorText(int errorCode)
{
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("ui::FileDialogModel", "Image has lower depth than other images"),
        QT_TRANSLATE_NOOP("ui::FileDialogModel", "Image is not an RGB image"),
        QT_TRANSLATE_NOOP("ui::FileDialogModel", "Distinct size"),
        QT_TRANSLATE_NOOP("ui::FileDialogModel", "Image seems to be an HDR image already"),
        QT_TRANSLATE_NOOP("ui::FileDialogModel", "Saving working copy failed"),
        QT_TRANSLATE_NOOP("ui::FileDialogModel", "Opening image failed"),
    };
    if (errorCode < 1 || errorCode > int(std::size(texts)))
        return {};
    return QCoreApplication::translate("ui::FileDialogModel", texts[errorCode - 1]);
}

bool FileDialogModel::select(int row, bool selected)
{
    if (row < 0 || row >= rowCount() || elements[std::size_t(row)].failedPreparation())
        return false;
    return updateField(row, &FileInfo::selected, selected, Qt::UserRole + 3);
}

void FileDialogModel::insertFiles(int row, const QStringList& paths, bool psDocument, bool selected)
{
    const std::size_t listed = elements.size();
    std::vector<FileInfo> added;
    for (const QString& path : paths) {
        const auto known = std::find_if(elements.begin(), elements.begin() + std::ptrdiff_t(listed),
                                        [&path](const FileInfo& f) { return f.path == path; });
        if (known == elements.begin() + std::ptrdiff_t(listed))
            added.emplace_back(path, psDocument, selected);
        else
            select(int(known - elements.begin()), selected);
    }
    insertElems(row, added);
}

void FileDialogModel::setSelected(int row, bool selected)
{
    select(row, selected);
}

bool FileDialogModel::setAllSelected(bool selected)
{
    bool changed = false;
    for (int row = 0; row < rowCount(); ++row)
        changed = select(row, selected) || changed;
    return changed;
}

QStringList FileDialogModel::selectedFiles() const
{
    QStringList paths;
    for (const FileInfo& f : elements) {
        if (f.selected)
            paths << f.path;
    }
    return paths;
}

bool FileDialogModel::hasSelectedFiles() const
{
    return std::any_of(elements.begin(), elements.end(), [](const FileInfo& f) { return f.selected; });
}

int FileDialogModel::indexOfFile(const QString& path) const
{
    const auto found = std::find_if(elements.begin(), elements.end(), [&path](const FileInfo& f) { return f.path == path; });
    return found == elements.end() ? -1 : int(found - elements.begin());
}

FileInfo FileDialogModel::fileAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return elements[std::size_t(row)];
}

} // namespace ui
