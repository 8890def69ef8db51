#include "hdrMerge/FileDialogController.h"

#include <QDebug>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui {

FileDialogController::FileDialogController() = default;

FileDialogController::FileDialogController(const QStringList& documents)
    : fileModel(std::make_shared<FileDialogModel>())
{
    fileModel->insertFiles(fileModel->rowCount(), documents, true, true);
}

FileDialogController::~FileDialogController() = default;

QStringList FileDialogController::getSelectedFiles() const
{
    return fileModel->selectedFiles();
}

QStringList FileDialogController::getSelectedAndNotConvertedFiles() const
{
    QStringList paths;
    for (const FileInfo& f : fileModel->elems()) {
        if (f.selected && !f.converted)
            paths << f.path;
    }
    return paths;
}

void FileDialogController::setSelectedState(int index, bool state)
{
    fileModel->setSelected(index, state);
    selectionChanged();
}

int FileDialogController::filesCount() const
{
    return fileModel->rowCount();
}

void FileDialogController::addFiles(const QList<QUrl>& fileUrls)
{
    QStringList paths;
    for (const QUrl& url : fileUrls)
        paths << url.toLocalFile();
    fileModel->insertFiles(fileModel->rowCount(), paths, false, true);
    // New files change "Select All" and may enable "Merge".
    selectionChanged();
}

bool FileDialogController::updateFileListWithAConversionResults(
    const std::vector<vel::photoshop::TIFFConvertedImage>& conversionResults)
{
    bool allConverted = true;
    const auto fail = [&](int row, FileInfo file, int errorCode) {
        file.converted = true;
        file.errorCode = errorCode;
        file.selected = false;
        fileModel->updateElem(row, file);
        allConverted = false;
    };
    for (const vel::photoshop::TIFFConvertedImage& result : conversionResults) {
        const int row = fileModel->indexOfFile(result.originalPath());
        if (row < 0)
            continue;
        FileInfo file = fileModel->fileAt(row);
        file.convertedPath = result.convertedPath();
        if (result.error != 0) {
            fail(row, file, result.error);
            continue;
        }
        // The host names the copy to open: only a file we can read is taken.
        const QFileInfo copy(file.convertedPath);
        if (!copy.isFile() || !copy.isReadable()) {
            qWarning() << "The host's copy of" << file.path << "is not a readable file:" << file.convertedPath;
            fail(row, file, FileDialogModel::kOpeningFailed);
            continue;
        }
        file.converted = true;
        file.errorCode = 0;
        fileModel->updateElem(row, file);
    }
    // No answer at all (the host failed or did not answer in time): none of
    // the files sent has a copy to merge.
    if (conversionResults.empty()) {
        for (int row = 0; row < fileModel->rowCount(); ++row) {
            const FileInfo file = fileModel->fileAt(row);
            if (file.selected && !file.converted)
                fail(row, file, FileDialogModel::kSavingCopyFailed);
        }
    }
    // A failure deselects its file: "Merge" may no longer be possible.
    selectionChanged();
    return allConverted;
}

bool FileDialogController::allSelectedFilesAreConverted() const
{
    for (const FileInfo& f : fileModel->elems()) {
        if (f.selected && f.failedPreparation())
            return false;
    }
    return true;
}

QList<QUrl> FileDialogController::getAllSelectedAndConvertedFilesPaths() const
{
    QList<QUrl> urls;
    for (const FileInfo& f : fileModel->elems()) {
        if (f.selected && f.converted && f.errorCode == 0)
            urls << QUrl::fromLocalFile(f.convertedPath);
    }
    return urls;
}

bool FileDialogController::mergeAvailable() const
{
    return fileModel && fileModel->hasSelectedFiles();
}

void FileDialogController::setAllSelectedState(bool value)
{
    if (fileModel->setAllSelected(value))
        selectionChanged();
}

void FileDialogController::selectionChanged()
{
    updateAllSelectedState();
    Q_EMIT mergeAvailableChanged();
}

void FileDialogController::updateAllSelectedState()
{
    const bool all = fileModel->rowCount() == fileModel->selectedFiles().size();
    if (all == allSelected)
        return;
    allSelected = all;
    Q_EMIT allSelectedStateChanged();
}

void FileDialogController::registerQMLProperties(QQmlEngine& engine, const QString& prefix)
{
    engine.rootContext()->setContextProperty(prefix + QStringLiteral("Controller"), this);
    engine.rootContext()->setContextProperty(prefix + QStringLiteral("Model"), fileModel.get());
}

} // namespace ui
