#pragma once

#include "common/AbstractListModel.h"

#include <QList>
#include <QRectF>
#include <cstddef>
#include <vector>

namespace ui::quell {

// One measurement rectangle.
struct NoiseRectInfo {
    // Normalized image coordinates; may be un-normalized while a corner is
    // dragged across the opposite one.
    QRectF rect;
    // The same in preview coordinates, always recomputed from rect.
    QRectF uiRect;
    bool selected = false;

    bool operator==(const NoiseRectInfo& other) const;
};

// The measurement rectangles of one image, as the views draw them. Row
// indexes that the views pass are checked: an index left stale by a shorter
// list is logged and ignored.
class NoiseMeasureModel : public ui::common::AbstractListModel<std::vector<NoiseRectInfo>> {
    Q_OBJECT

public:
    enum Roles { RectXRole = Qt::UserRole + 1, RectYRole, RectWidthRole, RectHeightRole, SelectedRole };

    explicit NoiseMeasureModel(QObject* parent = nullptr);

    bool hasRow(std::size_t index) const { return index < elements.size(); }
    void appendRect(const NoiseRectInfo& info);
    bool hasSelectedRects() const;
    void removeSelectedRects();
    void deselectAll();
    void selectRect(std::size_t index, bool select);
    // Selects the rectangles whose preview rectangle overlaps rect.
    void selectElementsByRect(const QRectF& rect, bool deselectOthers);
    void setRect(std::size_t index, const NoiseRectInfo& info);
    void assign(const std::vector<NoiseRectInfo>& infos);
    // The element of an existing row.
    const NoiseRectInfo& at(std::size_t index) const { return elements[index]; }

private:
    bool checked(std::size_t index, const char* operation) const;
};

} // namespace ui::quell
