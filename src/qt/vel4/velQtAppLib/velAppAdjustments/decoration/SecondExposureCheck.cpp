/*
 * Finds double exposure filters whose image path cannot be used and empties that path. Signals of
 * the filter stack and its controller lead to checkStack, which walks filters, their image
 * selector sections and the paths in them. Each path goes through accepted, which remembers the
 * last good file and otherwise asks isUsableSecondExposure. The engine update, the popup and
 * pathsCleared follow once, after the whole walk.
 */
#include "decoration/SecondExposureCheck.h"

#include "dynamicFilters/DynamicFilterListController.h"
#include "dynamicFilters/FilterModel.h"
#include "dynamicFilters/ParametersModel.h"
#include "image/OpenSavePopups.h"
#include "interfaces/IVelCorrectionController.h"

#include <common/Utils.h>

#include <QDebug>
#include <QFileInfo>

namespace ui::filter::decoration {

namespace {
const QString kEngineKey = QStringLiteral("DoubleExposure");
constexpr const char* kImageSelector = "ImageSelector";
} // namespace

bool isUsableSecondExposure(const QString& path)
{
    const QFileInfo file(path);
    // These tests come first so that checkImageFile gets only absolute paths to regular files.
    if (path.isEmpty() || !file.isAbsolute() || !file.isFile())
        return false;
    return vel::plugin::common::checkImageFile(path.toStdString(), false, false);
}

SecondExposureRestoreCheck::SecondExposureRestoreCheck(DynamicFilterListController* filterListController)
    : filterListController(filterListController)
{
    // Without a controller nothing is connected, so no signal starts a check.
    if (!filterListController)
        return;
    auto& stack = filterListController->filtersModel();
    const auto check = [this] { checkStack(); };
    connect(&stack, &QAbstractItemModel::modelReset, this, check);
    connect(&stack, &QAbstractItemModel::rowsInserted, this, check);
    connect(&stack, &QAbstractItemModel::dataChanged, this, check);
    connect(filterListController, &DynamicFilterListController::activeFilterReplaced, this, check);
    connect(filterListController, &DynamicFilterListController::activeFilterModelChanged, this, check);
}

bool SecondExposureRestoreCheck::accepted(const QString& path)
{
    const QFileInfo file(path);
    // Path, time and size must all match, so a file replaced under the same name is read again.
    // Only one file is remembered: two different images in the stack displace each other and are
    // both read on each run.
    if (path == acceptedPath && file.isFile() && file.lastModified() == acceptedTime && file.size() == acceptedSize)
        return true;
    if (!isUsableSecondExposure(path))
        return false;
    // Reached only for a usable file; a rejected path leaves the remembered one in place.
    acceptedPath = path;
    acceptedTime = file.lastModified();
    acceptedSize = file.size();
    return true;
}

int SecondExposureRestoreCheck::checkStack()
{
    int cleared = 0;
    for (int row = 0; row < filterListController->filtersCount(); ++row) {
        auto* filter = filterListController->getFilterModel(row);
        if (!filter || filter->basicInfo().engineKey != kEngineKey)
            continue;
        const auto& sections = filter->sections();
        for (std::size_t section = 0; section < sections.size(); ++section) {
            if (!sections[section] || sections[section]->getUiType() != kImageSelector)
                continue;
            const Orv::Dictionary values = sections[section]->getEngineValues();
            for (const std::string& key : values.GetKeys()) {
                const QString path = QString::fromStdString(values.GetValueForKey(key).AsString());
                // An empty path counts as nothing to clear, so an emptied selector causes no
                // second warning.
                if (path.isEmpty() || accepted(path))
                    continue;
                qWarning().noquote() << "The second exposure cannot be used and is cleared:" << path;
                filterListController->setFilterValue(row, int(section), 0, QString());
                ++cleared;
            }
        }
    }
    if (cleared == 0)
        return 0;
    // The controller is held weakly and may be gone; the popup and the signal still follow.
    if (const auto correction = filterListController->correctionController().lock())
        correction->updateEngineParameters(nullptr);
    ui::image::showUnsupportedImagePopup({});
    Q_EMIT pathsCleared();
    return cleared;
}

} // namespace ui::filter::decoration
