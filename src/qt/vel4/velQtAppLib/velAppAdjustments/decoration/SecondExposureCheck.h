#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace ui::filter {
class DynamicFilterListController;
}

namespace ui::filter::decoration {

// Whether a second exposure's file can be used: an absolute path to a
// regular file (no device, pipe or folder, also behind a link) that the
// framework opens as an image of at least 72 pixels a side with a readable
// profile.
bool isUsableSecondExposure(const QString& path);

// The second exposure's path travels in presets, stored corrections and
// the edit history, so it is outside input: every double exposure of the
// stack is checked whenever filters are restored or replaced, and a path
// that cannot be used is cleared (the rest of the filter kept) with a
// warning to the user.
class SecondExposureRestoreCheck : public QObject {
    Q_OBJECT

public:
    explicit SecondExposureRestoreCheck(DynamicFilterListController* filterListController);

    // Clears the unusable paths; how many.
    int checkStack();

Q_SIGNALS:
    void pathsCleared();

private:
    bool accepted(const QString& path);

    DynamicFilterListController* filterListController;
    // The last path found usable, so an unchanged file is not read again
    // for every change of the stack.
    QString acceptedPath;
    QDateTime acceptedTime;
    qint64 acceptedSize = -1;
};

} // namespace ui::filter::decoration
