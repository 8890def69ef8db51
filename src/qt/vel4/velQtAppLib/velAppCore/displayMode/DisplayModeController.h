#pragma once

#include "displayMode/DisplayModeModel.h"

#include <QObject>
#include <QSortFilterProxyModel>

namespace ui::common {

// A toolbar icon of the modes by file name.
QString toolbarIcon(const char* fileName);

// The display mode of an application's preview: a base mode chosen in the
// mode selector, or an overlay toggled over it. Switching an overlay off
// (restore) returns to the base mode chosen last.
class DisplayModeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(ui::customQmlTypes::DisplayModeModel* model READ model NOTIFY displayModeModelChanged)
    Q_PROPERTY(QSortFilterProxyModel* sortedModel READ sortedModel CONSTANT)
    Q_PROPERTY(int currentMode READ currentMode NOTIFY currentModeChanged)

public:
    using ModelData = customQmlTypes::DisplayModeModel::ModelData;

    explicit DisplayModeController(const QList<ModelData>& modes);

    // The model in use, for the views and for the current mode.
    virtual customQmlTypes::DisplayModeModel* activeModel();
    virtual customQmlTypes::DisplayModeModel* model();

    QSortFilterProxyModel* sortedModel() { return &m_sortedModel; }
    int currentMode();
    int restoreMode() const { return m_restoreMode; }

    Q_INVOKABLE void setMode(int mode);
    Q_INVOKABLE void restore();
    // Leaves an overlay for mode 0; a base mode stays.
    Q_INVOKABLE void reset();
    void setDefaultMode();

Q_SIGNALS:
    void currentModeChanged();
    void displayModeModelChanged();

protected:
    // Whether the model in use offers the mode as an overlay.
    bool isOverlayMode(int mode) const;

    customQmlTypes::DisplayModeModel m_model;
    QSortFilterProxyModel m_sortedModel;
    int m_restoreMode = 0;
};

} // namespace ui::common
