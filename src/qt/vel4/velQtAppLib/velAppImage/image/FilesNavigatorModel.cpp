/*
 * Keeps a cursor on the file list that stops at both ends and returns to the first row with new
 * files; an empty list gives an empty URL or index 0.
 */
#include "image/FilesNavigatorModel.h"

namespace ui::image {

FilesNavigatorModel::FilesNavigatorModel()
{
    roles.push_back({"filepath", [](const QUrl& file) { return QVariant(file); }});
}

void FilesNavigatorModel::setFiles(const std::vector<QUrl>& files)
{
    assign(files);
    current = 0;
}

QUrl FilesNavigatorModel::currentFile() const
{
    return elements.empty() ? QUrl() : elements[current];
}

int FilesNavigatorModel::currentIndex() const
{
    return elements.empty() ? 0 : static_cast<int>(current);
}

QUrl FilesNavigatorModel::nextFile()
{
    if (elements.empty())
        return {};
    // With three files the cursor stays at 2, because 2 + 1 is not below 3.
    if (current + 1 < elements.size())
        ++current;
    return elements[current];
}

QUrl FilesNavigatorModel::prevFile()
{
    if (elements.empty())
        return {};
    if (current > 0)
        --current;
    return elements[current];
}

} // namespace ui::image
