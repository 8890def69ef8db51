#pragma once

#include "common/AbstractListModel.h"

#include <QUrl>
#include <cstddef>
#include <vector>

namespace ui::image {

// The files opened together, in opening order, and a cursor on the one being
// edited, which steps forwards and backwards without wrapping.
class FilesNavigatorModel : public common::AbstractListModel<std::vector<QUrl>> {
    Q_OBJECT

public:
    enum Roles { FilePathRole = Qt::UserRole + 1 };

    FilesNavigatorModel();

    // Only rows whose file differs are announced; the first file becomes current.
    void setFiles(const std::vector<QUrl>& files);
    // Empty for an empty list.
    QUrl currentFile() const;
    // 0 for the first file, and for an empty list.
    int currentIndex() const;
    // The next file, or the last again at the end.
    QUrl nextFile();
    // The previous file, or the first again at the start.
    QUrl prevFile();

private:
    std::size_t current = 0;
};

} // namespace ui::image
