#pragma once

#include "common/AbstractListModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <cstdint>
#include <vector>

namespace ui::image {

// One entry of the toolbar's zoom box.
class ZoomModelItem {
    Q_GADGET

public:
    enum class ZoomLevel : std::int32_t {
        FIT = 0,
        FIT_V_HALF = 1,
        FIT_H_HALF = 2,
        FILL = 3,
        FILL_V_HALF = 4,
        FILL_H_HALF = 5,
        CUSTOM = 6,
        RATIO_10 = 7,
        RATIO_25 = 8,
        RATIO_33 = 9,
        RATIO_50 = 10,
        RATIO_75 = 11,
        ORIGINAL = 12,
        RATIO_100 = 12,
        RATIO_150 = 13,
        RATIO_200 = 14,
        RATIO_300 = 15,
        RATIO_400 = 16,
        RATIO_800 = 17,
        RATIO_1600 = 18,
    };
    Q_ENUM(ZoomLevel)

    ZoomLevel zoomLevel = ZoomLevel::FIT;
    // The percentage without the percent sign.
    QString scaleFactor;
    QUrl zoomIcon;
    // The section of the drop-down the row belongs to.
    QString scaleValue;
    bool isActive = true;

    bool operator==(const ZoomModelItem& other) const = default;
};

// The fixed zoom ratios of the toolbar's zoom box, and the row it shows.
class ZoomModel : public ui::common::AbstractListModel<std::vector<ZoomModelItem>> {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

public:
    using ZoomLevel = ZoomModelItem::ZoomLevel;

    ZoomModel();

    // The roles of the row by name; empty, with a critical line, for a row that does not exist.
    Q_INVOKABLE QVariantMap getItem(int rowNumber) const;

    int currentIndex() const { return current; }
    void setCurrentIndex(int index);

    // Whether the first row of the level may be chosen; a level without a row may.
    bool isLevelActive(ZoomLevel level) const;
    // Shows the level's row; the levels without a row (fit, fill, custom)
    // show none.
    void selectZoomLevel(ZoomLevel level);

Q_SIGNALS:
    void currentIndexChanged();

private:
    int rowOf(ZoomLevel level) const;

    int current = 0;
};

} // namespace ui::image
