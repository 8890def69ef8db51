#pragma once

#include "controlPoint/LocalAdjustment.h"
#include "controlPoint/LocalAdjustmentSelection.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QSet>
#include <QVariant>
#include <deque>

namespace ui::image {
class NavigatorUIController;
} // namespace ui::image

namespace ui::controlPoint {

class ILocalAdjustmentsController;

// The editing rules of polygons: drawn dot by dot and closed on the first
// dot, then dots selected, moved, inserted and removed. Every edit goes
// through the owner; positions arrive in preview pixels and are stored
// unclamped, so dots may lie outside the image.
class PolygonGeometryController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool incompletePolygonPresent READ isIncompletePolygonPresent NOTIFY incompletePolygonPresentChanged
                   FINAL)
    Q_PROPERTY(QVariant selectedHandleLAId READ getSelectedHandleLAId NOTIFY selectedHandleLAIdChanged FINAL)
    Q_PROPERTY(QSet<int> selectedHandleIds READ getSelectedHandleIds NOTIFY selectedHandleIdsChanged FINAL)
    Q_PROPERTY(bool isLastHandleRemoveValid READ getIsLastHandleRemoveValid WRITE setIsLastHandleRemoveValid NOTIFY
                   isLastHandleRemoveValidChanged FINAL)

public:
    PolygonGeometryController(ILocalAdjustmentsController* owner, image::NavigatorUIController* navigator,
                              QObject* parent = nullptr);

    Q_INVOKABLE void moveCenterPoint(ui::controlPoint::LocalAdjustmentID id, QPointF center, bool withInking = false);
    Q_INVOKABLE void moveSelectedHandles(ui::controlPoint::LocalAdjustmentID movedLaId, int movedHandleId,
                                         QPointF point);
    Q_INVOKABLE void removeHandles(ui::controlPoint::LocalAdjustmentID id, const QList<int>& handleIds);
    // False when no handle of a polygon is selected.
    Q_INVOKABLE bool removeSelectedHandles();
    Q_INVOKABLE void resetSelectedHandle();
    Q_INVOKABLE void simpleHandleSelect(ui::controlPoint::LocalAdjustmentID laId, int handleId);
    Q_INVOKABLE void addToggleHandleSelect(ui::controlPoint::LocalAdjustmentID laId, int handleId);
    Q_INVOKABLE void addRangeHandleSelect(ui::controlPoint::LocalAdjustmentID laId, int handleId);

    // A further dot while drawing; the creation step keeps covering it.
    void addPoint(int id, QPointF point);
    // Before the dot at index; one history step.
    void insertPoint(int id, QPointF point, int index);
    // Closes the polygon and stores its creation step.
    void setPolygonComplete(int id);
    // Normalized dots; goes into the pending step.
    void resetPolygon(int id, const QPolygonF& points);
    // Backspace while drawing; false when no polygon is open.
    bool removeLastAddedDot();
    void removeHandles(int id, const QSet<int>& handleIds);
    // Asks whether to delete the polygons still open.
    void removeIncompletePolygons(bool continueOnCancel);
    void markIncompletePolygonPresent();
    void updateIncompletePolygonPresent();

    PolygonGeometry* getGeometry(int id) const;
    QPolygonF getPolygon(int id) const;
    bool isIncompletePolygonPresent() const { return incompletePolygonPresent; }
    QVariant getSelectedHandleLAId() const { return selectedHandleLAId; }
    QSet<int> getSelectedHandleIds() const { return selection.selected(); }
    bool getIsLastHandleRemoveValid() const { return isLastHandleRemoveValid; }
    void setIsLastHandleRemoveValid(bool value);
    // A refusal shows its notice only when the flag falls.
    void setIsLastHandleRemoveValid(bool value, const char* notice, const QString& settingsKey);

Q_SIGNALS:
    void selectedHandleLAIdChanged();
    void isLastHandleRemoveValidChanged();
    void selectedHandleIdsChanged();
    void incompletePolygonPresentChanged();

private:
    using PolygonEdit = std::function<bool(PolygonGeometry&, LocalAdjustment&)>;
    std::function<bool(LocalAdjustment&)> polygonEdit(PolygonEdit edit) const;
    void setPolygon(int id, const QPolygonF& points, int commandId);
    void setSelectedHandleLAId(const QVariant& id);
    void selectionChanged();
    std::deque<int> getIncompletePolygons() const;
    void removeIncompletePolygonsImpl(bool continueOnCancel, const std::deque<int>& ids);
    void removeCPViaPopup(int id);

    ILocalAdjustmentsController* owner;
    image::NavigatorUIController* navigator;
    QVariant selectedHandleLAId;
    bool isLastHandleRemoveValid = true;
    LocalAdjustmentSelection selection;
    bool incompletePolygonPresent = false;
};

} // namespace ui::controlPoint
