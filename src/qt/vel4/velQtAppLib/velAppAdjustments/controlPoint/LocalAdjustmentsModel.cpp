/*
 * Holds the local adjustments as list rows, together with the selection, the groups and the names
 * that grouping replaced. The selection is ordered and its front is the main adjustment, whose
 * values the slider panel shows and which leads a new group. A group is stored under its main's id
 * and its member list starts with that main, so the row kinds, the group map and the selection
 * have to change together. Selection changes pass through processSelections, while
 * updateActiveGeometryType collects the geometry kinds that refreshSliderParametersModel needs to
 * choose the sliders.
 */
#include "controlPoint/LocalAdjustmentsModel.h"

#include <QDebug>
#include <QMetaEnum>
#include <algorithm>

namespace ui::controlPoint {

// Transient state such as hover, selection and the colour picker counts too, so two copies of one
// adjustment differ as soon as one of them is hovered.
bool operator==(const LocalAdjustment& a, const LocalAdjustment& b)
{
    return a.id == b.id && a.name == b.name && a.kind == b.kind && a.active == b.active && a.visible == b.visible &&
           a.geometry == b.geometry && a.inking == b.inking && a.selected == b.selected && a.hovered == b.hovered &&
           a.inverted == b.inverted && a.color == b.color && a.filterId == b.filterId &&
           a.colorPickerSelected == b.colorPickerSelected && a.sliders == b.sliders;
}

namespace {

template <typename T>
QVariant geometryAs(const LocalAdjustment& adjustment)
{
    // A copy: QML reads the properties of gadget values only, and a copy
    // cannot outlive the row it came from.
    const T* geometry = adjustment.geometry.as<T>();
    // An adjustment that holds another geometry type gives an empty QVariant, which QML sees as
    // undefined.
    return geometry ? QVariant::fromValue(*geometry) : QVariant();
}

bool contains(const std::deque<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

LocalAdjustmentsModel::LocalAdjustmentsModel(QObject* parent) : AbstractListModel(parent)
{
    // Most roles read only their own row. cp_selected_as_main and cp_parent_hovered depend on the
    // selection and on another row, so a change there has to be announced with touchRow for the
    // rows concerned.
    roles = {
        {"cp_name", [](const LocalAdjustment& la) { return QVariant(la.name); }},
        {"cp_id", [](const LocalAdjustment& la) { return QVariant(la.id); }},
        {"cp_active", [](const LocalAdjustment& la) { return QVariant(la.active); }},
        {"cp_visible", [](const LocalAdjustment& la) { return QVariant(la.visible); }},
        {"cp_inking", [](const LocalAdjustment& la) { return QVariant(la.inking); }},
        {"cp_inverted", [](const LocalAdjustment& la) { return QVariant(la.inverted); }},
        {"cp_selected", [](const LocalAdjustment& la) { return QVariant(la.selected); }},
        {"cp_color", [](const LocalAdjustment& la) { return QVariant(la.color); }},
        {"cp_hovered", [](const LocalAdjustment& la) { return QVariant(la.hovered); }},
        {"cp_type", [](const LocalAdjustment& la) { return QVariant::fromValue(la.kind); }},
        {"cp_selected_as_main",
         [this](const LocalAdjustment& la) { return QVariant(!selection.empty() && selection.front() == la.id); }},
        {"cp_parent_hovered",
         [this](const LocalAdjustment& la) {
             if (la.kind != LocalAdjustment::GROUP)
                 return QVariant(false);
             // The main is the front of the member list, so a member finds its main's row through
             // the group and reports that row's hover state.
             const std::deque<int>* group = groupContaining(la.id);
             const int row = group ? indexOf(group->front()) : -1;
             return QVariant(row >= 0 && elements[row].hovered);
         }},
        {"cp_kind",
         [](const LocalAdjustment& la) {
             return la.geometry ? QVariant::fromValue(la.geometry->displayType()) : QVariant::fromValue(None);
         }},
        {"cp_color_picker_selected", [](const LocalAdjustment& la) { return QVariant(la.colorPickerSelected); }},
    };
}

// Kept out of the constructor, so the role exists only in models for which this was called.
void LocalAdjustmentsModel::addGeometryRole()
{
    roles.push_back({"cp_geometry", [](const LocalAdjustment& la) -> QVariant {
                         // The type decides which geometry class is handed out; both line types
                         // share LineGeometry. A row without geometry counts as None and gives an
                         // empty value.
                         switch (la.geometry ? la.geometry->type() : None) {
                         case PositivePoint:
                             return geometryAs<PointGeometry>(la);
                         case PositiveLine:
                         case AxialLine:
                             return geometryAs<LineGeometry>(la);
                         case EllipticalPoint:
                             return geometryAs<EllipsePointGeometry>(la);
                         case PositivePolygon:
                             return geometryAs<PolygonGeometry>(la);
                         case LuminosityMask:
                             return geometryAs<LuminosityMaskGeometry>(la);
                         default:
                             return {};
                         }
                     }});
}

// A linear search that gives -1 for an unknown id. The row is good only until rows are inserted or
// removed, so callers keep ids and look the row up again.
int LocalAdjustmentsModel::indexOf(int id) const
{
    const auto found =
        std::find_if(elements.begin(), elements.end(), [id](const LocalAdjustment& la) { return la.id == id; });
    return found == elements.end() ? -1 : static_cast<int>(found - elements.begin());
}

// The main is in its own member list, so its id finds the group as well. The pointer leads into
// groups and must not be used after that group is erased or replaced.
const std::deque<int>* LocalAdjustmentsModel::groupContaining(int id) const
{
    for (const auto& [main, members] : groups) {
        if (contains(members, id))
            return &members;
    }
    return nullptr;
}

// Announces a change without altering the row, for roles whose value comes from elsewhere. An
// empty role list tells the views that any role may have changed.
void LocalAdjustmentsModel::touchRow(int id, const QList<int>& changedRoles)
{
    const int row = indexOf(id);
    if (row >= 0) {
        const QModelIndex changed = index(row, 0);
        Q_EMIT dataChanged(changed, changed, changedRoles);
    }
}

void LocalAdjustmentsModel::appendLocalAdjustment(const LocalAdjustment& adjustment)
{
    const bool selected = adjustment.selected;
    // The selection is filled before the row is inserted, because views read cp_selected_as_main
    // as soon as the row appears. The signal waits until the row exists, so its receivers can look
    // the id up.
    if (selected && !contains(selection, adjustment.id))
        selection.push_back(adjustment.id);
    insertElem(rowCount(), adjustment);
    if (selected) {
        Q_EMIT selectionChanged(selection.size());
        anchorId = adjustment.id;
    }
}

void LocalAdjustmentsModel::setLocalAdjustments(std::vector<LocalAdjustment> rows, std::deque<int> newSelection,
                                                Groups newGroups, SavedNames newSavedNames)
{
    // Selection and groups are replaced before the rows, since the roles read them while the views
    // take in the new rows.
    selection = std::move(newSelection);
    groups = std::move(newGroups);
    savedNames = std::move(newSavedNames);
    for (LocalAdjustment& row : rows) {
        // The flag in the incoming row is overwritten: the selection list is what counts, and the
        // two must agree. The kind is likewise derived from the groups, but a row in no group
        // keeps the kind it came with.
        row.selected = contains(selection, row.id);
        for (const auto& [main, members] : groups) {
            if (contains(members, row.id))
                row.kind = members.front() == row.id ? LocalAdjustment::GROUP_MAIN : LocalAdjustment::GROUP;
        }
    }
    // The preview makes each row's widget for the row's kind once, when the
    // row comes: a row that now holds an adjustment of another kind (a state
    // set back after a deletion shifted the rows) goes, with those after it,
    // and comes back with a widget of its kind.
    const auto kindOf = [](const LocalAdjustment& la) { return la.geometry ? la.geometry->displayType() : None; };
    // Counts the leading rows whose kind is unchanged. With old kinds point, line, point and new
    // kinds point, point it stops at 1, so rows 1 and 2 are removed and only row 0 keeps its
    // widget. If the new list is just a shorter run of the same kinds, nothing is removed here and
    // assign does the rest.
    std::size_t sameKind = 0;
    while (sameKind < elements.size() && sameKind < rows.size() && kindOf(elements[sameKind]) == kindOf(rows[sameKind]))
        ++sameKind;
    if (sameKind < rows.size())
        removeElems(static_cast<int>(sameKind), rowCount());
    assign(rows);
    Q_EMIT selectionChanged(selection.size());
}

void LocalAdjustmentsModel::clear()
{
    // Remembered up front because the signal is sent at the end, when the selection is already
    // empty; clearing a model without a selection stays silent.
    const bool hadSelection = !selection.empty();
    removeElems(0, rowCount());
    selection.clear();
    groups.clear();
    savedNames.clear();
    if (hadSelection)
        Q_EMIT selectionChanged(0);
}

// The ids must not be the model's own selection list, because entries are erased from that list
// during the loop.
void LocalAdjustmentsModel::removeControlPoints(const std::deque<int>& ids)
{
    if (ids.empty())
        return;
    const std::size_t selectedBefore = selection.size();
    for (const int id : ids) {
        // Groups are keyed by their main's id, so this drops a group only when its main is
        // removed. It comes before the row lookup and so also works for an id whose row is gone.
        groups.erase(id);
        const int row = indexOf(id);
        if (row < 0) {
            qWarning() << "Invalid CP Id:" << id << " was requested to be removed";
            continue;
        }
        if (elements[row].selected)
            selection.erase(std::remove(selection.begin(), selection.end(), id), selection.end());
        removeElems(row, row + 1);
    }
    // One signal for the whole batch, and only if a selected row was among those removed.
    if (selection.size() < selectedBefore)
        Q_EMIT selectionChanged(selection.size());
}

void LocalAdjustmentsModel::setHoverState(int id, bool hovered)
{
    const int row = indexOf(id);
    if (row < 0)
        return;
    // Only the hover roles: a widget that reports its hover while it binds to
    // the row's other roles (the shown handle of a polygon that has just
    // closed) would otherwise have those bindings run again inside their own
    // update.
    elements[row].hovered = hovered;
    touchRow(id, {roleOf("cp_hovered")});
    // The members show their main's hover through cp_parent_hovered, yet their own rows did not
    // change, so each has to be announced.
    if (elements[row].kind == LocalAdjustment::GROUP_MAIN) {
        const auto group = groups.find(id);
        if (group != groups.end()) {
            for (const int member : group->second)
                touchRow(member, {roleOf("cp_parent_hovered")});
        }
    }
}

void LocalAdjustmentsModel::selectLocalAdjustment(int id, bool select)
{
    const int row = indexOf(id);
    if (row < 0) {
        qWarning() << "can not find control point " << id;
        return;
    }
    // A group is selected as a unit: whichever member is asked for, the whole member list is
    // concerned, with the main first.
    std::deque<int> concerned;
    switch (elements[row].kind) {
    case LocalAdjustment::REGULAR:
        concerned = {id};
        break;
    case LocalAdjustment::GROUP:
        if (const std::deque<int>* group = groupContaining(id))
            concerned = *group;
        break;
    case LocalAdjustment::GROUP_MAIN:
        if (const auto group = groups.find(id); group != groups.end())
            concerned = group->second;
        break;
    }
    const bool anySelected =
        std::any_of(concerned.begin(), concerned.end(), [this](int member) { return contains(selection, member); });
    // Refused when selecting while any of the concerned ids is selected, or unselecting while none
    // is. In a group 4, 6 with 4 already selected, asking to select 6 only logs a warning.
    if (select == anySelected) {
        const char* verb = select ? "select" : "unselect";
        qWarning().noquote() << QStringLiteral("Warning! trying to %1 control point, that %1ed").arg(verb);
        return;
    }
    processSelections(concerned, select);
}

// The one place where ids enter or leave the selection for a user's choice. It keeps the list and
// the selected flag of the rows in step and sends a single signal for the batch. The ids must not
// refer to the selection itself, which is erased from while they are read.
void LocalAdjustmentsModel::processSelections(const std::deque<int>& ids, bool select)
{
    bool mainChanged = false;
    if (select) {
        for (const int id : ids) {
            // New ids go to the back, so the main at the front stays the same; an id already
            // present is not added twice.
            if (!contains(selection, id))
                selection.push_back(id);
        }
    } else {
        // Removing the front makes the next id the main. Taking 4 out of 4, 6, 9 promotes 6, whose
        // own row does not change, so it is announced further down to refresh cp_selected_as_main.
        const int main = selection.empty() ? -1 : selection.front();
        for (const int id : ids)
            selection.erase(std::remove(selection.begin(), selection.end(), id), selection.end());
        mainChanged = !selection.empty() && selection.front() != main;
    }
    for (const int id : ids) {
        const int row = indexOf(id);
        if (row >= 0)
            updateElem(row, [select](LocalAdjustment& la) { la.selected = select; });
    }
    if (mainChanged)
        touchRow(selection.front());
    Q_EMIT selectionChanged(selection.size());
}

void LocalAdjustmentsModel::selectLocalAdjustments(const std::vector<int>& ids, bool select, bool exclusive)
{
    // Only ids outside the request are dropped, instead of clearing everything, so those that
    // remain keep their place. With 2, 5 selected and 5, 8 requested, 2 goes, 5 becomes the main
    // and 8 is added behind it.
    if (exclusive) {
        std::deque<int> others;
        for (const int id : selection) {
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                others.push_back(id);
        }
        if (!others.empty())
            processSelections(others, false);
    }
    for (const int id : ids)
        selectLocalAdjustment(id, select);
    // A single id becomes the anchor; a request for several leaves the earlier anchor alone.
    if (ids.size() == 1)
        anchorId = ids.front();
}

std::deque<int> LocalAdjustmentsModel::getControlPointsByRect(const QRectF& rect) const
{
    std::deque<int> hits;
    for (const LocalAdjustment& la : elements) {
        // Group members are not tested themselves, their main stands for the group. If main 4 of
        // group 4, 6 meets the rectangle, both ids are returned even when 6 lies outside; if only
        // 6 meets it, neither is.
        if (la.kind == LocalAdjustment::GROUP)
            continue;
        if (la.kind != LocalAdjustment::REGULAR && la.kind != LocalAdjustment::GROUP_MAIN) {
            qDebug() << "Unknown CP type " << la.kind << " provided";
            continue;
        }
        if (!la.geometry || !la.geometry->intersects(rect))
            continue;
        if (la.kind == LocalAdjustment::REGULAR) {
            hits.push_back(la.id);
        } else if (const auto group = groups.find(la.id); group != groups.end()) {
            hits.insert(hits.end(), group->second.begin(), group->second.end());
        }
    }
    return hits;
}

void LocalAdjustmentsModel::selectByRect(const QRectF& rect, bool clearFirst)
{
    if (clearFirst)
        selectAll(false);
    // Uses processSelections directly because the hits already contain whole groups and may
    // include selected ids, which it skips without a warning.
    processSelections(getControlPointsByRect(rect), true);
}

void LocalAdjustmentsModel::selectAll(bool select)
{
    if (!select) {
        // The copy is needed: processSelections erases from the selection while it walks through
        // the ids it was given.
        processSelections(std::deque<int>(selection), false);
        return;
    }
    // Only the missing ids are added, in row order behind the present selection, so the main does
    // not change.
    std::deque<int> unselected;
    for (const LocalAdjustment& la : elements) {
        if (!contains(selection, la.id))
            unselected.push_back(la.id);
    }
    processSelections(unselected, true);
}

void LocalAdjustmentsModel::groupSelectedLocalAdjustments(const QString& groupName)
{
    if (selection.empty()) {
        qWarning() << "Grouping CPs failed. No CPs are selected";
        return;
    }
    const int mainId = selection.front();
    const int mainRow = indexOf(mainId);
    if (mainRow < 0) {
        qWarning() << "Grouping CPs failed. CP is missing:" << mainId;
        return;
    }
    // Copied by value before the loop, since the loop rewrites the rows, the main's included, and
    // the members still need its state.
    const LocalAdjustment main = elements[mainRow];
    for (const int id : selection) {
        const int row = indexOf(id);
        if (row < 0) {
            qWarning() << "Grouping CPs failed. Non-main CP is missing:" << id;
            continue;
        }
        LocalAdjustment copy = elements[row];
        if (id == mainId) {
            // try_emplace keeps a name saved earlier. When the main already led a group its row
            // carries that group's name, and saving it again would lose the adjustment's own name.
            savedNames.try_emplace(id, copy.name.toStdString());
            copy.kind = LocalAdjustment::GROUP_MAIN;
            copy.name = groupName;
        } else {
            // Members take over the main's inking, activity, inversion and sliders, so the group
            // acts as one; geometry and colour stay their own.
            copy.inking = main.inking;
            copy.active = main.active;
            copy.inverted = main.inverted;
            // A saved name means this adjustment led a group before. It is now an ordinary member
            // and gets its own name back in place of the old group's.
            if (const auto saved = savedNames.find(id); saved != savedNames.end()) {
                copy.name = QString::fromStdString(saved->second);
                savedNames.erase(saved);
            }
            copy.kind = LocalAdjustment::GROUP;
            copy.sliders = main.sliders;
        }
        updateElem(row, copy);
        // Dissolves a group this id was leading. Selecting 4, 6, 9 with 6 as an earlier main
        // removes the entry of 6 before the new group is stored under 4.
        groups.erase(id);
    }
    // The selection is stored in its order, which puts the main at the front, as groupContaining's
    // callers and setLocalAdjustments rely on.
    groups[mainId] = selection;
}

void LocalAdjustmentsModel::ungroupSelectedLocalAdjustments()
{
    for (const int id : std::deque<int>(selection)) {
        const int row = indexOf(id);
        if (row >= 0) {
            LocalAdjustment copy = elements[row];
            if (copy.kind == LocalAdjustment::GROUP_MAIN) {
                // A main without a saved name keeps the group's name.
                if (const auto saved = savedNames.find(id); saved != savedNames.end()) {
                    copy.name = QString::fromStdString(saved->second);
                    savedNames.erase(saved);
                }
            }
            // Members and main both become regular; the sliders and states they took from the main
            // remain as they are.
            copy.kind = LocalAdjustment::REGULAR;
            updateElem(row, copy);
        } else {
            qCritical() << "Non existing CP was still in group" << id;
        }
        // Takes effect for the main's id only, since members are not keys of the map; the call
        // does nothing for them.
        groups.erase(id);
    }
}

bool LocalAdjustmentsModel::toggleSelectedControlPointsInking()
{
    // Mixed states are settled by switching off first: if one of two selected adjustments is
    // inking, both end up off, and the next call turns both on.
    bool anyInking = false;
    for (const int id : selection) {
        const int row = indexOf(id);
        if (row < 0)
            qWarning() << "CP is missing. LocalAdjustmentID:" << id;
        else
            anyInking = anyInking || elements[row].inking;
    }
    const bool inking = !anyInking;
    bool changed = false;
    for (const int id : selection) {
        const int row = indexOf(id);
        if (row < 0) {
            qWarning() << "CP is missing. LocalAdjustmentID:" << id;
            continue;
        }
        // Rows already in the wanted state are left alone, so the result says whether anything
        // really changed. An empty selection gives false.
        if (elements[row].inking != inking) {
            updateElem(row, [inking](LocalAdjustment& la) { la.inking = inking; });
            changed = true;
        }
    }
    return changed;
}

// Builds the slider panel from the main adjustment, marks the values that differ in the rest of
// the selection, then keeps the sliders that fit the selected geometry kinds.
// updateActiveGeometryType has to run first after a selection change, because selectedKinds is
// read here and not computed.
void LocalAdjustmentsModel::refreshSliderParametersModel(bool allowPartialMatch)
{
    if (selection.empty()) {
        slidersModel.setSliders({});
        return;
    }
    const int mainRow = indexOf(selection.front());
    if (mainRow < 0) {
        qWarning() << "refreshSliderParametersModel CPs failed. CP is missing:" << selection.front();
        return;
    }
    LocalAdjustment copy = elements[mainRow];
    qDebug() << copy.name << "main CP when selected" << selection.size();
    bool changed = false;
    for (LocalAdjustment::Slider& slider : copy.sliders) {
        // Marks from an earlier selection are cleared before the comparison below sets new ones.
        slider.valueDiverges = false;
        if (!slider.info || !copy.geometry)
            continue;
        // A parameter that belongs to the mask lives in the geometry, which may have been changed
        // directly, so its value replaces the slider's.
        const std::optional<double> maskValue = copy.geometry->maskParam(slider.info->name);
        if (maskValue && *maskValue != slider.value) {
            slider.value = *maskValue;
            changed = true;
        }
    }
    for (auto id = std::next(selection.begin()); id != selection.end(); ++id) {
        const int row = indexOf(*id);
        if (row < 0) {
            qWarning() << "refreshSliderParametersModel CPs failed. CP is missing:" << *id;
            continue;
        }
        for (const LocalAdjustment::Slider& other : elements[row].sliders) {
            // Sliders are matched by name and not by position, since adjustments of different
            // filters or types may have other lists. A parameter that only the other adjustment
            // has is ignored.
            const auto same = std::find_if(copy.sliders.begin(), copy.sliders.end(), [&other](const auto& s) {
                return s.info && other.info && s.info->name == other.info->name;
            });
            // The main's value stays on display: with 0.3 in the main and 0.5 in another, the
            // slider shows 0.3 and is marked as diverging.
            if (same != copy.sliders.end() && same->value != other.value)
                same->valueDiverges = true;
        }
    }
    for (const LocalAdjustment::Slider& slider : copy.sliders) {
        // The marks are passed on to the geometry too, and true from the call makes the row be
        // written back.
        if (slider.info && copy.geometry && copy.geometry->setMaskParamDiverges(slider.info->name, slider.valueDiverges))
            changed = true;
    }
    // The row is updated once and only when needed, which spares the views a change notice on each
    // refresh.
    if (changed)
        updateElem(mainRow, copy);

    VelParameterInfo::Geometries kinds;
    for (std::size_t kind = 0; kind < selectedKinds.size(); ++kind)
        kinds[kind] = selectedKinds[kind];
    std::vector<LocalAdjustment::Slider> shown;
    // A copy per slider, so that disabling one for display leaves the adjustment's own slider
    // untouched.
    for (LocalAdjustment::Slider slider : copy.sliders) {
        if (!slider.info)
            continue;
        // With a point and a line selected, a slider meant for points only matches one of the two
        // kinds. A partial match is then shown but disabled; without allowPartialMatch the slider
        // is left out.
        const VelParameterInfo::Geometries applies = slider.info->geometries & kinds;
        if (allowPartialMatch) {
            if (applies.none())
                continue;
            if (applies != kinds)
                slider.isEnabled = false;
        } else if (applies != kinds) {
            continue;
        }
        // A description without a name for the interface has nothing to show and stays out of the
        // panel.
        if (slider.info->uiName.isEmpty())
            continue;
        if (removeByCondition && slider.info->removeByCondition)
            continue;
        shown.push_back(slider);
    }
    slidersModel.setSliders(shown);
}

void LocalAdjustmentsModel::updateActiveGeometryType()
{
    selectedKinds.reset();
    // An empty optional means no geometry has been seen yet, while None means the kinds are mixed.
    // For point, line, line the value goes from point to None and stays there, as a later line
    // differs from None as well.
    std::optional<Type> common;
    for (const int id : selection) {
        const int row = indexOf(id);
        if (row < 0 || !elements[row].geometry)
            continue;
        const Type kind = elements[row].geometry->type();
        selectedKinds.set(kind);
        if (!common)
            common = kind;
        else if (*common != kind)
            common = None;
    }
    const Type type = common.value_or(None);
    // The signal follows the common type only. Going from point and line to point and ellipse
    // keeps it at None, so selectedKinds changes without a signal.
    if (type != activeGeometryType) {
        activeGeometryType = type;
        Q_EMIT activeGeometryTypeChanged();
    }
}

// The result has one name per id in the same order; an id without a row or saved name gives an
// empty string, so positions still match.
std::vector<QString> LocalAdjustmentsModel::getNames(const std::vector<int>& ids) const
{
    std::vector<QString> names;
    names.reserve(ids.size());
    for (const int id : ids) {
        // The saved name comes first because the row of a group's main carries the group's name,
        // not its own.
        if (const auto saved = savedNames.find(id); saved != savedNames.end()) {
            names.push_back(QString::fromStdString(saved->second));
            continue;
        }
        const int row = indexOf(id);
        names.push_back(row < 0 ? QString() : elements[row].name);
    }
    return names;
}

std::vector<QString> LocalAdjustmentsModel::getRegularNames(const std::vector<int>& ids) const
{
    std::vector<QString> names;
    for (const int id : ids) {
        const int row = indexOf(id);
        // Grouped and unknown ids are left out, so unlike getNames the result may be shorter than
        // the list of ids.
        if (row >= 0 && elements[row].kind == LocalAdjustment::REGULAR)
            names.push_back(elements[row].name);
    }
    return names;
}

std::map<QString, std::vector<QString>> LocalAdjustmentsModel::getGroupNames(const std::vector<int>& ids) const
{
    std::map<QString, std::vector<QString>> names;
    for (const int id : ids) {
        const int row = indexOf(id);
        // A group is reported only if its main's id is in the list; the ids of other members are
        // passed over, so that one group gives one entry.
        if (row < 0 || elements[row].kind != LocalAdjustment::GROUP_MAIN)
            continue;
        const auto group = groups.find(id);
        if (group == groups.end())
            continue;
        // The main's row supplies the group's name as the key, and getNames gives the members' own
        // names, the main's saved one first. Groups that share a name share one entry, which holds
        // the last one written.
        names[elements[row].name] = getNames({group->second.begin(), group->second.end()});
    }
    return names;
}

QMap<int, QString> LocalAdjustmentsModel::getNamesForMigration() const
{
    QMap<int, QString> names;
    for (const auto& [main, members] : groups) {
        const int row = indexOf(main);
        if (row < 0) {
            qWarning() << "Main Cp in Group is missing:" << main;
            continue;
        }
        int position = 1;
        // Members are numbered in group order from 1, the main first: a group named Sky with
        // members 4 and 6 gives Sky 1 and Sky 2. Adjustments outside groups are not in the map.
        for (const int id : members)
            names[id] = QStringLiteral("%1 %2").arg(elements[row].name).arg(position++);
    }
    return names;
}

} // namespace ui::controlPoint
