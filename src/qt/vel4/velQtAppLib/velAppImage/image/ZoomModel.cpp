/*
 * Builds the fixed list of zoom ratios once in the constructor and keeps the index of the row the
 * zoom box shows. The role table maps each name to a getter, and getItem reads a row back through
 * those same roles. selectZoomLevel turns a level into a row through rowOf, and setCurrentIndex
 * signals only when the index really changes.
 */
#include "image/ZoomModel.h"

#include <QtGlobal>

namespace ui::image {

namespace {

using ZoomLevel = ZoomModelItem::ZoomLevel;

ZoomModelItem row(ZoomLevel level, const char* percent)
{
    return {level, QString::fromLatin1(percent), QUrl(), QString(), true};
}

} // namespace

ZoomModel::ZoomModel() : AbstractListModel(nullptr)
{
    assign({
        row(ZoomLevel::RATIO_10, "10"),
        row(ZoomLevel::RATIO_25, "25"),
        row(ZoomLevel::RATIO_33, "33"),
        row(ZoomLevel::RATIO_50, "50"),
        row(ZoomLevel::RATIO_75, "75"),
        row(ZoomLevel::RATIO_100, "100"),
        row(ZoomLevel::RATIO_150, "150"),
        row(ZoomLevel::RATIO_200, "200"),
        row(ZoomLevel::RATIO_300, "300"),
        row(ZoomLevel::RATIO_400, "400"),
        row(ZoomLevel::RATIO_800, "800"),
        row(ZoomLevel::RATIO_1600, "1600"),
    });
    roles = {
        {"zoom_level", [](const ZoomModelItem& item) { return QVariant::fromValue(item.zoomLevel); }},
        {"scale_factor", [](const ZoomModelItem& item) { return QVariant(item.scaleFactor); }},
        {"zoom_icon", [](const ZoomModelItem& item) { return QVariant(item.zoomIcon); }},
        {"scale_value", [](const ZoomModelItem& item) { return QVariant(item.scaleValue); }},
        {"is_active", [](const ZoomModelItem& item) { return QVariant(item.isActive); }},
    };
}

// Row numbers come from QML, so they are checked before index() and data() are used.
QVariantMap ZoomModel::getItem(int rowNumber) const
{
    if (rowNumber < 0 || rowNumber >= rowCount()) {
        qCritical() << "Zoomitem doesn't exist for provided row number!";
        return {};
    }
    QVariantMap item;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        item.insert(QString::fromUtf8(it.value()), data(index(rowNumber, 0), it.key()));
    return item;
}

// Takes the index unchecked: -1 means that no row is shown.
void ZoomModel::setCurrentIndex(int index)
{
    if (index == current)
        return;
    current = index;
    Q_EMIT currentIndexChanged();
}

// Returns the first match, or -1. ORIGINAL and RATIO_100 share one value, so both find the "100"
// row.
int ZoomModel::rowOf(ZoomLevel level) const
{
    for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
        if (elements[static_cast<std::size_t>(i)].zoomLevel == level)
            return i;
    }
    return -1;
}

bool ZoomModel::isLevelActive(ZoomLevel level) const
{
    const int found = rowOf(level);
    return found < 0 || elements[static_cast<std::size_t>(found)].isActive;
}

void ZoomModel::selectZoomLevel(ZoomLevel level)
{
    // Relies on the enum order: FIT to CUSTOM are 0 to 6, and the ratios start at 7.
    if (level <= ZoomLevel::CUSTOM) {
        setCurrentIndex(-1);
        return;
    }
    if (const int found = rowOf(level); found >= 0) {
        setCurrentIndex(found);
        return;
    }
    // For a ratio without a row the selection moves only if the current row is disabled, and then
    // to the first active one.
    const bool currentDisabled =
        current >= 0 && current < rowCount() && !elements[static_cast<std::size_t>(current)].isActive;
    if (!currentDisabled)
        return;
    for (int i = 0; i < rowCount(); ++i) {
        if (elements[static_cast<std::size_t>(i)].isActive) {
            setCurrentIndex(i);
            return;
        }
    }
}

} // namespace ui::image
