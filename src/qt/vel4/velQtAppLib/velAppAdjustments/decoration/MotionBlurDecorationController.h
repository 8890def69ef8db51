#pragma once

#include "customTypes/PreviewZoneTargets.h"
#include "decoration/EllipseDecorationController.h"
#include "decoration/MotionArrowsModel.h"

namespace ui::filter::decoration {

// The motion blur that runs in several directions: the main blur point (the
// base's centre and ellipse) and up to seven more, each an arrow from its
// centre whose end sets its direction ("angle%1", degrees counter-clockwise
// on the screen) and strength ("length%1"). The main point is number 0, an
// arrow of index i is number i + 1.
// The preview zone places blur points through it.
class MotionBlurDecorationController : public EllipseDecorationController, public velControls::IPreviewMotionBlur {
    Q_OBJECT
    Q_INTERFACES(ui::velControls::IPreviewMotionBlur)
    Q_PROPERTY(bool decorationVisible READ decorationVisible WRITE setDecorationVisible NOTIFY decorationVisibleChanged)
    Q_PROPERTY(bool isSelectEnabled READ isSelectEnabled WRITE setSelectEnabled NOTIFY isSelectEnabledChanged)

public:
    static constexpr int kMainArrowIndex = -1;

    MotionBlurDecorationController(DynamicFilterListController* filterListController,
                                   ui::image::NavigatorUIController* navigatorController,
                                   ui::history::HistoryCommandController* historyCommandController,
                                   QObject* parent = nullptr);

    // The controller under name, its arrows as "MotionArrowsModel".
    void registerQMLProperties(QQmlEngine* engine, const QString& name);

    // pos: the pointer from the arrow's start, in half diagonals.
    Q_INVOKABLE void moveArrowEndHandle(int index, QPointF pos);
    // pos: the handle's move in fractions of the zoomed image.
    Q_INVOKABLE void moveArrowCenter(int index, QPointF pos);
    Q_INVOKABLE void selectArrow(int index);
    Q_INVOKABLE void removeSelectedArrow();
    Q_INVOKABLE void reset();
    Q_INVOKABLE void updateMotionArrows();
    Q_INVOKABLE void pressArrowEndHandle(int index);
    Q_INVOKABLE void resetArrowCenter(int index);
    Q_INVOKABLE void resetArrowHandle(int index);

    // A click on the preview image (preview pixels) while adding.
    void addBlurPoint(QPointF pos) override;

    bool decorationVisible() const { return mainSelected; }
    void setDecorationVisible(bool value);
    bool isSelectEnabled() const override { return selectEnabled; }
    void setSelectEnabled(bool value) override;

    MotionArrowsModel& arrowsModel() { return arrows; }
    // The engine's direction and strength of an arrow (the main one at -1).
    float arrowAngle(int index) const;
    float arrowLength(int index) const;

Q_SIGNALS:
    void decorationVisibleChanged();
    void isSelectEnabledChanged();
    void lastPointSelected();

private:
    // The indexes QML may pass: the main arrow's where allowed, and the rows.
    bool validArrow(int index, bool mainAllowed) const;
    void writeAngle(int index, float angle);
    void writeLength(int index, float length);
    void showAngleStrengthTooltip(int index);
    QPointF toPreview(QPointF normalized) const;
    void showMaximumCountWarning();

    MotionArrowsModel arrows;
    bool mainSelected = true;
    bool selectEnabled = false;
};

} // namespace ui::filter::decoration
