#pragma once

#include "common/AbstractListModel.h"
#include "controlPoint/LocalAdjustment.h"
#include "controlPoint/LocalAdjustmentSliderParametersModel.h"
#include "interfaces/LocalAdjustmentType.h"

#include <QMap>
#include <QRectF>
#include <QString>
#include <bitset>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui::controlPoint {

bool operator==(const LocalAdjustment& a, const LocalAdjustment& b);

// The local adjustments of one controller, one row each in insertion order,
// and everything about which of them an operation concerns: the ordered
// selection (its first id is the main one), the groups (main id first), the
// names group mains had before grouping, the anchor of range selection and
// the sliders of the main selected one. Every change is a row-level signal,
// never a reset, so the views keep their delegates.
class LocalAdjustmentsModel : public common::AbstractListModel<std::vector<LocalAdjustment>> {
    Q_OBJECT
    Q_PROPERTY(const QAbstractListModel* slidersModel READ getSlidersModel CONSTANT)
    Q_PROPERTY(ui::controlPoint::Type activeGeometryType READ getActiveGeometryType NOTIFY activeGeometryTypeChanged)

public:
    using Groups = std::unordered_map<int, std::deque<int>>;
    using SavedNames = std::unordered_map<int, std::string>;

    explicit LocalAdjustmentsModel(QObject* parent = nullptr);

    Q_INVOKABLE void setRemoveByCondition(bool value) { removeByCondition = value; }

    void appendLocalAdjustment(const LocalAdjustment& adjustment);
    void setLocalAdjustments(std::vector<LocalAdjustment> rows, std::deque<int> selection, Groups groups,
                             SavedNames savedNames);
    void clear();
    void removeControlPoints(const std::deque<int>& ids);
    using AbstractListModel::updateElem;
    void setHoverState(int id, bool hovered);
    void selectLocalAdjustment(int id, bool select);
    void selectLocalAdjustments(const std::vector<int>& ids, bool select, bool exclusive);
    void selectByRect(const QRectF& rect, bool clearFirst);
    void selectAll(bool select);
    std::deque<int> getControlPointsByRect(const QRectF& rect) const;
    void groupSelectedLocalAdjustments(const QString& groupName);
    void ungroupSelectedLocalAdjustments();
    bool toggleSelectedControlPointsInking();
    void refreshSliderParametersModel(bool allowPartialMatch);
    void updateActiveGeometryType();
    virtual void addGeometryRole();

    int indexOf(int id) const;
    int rangeAnchorId() const { return anchorId; }
    std::vector<QString> getNames(const std::vector<int>& ids) const;
    std::vector<QString> getRegularNames(const std::vector<int>& ids) const;
    std::map<QString, std::vector<QString>> getGroupNames(const std::vector<int>& ids) const;
    QMap<int, QString> getNamesForMigration() const;

    const std::vector<LocalAdjustment>& rows() const { return elements; }
    const std::deque<int>& getSelection() const { return selection; }
    std::vector<int> selectionVector() const { return {selection.begin(), selection.end()}; }
    const Groups& getGroups() const { return groups; }
    const SavedNames& getSavedNames() const { return savedNames; }
    Type getActiveGeometryType() const { return activeGeometryType; }
    const LocalAdjustmentSliderParametersModel* getSlidersModel() const { return &slidersModel; }

Q_SIGNALS:
    void selectionChanged(std::size_t count);
    void activeGeometryTypeChanged();

protected:
    void processSelections(const std::deque<int>& ids, bool select);

private:
    // The group list that holds the id, first in iteration order.
    const std::deque<int>* groupContaining(int id) const;
    // Announces the roles of the adjustment's row; no roles announce them all.
    void touchRow(int id, const QList<int>& changedRoles = {});

    std::deque<int> selection;
    Groups groups;
    SavedNames savedNames;
    int anchorId = -1;
    std::bitset<MaxValue + 1> selectedKinds;
    Type activeGeometryType = None;
    bool removeByCondition = false;
    LocalAdjustmentSliderParametersModel slidersModel;
};

} // namespace ui::controlPoint
