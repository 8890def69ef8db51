#pragma once

#include "decoration/CenterDecorationController.h"
#include "decoration/MultilensRectangelsModel.h"
#include "customTypes/PreviewZoneTargets.h"

#include <QHoverEvent>
#include <QVector>
#include <optional>

namespace ui::filter::decoration {

// The multilens: the image split into the cells of one of five layouts, each
// showing a sub-image whose place in its cell (a point section of the
// filter), scale ("scaleFactor<cell>_<layout>") and angle
// ("angle<cell>_<layout>") the frame of the cell under the pointer edits.
// Every edit works on the active cell; with none active it does nothing.
// The preview zone reports the pointer to it while the multilens is active.
class MultilensController : public CenterDecorationController, public velControls::IPreviewMultilens {
    Q_OBJECT
    Q_INTERFACES(ui::velControls::IPreviewMultilens)
    Q_PROPERTY(int selectedLayout READ selectedLayout WRITE setSelectedLayout NOTIFY layoutChanged)
    Q_PROPERTY(bool active READ isMultilensSelected NOTIFY activeChanged)

public:
    MultilensController(DynamicFilterListController* filterListController,
                        ui::image::NavigatorUIController* navigatorController,
                        ui::history::HistoryCommandController* historyCommandController, QObject* parent = nullptr);
    MultilensController(DynamicFilterListController* filterListController,
                        ui::image::NavigatorUIController* navigatorController,
                        ui::history::HistoryCommandController* historyCommandController, QObject* parent,
                        const std::vector<LensRectangle>& rectangles);

    // The controller under name, its cells as "MultilensRectangelsModel".
    void registerQMLProperties(QQmlEngine* engine, const QString& name);

    // pos: the centre handle's move in fractions of the zoomed image.
    Q_INVOKABLE void moveCenter(QPointF pos);
    // pos: the corner handle from the frame's centre, preview pixels.
    Q_INVOKABLE void moveHandler(QPointF pos, float imgDiagonal);
    Q_INVOKABLE void pressHandler();
    Q_INVOKABLE void resetSize();
    Q_INVOKABLE void resetCenter();
    // The pointer, normalised: the cell of the selected layout under it becomes active.
    Q_INVOKABLE void showDecoration(QPointF position) override;
    Q_INVOKABLE void reset();
    Q_INVOKABLE void updateDecorationPositionAndSize(int index);
    Q_INVOKABLE void updateDecorationsPositionAndSize();
    using CenterDecorationController::showDecoration;

    int selectedLayout() const { return layout; }
    void setSelectedLayout(int value);
    bool isMultilensSelected() const override;
    MultilensRectangelsModel& rectanglesModel() { return rectangles; }

    // The active frame's drawing rotation, degrees clockwise on the screen
    // (360 - the engine's angle), and its size as a fraction of the zoomed
    // image's sides (0.1 at the smallest scale, 0.4 at the largest); nothing
    // without an active cell.
    std::optional<float> currentRotation() const;
    std::optional<float> relativeSize() const;
    // The four corners' offsets, in fractions of the image's sides.
    QVector<QPointF> handleOffsets() const;
    // Scale from the frame's size as a fraction of the image's sides.
    void setScaleFromRatio(double ratio);
    // x: the drawing rotation in degrees.
    void setRotation(double x);
    void resetRotation();
    void showScaleTooltip();
    void showRotationTooltip(std::optional<float> angle = {});

Q_SIGNALS:
    void layoutChanged();
    void activeChanged();
    void repostHoverEvent(QHoverEvent* event);

private:
    QString scaleKey(const LensRectangle& lens) const;
    QString angleKey(const LensRectangle& lens) const;
    // The rectangle with its normalised centre (clamped into its cell) and
    // the centre's preview position.
    void storeCenter(LensRectangle lens, QPointF center);
    QPointF toPreview(QPointF normalized) const;

    MultilensRectangelsModel rectangles;
    int layout = 0;
};

} // namespace ui::filter::decoration
