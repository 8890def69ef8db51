#pragma once

#include "hdrMerge/FileDialogModel.h"
#include "image/TIFFConvertedImage.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

class QQmlEngine;

namespace ui {

// The "Select source files" window of a host merge: the host's documents and
// added files, their selection, and the TIFF files the host converted them to.
class FileDialogController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool mergeAvailable READ mergeAvailable NOTIFY mergeAvailableChanged)
    Q_PROPERTY(bool allSelectedState READ allSelectedState WRITE setAllSelectedState NOTIFY allSelectedStateChanged)

public:
    // For the meta-type registration only: no model.
    FileDialogController();
    // The host's documents, all selected.
    explicit FileDialogController(const QStringList& documents);
    ~FileDialogController() override;

    Q_INVOKABLE QStringList getSelectedFiles() const;
    Q_INVOKABLE QStringList getSelectedAndNotConvertedFiles() const;
    Q_INVOKABLE void setSelectedState(int index, bool state);
    Q_INVOKABLE int filesCount() const;
    Q_INVOKABLE void addFiles(const QList<QUrl>& fileUrls);
    // False when any conversion failed.
    Q_INVOKABLE bool updateFileListWithAConversionResults(
        const std::vector<vel::photoshop::TIFFConvertedImage>& conversionResults);
    Q_INVOKABLE bool allSelectedFilesAreConverted() const;
    Q_INVOKABLE QList<QUrl> getAllSelectedAndConvertedFilesPaths() const;

    bool mergeAvailable() const;
    bool allSelectedState() const { return allSelected; }
    void setAllSelectedState(bool value);

    void registerQMLProperties(QQmlEngine& engine, const QString& prefix);
    const std::shared_ptr<FileDialogModel>& model() const { return fileModel; }

Q_SIGNALS:
    void mergeAvailableChanged();
    void allSelectedStateChanged();

private:
    // After any change of the selections.
    void selectionChanged();
    void updateAllSelectedState();

    std::shared_ptr<FileDialogModel> fileModel;
    bool allSelected = true;
};

} // namespace ui
