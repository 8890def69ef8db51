#pragma once

#include "history/HistoryCommandController.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QQmlEngine;

namespace ui::dynamicFilter {
class FilterModel;
}
namespace ui::filter {
class DynamicFilterListController;
}
namespace ui::image {
class NavigatorUIController;
}

namespace ui::filter::decoration {

// The base of the on-image decorations: the centre is a point parameter of
// the active filter (normalised image coordinates), shown in preview pixels
// through the navigator; each gesture is one parameter edit of the stack.
class CenterDecorationController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QPointF centerShift READ getCenterShift NOTIFY centerShiftChanged)
    Q_PROPERTY(bool showDecoration READ showDecoration NOTIFY showDecorationChanged)

public:
    using CommandID = ui::history::HistoryCommandController::CommandID;

    CenterDecorationController(DynamicFilterListController* filterListController,
                               ui::image::NavigatorUIController* navigatorController,
                               ui::history::HistoryCommandController* historyCommandController, QObject* parent,
                               const QString& filterName, double centerMin, double centerMax);
    ~CenterDecorationController() override;

    void registerQMLProperties(QQmlEngine* engine, const QString& name);

    // Moves the centre by a normalised delta, clamped to the centre range.
    Q_INVOKABLE void moveCenter(QPointF pos);
    Q_INVOKABLE void resetCenter();
    Q_INVOKABLE QPointF getCenterShift() const;
    // The photograph in the pixels getCenterShift places points in: what a
    // decoration's lines are drawn within.
    QRectF imageArea() const;
    Q_INVOKABLE void setCenterIndex(int index);
    // One gesture opens one edit; a second one while it is open is refused,
    // and so is an id without a history label.
    Q_INVOKABLE void createParameterHistoryCommand(ui::history::HistoryCommandController::CommandID cmdId,
                                                   const QString& cmdName = QString());
    Q_INVOKABLE void storeHistoryCommand();
    Q_INVOKABLE void dropHistoryCommand();

    bool showDecoration() const { return decorationShown; }
    bool commandPending() const { return pending; }
    int centerIndex() const { return pointIndex; }
    QPointF centerPoint() const;
    dynamicFilter::FilterModel* activeFilterModel() const;
    void sendPreviewTooltip(const QString& text);

Q_SIGNALS:
    void centerShiftChanged();
    void showDecorationChanged();

protected:
    DynamicFilterListController* filterList() const { return filterListController; }
    ui::history::HistoryCommandController* history() const { return historyCommandController; }
    ui::image::NavigatorUIController* navigator() const;
    // The active filter's named slider: its value, a write, a reset to the
    // filter's default.
    float sliderValue(const QString& name) const;
    bool setSliderValue(const QString& name, float value);
    bool resetSliderValue(const QString& name);
    // The value the open edit shows in the history list.
    void setHistoryCommandValue(const QVariant& value);

private:
    DynamicFilterListController* filterListController;
    QPointer<ui::image::NavigatorUIController> navigatorController;
    ui::history::HistoryCommandController* historyCommandController;
    int pointIndex = 0;
    bool pending = false;
    double centerMin;
    double centerMax;
    QString filterName;
    bool decorationShown = false;
};

} // namespace ui::filter::decoration
