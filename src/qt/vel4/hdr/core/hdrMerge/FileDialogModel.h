#pragma once

#include "common/AbstractListModel.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

// One file of the source file list of a host merge.
struct FileInfo {
    FileInfo() = default;
    FileInfo(const QString& path, bool psDocument, bool selected);

    // Converted with an error: locked out of the merge.
    bool failedPreparation() const { return converted && errorCode != 0; }
    bool operator==(const FileInfo&) const = default;

    QString path;
    QString convertedPath;
    QString name;
    bool psDocument = false;
    bool selected = false;
    bool converted = false;
    int errorCode = 0;
};

// The host documents and added files a host merge may take.
class FileDialogModel : public ui::common::AbstractListModel<std::vector<FileInfo>> {
    Q_OBJECT

public:
    FileDialogModel();

    // Paths already listed are not added again: the listed file takes the
    // selection instead.
    void insertFiles(int row, const QStringList& paths, bool psDocument, bool selected);
    void setSelected(int row, bool selected);
    // True when any file changed.
    bool setAllSelected(bool selected);
    QStringList selectedFiles() const;
    bool hasSelectedFiles() const;
    int indexOfFile(const QString& path) const;
    FileInfo fileAt(int row) const;
    using AbstractListModel::updateElem;

    static QString errorText(int errorCode);
    // Codes of our own, for copies that the host did not give us to open.
    static constexpr int kSavingCopyFailed = 5;
    static constexpr int kOpeningFailed = 6;

private:
    bool select(int row, bool selected);
};

} // namespace ui
