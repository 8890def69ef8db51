/*
 * Keeps the local adjustments of an image and turns user actions on them into model edits, signals
 * and history steps. A typical edit takes the corrections as they are, changes rows through
 * updateLocalAdjustment, which works on a copy and writes it back, and then pushes a command with
 * both states. Gestures that go on for a while hold their command in pendingCommand until
 * storeHistoryCommand closes it. The state is written by getLocalAdjustmentsParameters and
 * getUIParams, and applyUIParams rebuilds rows, counters, selection and groups from it.
 */
#include "controlPoint/LocalAdjustmentsController.h"

#include "common/ApplicationConfiguration.h"
#include "common/FiniteValue.h"
#include "common/KeyboardState.h"
#include "statistics/MixpanelEventSender.h"
#include "controlPoint/ClassicConversion.h"
#include "controlPoint/ControlPointHistoryCommands.h"
#include "filter/colorPicker/ColorPickerController.h"
#include "image/NavigatorUIController.h"
#include "image/ZoomUIController.h"
#include "interfaces/IVelCorrectionController.h"
#include "settings/Settings.h"

#include <IImageContainer.h>
#include <ValueToJson.h>
#include <common/DictionaryUtils.h>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDebug>
#include <QJsonObject>
#include <QMetaEnum>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

namespace ui::controlPoint {

using history::ControlPointGroupCommand;
using history::ControlPointHistoryCommand;
using history::ControlPointParameterCommand;

namespace {

constexpr int kAltKey = 0x01000023;
constexpr int kNeutralKey = 0x010000E1;
// In preview pixels: it is applied to a centre already mapped to the preview.
constexpr double kCopyOffset = 30.0;
// In pixels of the zoomed image, so the snapping feels the same at each zoom level.
constexpr double kColorPickerSnapDistance = 10.0;

// The kind counters in the stored state, in this order.
const std::vector<std::pair<Type, const char*>>& counterKeys()
{
    // These strings are part of the stored state: getUIParams writes them and applyUIParams looks
    // them up. A changed spelling would lose the counters of states already saved, so the keys
    // have to stay exactly as they are.
    static const std::vector<std::pair<Type, const char*>> keys{
        {PositivePoint, "ControlPointNextInd"}, {PositiveLine, "ControlLineNextInd"},
        {LuminosityMask, "LumimaskNextInd"},    {EllipticalPoint, "ElipseNextInd"},
        {AxialLine, "AxialNextInd"},            {PositivePolygon, "PolygonNextInd"},
    };
    return keys;
}

bool colorPickerPairAvailable(Type kind, bool classic)
{
    // The flag says whether the classic form is in use. A positive line has the picker only in the
    // classic form, the other kinds listed only outside it, and a luminosity mask in neither.
    static const std::set<std::pair<Type, bool>> pairs{{PositivePoint, false},
                                                        {EllipticalPoint, false},
                                                        {PositiveLine, true},
                                                        {AxialLine, false},
                                                        {PositivePolygon, false}};
    return pairs.count({kind, classic}) > 0;
}

bool keyPressed(int key)
{
    return KeyboardState::instance().state(static_cast<Qt::Key>(key)).isPressed;
}

QString groupWord()
{
    // The word is translated and serves twice: new group names are built from it, and rename uses
    // it to recognise a name of that form. Both have to go through this function to agree.
    return LocalAdjustmentsController::tr("Group");
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// An edit that sets one field; it reports a change only when the value differs.
template <typename Field>
ILocalAdjustmentsController::EditFunction setting(Field LocalAdjustment::*field, Field value)
{
    return [field, value](LocalAdjustment& la) {
        if (la.*field == value)
            return false;
        la.*field = value;
        return true;
    };
}

} // namespace

// The descriptions are copied once into ownSliderInfos, and sliderInfos starts as the same shared
// list. Ids start at 1000 for the advanced form and at 1 for the classic one. Throws
// std::invalid_argument when a supported type name is not a key of the enum, so a misspelt
// configuration fails at construction.
LocalAdjustmentsController::LocalAdjustmentsController(
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
    std::shared_ptr<vel::plugin::logic::IImageContainer> imageContainer_, image::ZoomUIController* zoomController_,
    image::NavigatorUIController* navigatorController_, const std::vector<VelParameterInfo>& parameterDescriptions,
    std::shared_ptr<history::HistoryCommandController> historyController_, const QVariantList& supportedTypeNames,
    std::shared_ptr<common::MixpanelEventSender> statistics_, settings::Settings& settings_, bool isAdvanced_,
    bool neutralAddingSupported_, QObject* parent)
    : historyController(std::move(historyController_)),
      ownSliderInfos(makeSharedParameterInfos(parameterDescriptions)), sliderInfos(ownSliderInfos),
      settings(settings_), imageContainer(std::move(imageContainer_)), zoomController(zoomController_),
      navigatorController(navigatorController_), geometries(this, engine.get(), navigatorController_),
      nextId(isAdvanced_ ? 1000 : 1), statistics(std::move(statistics_)), isAdvanced(isAdvanced_),
      neutralAddingSupported(neutralAddingSupported_)
{
    setParent(parent);
    // The key has to match the configuration's spelling. Without a number there, the limit is 1.0;
    // it is applied later to geometries that come from stored state.
    const QJsonValue radius =
        common::ApplicationConfiguration::instance().correctionConfig().object().value(QStringLiteral("maximumCpRaduis"));
    maxCpRadius = radius.isDouble() ? radius.toDouble() : 1.0;

    const QMetaEnum kinds = QMetaEnum::fromType<Type>();
    for (const QVariant& name : supportedTypeNames) {
        bool known = false;
        const int value = kinds.keyToValue(name.toString().toUtf8().constData(), &known);
        if (!known)
            throw std::invalid_argument("Unknown local adjustment type: " + name.toString().toStdString());
        supportedTypes.append(value);
    }
    model.addGeometryRole();

    // Selection changes made inside the model come back through this signal, so the methods that
    // select do not update the header, sliders or picker themselves.
    connect(&model, &LocalAdjustmentsModel::selectionChanged, this, &LocalAdjustmentsController::onSelectionChanged);
    if (navigatorController)
        connect(navigatorController, &image::NavigatorUIController::imageUpdateRequested, this,
                &LocalAdjustmentsController::updateLocalAdjustmentsUIInfo);
    // The controller listens to its own signal: whoever emits localAdjustmentsChanged also gets
    // the picker state refreshed and need not do it separately.
    connect(this, &ILocalAdjustmentsController::localAdjustmentsChanged, this,
            &LocalAdjustmentsController::updateColorPickerState);
}

LocalAdjustmentsController::~LocalAdjustmentsController()
{
    // The members still exist while this body runs, so the inking flags set aside by an unfinished
    // gesture can be put back in the rows.
    dropInkingRestorer();
}

// ---- collaborators ---------------------------------------------------------

void LocalAdjustmentsController::setCorrectionController(std::weak_ptr<IVelCorrectionController> controller)
{
    correctionController = std::move(controller);
}

// The correction controller is held weakly and may be gone; then nothing happens here.
void LocalAdjustmentsController::enableFilterModel()
{
    if (const auto controller = correctionController.lock())
        controller->setLocalParametersEnabled(true);
}

// Gives the snapshot that commands keep as their state before or after an edit. The order around
// an edit therefore matters: the first snapshot has to be taken before a row changes. Without a
// correction controller the result is an empty dictionary.
Orv::Dictionary LocalAdjustmentsController::getCurrentCorrections()
{
    const auto controller = correctionController.lock();
    if (!controller)
        return {};
    CorrectionsRequest request = CorrectionsRequest::display();
    return controller->getCorrections(request, QString(), true);
}

bool LocalAdjustmentsController::laTypeIsOld() const
{
    const auto controller = correctionController.lock();
    return controller && controller->classicLocalAdjustmentsInUse();
}

// Takes ownership of the command. Without a history it is deleted here, so callers can pass the
// result of new or release() without checking, and must not use the pointer afterwards.
void LocalAdjustmentsController::pushCommand(history::HistoryCommandBase* command)
{
    if (historyController)
        historyController->pushCommand(command);
    else
        delete command;
}

// A command that is still pending is destroyed by the replacement, not stored, so a caller that
// wants to keep it has to call storeHistoryCommand first. The number grows with each new pending
// step, which tells one step from the next.
void LocalAdjustmentsController::setPendingCommand(history::HistoryCommandBase* command)
{
    pendingCommand.reset(command);
    ++pendingStepNumber;
}

// The open step is closed first, so that the returned state already contains its result and the
// new step begins where the old one ended.
Orv::Dictionary LocalAdjustmentsController::startNewKindOfEdit()
{
    if (pendingCommand)
        storeHistoryCommand();
    enableFilterModel();
    return getCurrentCorrections();
}

void LocalAdjustmentsController::storeHistoryCommand()
{
    // Comes before the snapshot below: a gesture may have changed the inking of all adjustments
    // for its duration, and the step has to end with the flags the user had.
    dropInkingRestorer();
    if (!pendingCommand) {
        qCritical() << "Imposible to store empty command!";
        return;
    }
    pendingCommand->setDictionary(getCurrentCorrections());
    // A gesture that changed nothing (a press and release in place) is no step.
    if (!pendingCommand->changesState()) {
        pendingCommand.reset();
        return;
    }
    pushCommand(pendingCommand.release());
}

// Gives up the open step without recording it. Edits already written to the model stay there; only
// the temporary inking is undone.
void LocalAdjustmentsController::dropHistoryCommand()
{
    dropInkingRestorer();
    pendingCommand.reset();
}

// ---- creation --------------------------------------------------------------

LocalAdjustmentID LocalAdjustmentsController::addLocalAdjustment(QPointF center)
{
    // The mode is checked before anything is touched: in a mode without a geometry the call
    // returns -1, and the open step, the ids and the counters stay as they were.
    switch (addingType) {
    case PositivePoint:
    case NeutralPoint:
    case PositiveLine:
    case NeutralLine:
    case AxialLine:
    case EllipticalPoint:
    case PositivePolygon:
    case LuminosityMask:
        break;
    default:
        // No geometry for the other modes; the views never add then.
        qWarning() << "Nothing to add in the adding mode" << addingType;
        return -1;
    }
    // A new adjustment is a gesture of its own: a step still pending (a mask
    // awaiting the grey under it) is stored first, not replaced.
    if (pendingCommand)
        storeHistoryCommand();
    enableFilterModel();
    // Taken after the pending step was stored and before the row exists, so undoing this step
    // removes the new adjustment and nothing else.
    const Orv::Dictionary before = getCurrentCorrections();
    const QPointF p = navigatorController ? navigatorController->mapPreviewToNormalized(center, addingType != PositivePolygon)
                                          : center;
    Geometry geometry;
    switch (addingType) {
    case PositivePoint:
    case NeutralPoint:
        geometry = Geometry(std::make_unique<PointGeometry>(p, 0.2, 0.2));
        break;
    case PositiveLine:
    case NeutralLine:
    case AxialLine:
        geometry = Geometry(std::make_unique<LineGeometry>(p, isAdvanced));
        break;
    case EllipticalPoint:
        geometry = Geometry(std::make_unique<EllipsePointGeometry>(p));
        break;
    case PositivePolygon:
        geometry = Geometry(std::make_unique<PolygonGeometry>(p));
        break;
    default:
        geometry = Geometry(std::make_unique<LuminosityMaskGeometry>(p, 0, 0, 0, 0));
        break;
    }
    // The mode is kept in a local because slots of localAdjustmentAdded run before the code below
    // and may change addingType, while the switch still has to know what was added.
    const Type added = addingType;
    const LocalAdjustment la = createLocalAdjustment(geometry, isNeutralAdding());
    insertLocalAdjustment(la);
    // moveOuterPointOfCurrentLine has no id of its own and works on this one while the line is
    // being drawn out.
    lastAddedId = la.id;
    Q_EMIT localAdjustmentAdded(la.id, false);

    // Lines, polygons and masks go on changing after the first click, so their step stays pending
    // and takes in what follows. Points and ellipses are complete with the click, and their step
    // is pushed at once.
    switch (added) {
    case PositiveLine:
    case AxialLine:
    case NeutralLine:
    case PositivePolygon:
    case LuminosityMask:
        setPendingCommand(new ControlPointHistoryCommand(CommandID::CP_ADD, historyController.get(),
                                                         correctionController, getCurrentCorrections(), before,
                                                         historyCategory, namesOf({la.id})));
        break;
    default:
        pushCommand(new ControlPointHistoryCommand(CommandID::CP_ADD, historyController.get(), correctionController,
                                                   getCurrentCorrections(), before, historyCategory, {la.name}));
        break;
    }
    if (added == PositivePolygon)
        geometries.getControlPolygon()->markIncompletePolygonPresent();
    // The mask's grey range is sampled once it exists; its step stays open
    // until the engine answers.
    if (added == LuminosityMask)
        geometries.getLuminosityMask()->updateGrayLevel(la.id, center, true);
    return la.id;
}

// Inserts an adjustment that already has its id and name. No counter moves and no history step is
// made; that is left to the caller.
void LocalAdjustmentsController::addLocalAdjustment(const LocalAdjustment& la, bool isConverted)
{
    insertLocalAdjustment(la);
    Q_EMIT localAdjustmentAdded(la.id, isConverted);
}

// Builds an adjustment without inserting it. The id and the kind's number are used up even when
// the caller then drops the result; rollbackLocalAdjustmentCreation takes them back. The name
// joins the geometry's display name and the number, so the third of a kind ends in " 3".
LocalAdjustment LocalAdjustmentsController::createLocalAdjustment(const Geometry& geometry, bool neutral)
{
    const LocalAdjustmentID id = takeNextId();
    const int number = takeNextTypeIndex(geometry);
    const QString name = geometry->displayName() + QLatin1Char(' ') + QString::number(number);
    LocalAdjustment la(id, name, geometry, *sliderInfos, neutral, getDefaultCorrections());
    // In this application the colour under the reference point is sampled at once. Otherwise, or
    // without an image, the adjustment keeps the colour it was built with.
    if (common::ApplicationConfiguration::instance().type() == common::ApplicationConfiguration::Tamber &&
        imageContainer) {
        const QPointF reference = la.geometry->referenceColorPoint();
        la.color = colorPicker::toQColor(imageContainer->getOutputColorAtPoint(static_cast<float>(reference.x()),
                                                                               static_cast<float>(reference.y())));
    }
    // Done before the row is inserted, so that views get it with its place and visible flag
    // already set.
    updateViewGeometry(la);
    // While any adjustment shows its mask, a new one shows its mask too.
    la.inking = isInkingModeEnabled();
    return la;
}

// The row has to be in the model before the signal, since the slots read the model.
void LocalAdjustmentsController::insertLocalAdjustment(const LocalAdjustment& la)
{
    model.appendLocalAdjustment(la);
    Q_EMIT localAdjustmentsChanged();
}

LocalAdjustmentID LocalAdjustmentsController::takeNextId()
{
    const LocalAdjustmentID id = nextId;
    nextId = numberAfter(nextId);
    return id;
}

// A null geometry is counted under None, so it does not disturb the numbers of real kinds.
int LocalAdjustmentsController::takeNextTypeIndex(const Geometry& geometry)
{
    return nextTypeIndex.take(geometry ? geometry->type() : None);
}

// Takes back the id, the kind's number and the open step of the latest creation. With nextId at 8,
// id 7 is free again; the counter does not fall below the first id. It has to follow that creation
// directly, or it would free an id of a later adjustment. The row is not removed here.
void LocalAdjustmentsController::rollbackLocalAdjustmentCreation(Type type)
{
    nextId = std::max(firstId(), nextId - 1);
    nextTypeIndex.stepBack(type);
    // The open step recorded that creation: kept, the next gesture would be stored under its name.
    pendingCommand.reset();
}

// Reads the keyboard at the moment of the call, so the answer can change between showing the
// cursor and the click that adds. The Alt key counts only where neutral adding is supported; the
// other key counts everywhere.
bool LocalAdjustmentsController::isNeutralAdding() const
{
    return addingType == NeutralPoint || addingType == NeutralLine ||
           (neutralAddingSupported && keyPressed(kAltKey)) || keyPressed(kNeutralKey);
}

// Switches the adding mode. A type outside the supported list is logged and treated as None, which
// ends the current mode rather than keeping it.
void LocalAdjustmentsController::resetAddingLocalAdjustment(Type type)
{
    if (type != None && !supportedTypes.contains(static_cast<int>(type))) {
        qCritical().nospace() << "Adding " << type << " is not allowed in this plugin!";
        type = None;
    }
    // Runs with the old mode and also when the same mode is chosen again, so whatever that mode
    // left open is finished before the early return.
    geometries.finishAdding(addingType);
    if (type == addingType)
        return;
    addingType = type;
    Q_EMIT addingLocalAdjustmentChanged();
}

// Points have cursors of their own for positive and neutral. The other modes switch to one shared
// cursor while isNeutralAdding holds. An empty string means that no mode with a cursor is active.
QString LocalAdjustmentsController::getAddingCursor() const
{
    const QString neutralCursor = QStringLiteral(":/app/res/images/controlpoint/cursors/adding-ellipse-neutral-cp.svg");
    const bool neutral = isNeutralAdding();
    switch (addingType) {
    case PositivePoint:
        return QStringLiteral(":/app/res/images/controlpoint/cursors/adding-cp.svg");
    case NeutralPoint:
    case NegativePoint:
        return QStringLiteral(":/app/res/images/controlpoint/cursors/adding-np.svg");
    case PositiveLine:
    case NeutralLine:
    case NegativeLine:
    case AxialLine:
        return neutral ? neutralCursor : QStringLiteral(":/app/res/images/controlline/cursors/adding-cl.svg");
    case EllipticalPoint:
    case LuminosityMask:
        return neutral ? neutralCursor : QStringLiteral(":/app/res/images/controlpoint/cursors/adding-ellipse-cp.svg");
    case PositivePolygon:
        return neutral ? neutralCursor : QStringLiteral(":/app/res/images/controlpolygon/cursors/adding_polygon.svg");
    default:
        return {};
    }
}

void LocalAdjustmentsController::moveOuterPointOfCurrentLine(QPointF position)
{
    geometries.getControlLine()->moveOuterPoint(lastAddedId, position, false);
}

bool LocalAdjustmentsController::isIncompletePolygonPresent() const
{
    // The getter of the polygon controller is not const, though this query only reads; the cast is
    // limited to that.
    return const_cast<LAGeometriesManager&>(geometries).getControlPolygon()->isIncompletePolygonPresent();
}

// ---- lookup and the update primitive ----------------------------------------

std::optional<std::reference_wrapper<const LocalAdjustment>>
LocalAdjustmentsController::getCpById(LocalAdjustmentID id) const
{
    // The result refers to a row inside the model. It must not be kept across an edit, insertion
    // or removal, after which it may point to other or freed data; take a copy for that.
    const int row = model.indexOf(id);
    if (row < 0) {
        qCritical() << "Could not provide parameters for non existent LocalAdjustment id!" << id;
        return std::nullopt;
    }
    return std::cref(model.rows()[row]);
}

// Returns the ids in row order as a separate list, so that callers can edit or remove rows while
// they walk it. An empty predicate accepts every row.
std::deque<LocalAdjustmentID> LocalAdjustmentsController::getLocalAdjustmentIds(const Predicate& predicate) const
{
    std::deque<LocalAdjustmentID> ids;
    for (const LocalAdjustment& la : model.rows()) {
        if (!predicate || predicate(la))
            ids.push_back(la.id);
    }
    return ids;
}

// The common way to change a row. The edit works on a copy, and its return value decides: with
// true the copy replaces the row, with false the copy is dropped along with whatever the edit did
// to the row's own fields. An edit must therefore report its change, or it is lost. No signal of
// this controller and no history step is made here; callers do both.
bool LocalAdjustmentsController::updateLocalAdjustment(LocalAdjustmentID id, const EditFunction& edit,
                                                       bool refreshSliders)
{
    const int row = model.indexOf(id);
    if (row < 0) {
        qWarning().nospace() << "Control point id: " << id << " not found!";
        return false;
    }
    LocalAdjustment copy = model.rows()[row];
    if (!edit(copy))
        return false;
    model.updateElem(row, copy);
    // Finding out whether the classic form is in use needs the correction controller, so without
    // it the slider rows are left alone.
    if (refreshSliders && !correctionController.expired())
        model.refreshSliderParametersModel(laTypeIsOld());
    return true;
}

// When the id belongs to a group, each member gets the same edit; otherwise only the one row does.
// The result is true when at least one row changed.
bool LocalAdjustmentsController::updateLocalAdjustmentOrGroup(LocalAdjustmentID id, const EditFunction& edit)
{
    for (const auto& [main, members] : model.getGroups()) {
        if (std::find(members.begin(), members.end(), id) == members.end())
            continue;
        bool changed = false;
        // The member list is copied, since writing rows may touch the model's groups during the
        // loop. The update stands left of ||, so it runs for each member even after one has
        // already reported a change.
        for (const int member : std::deque<int>(members))
            changed = updateLocalAdjustment(member, edit, true) || changed;
        return changed;
    }
    return updateLocalAdjustment(id, edit, true);
}

// Recomputes where the adjustment lies in the view and whether it is visible, which needs both the
// geometry's own answer and forcedInvisible being off. True when the place or the flag changed, so
// it can serve directly as the result of an edit. Without a geometry, zoom or navigator nothing is
// touched.
bool LocalAdjustmentsController::updateViewGeometry(LocalAdjustment& adjustment)
{
    if (!adjustment.geometry || !zoomController || !navigatorController)
        return false;
    const auto [changed, geometryVisible] = adjustment.geometry->updateViewGeometry(*zoomController, *navigatorController);
    const bool visible = !forcedInvisible && geometryVisible;
    const bool flagChanged = adjustment.visible != visible;
    adjustment.visible = visible;
    return changed || flagChanged;
}

// Runs after the image was moved or zoomed. Rows whose place and visibility stay the same are not
// rewritten, because updateViewGeometry then returns false.
void LocalAdjustmentsController::updateLocalAdjustmentsUIInfo()
{
    for (const LocalAdjustmentID id : getLocalAdjustmentIds({}))
        updateLocalAdjustment(id, [this](LocalAdjustment& la) { return updateViewGeometry(la); }, true);
}

// The flag is stored even with no rows, so adjustments created afterwards start out hidden as
// well. Hiding also clears the selection: selecting, copying, deleting and grouping are refused
// while the flag is set, and no selection should outlast that.
void LocalAdjustmentsController::updateLocalAdjustmentsVisibleStatus(bool visible)
{
    forcedInvisible = !visible;
    // With none, nothing shows or hides, and no render is asked for.
    if (model.rows().empty())
        return;
    if (!visible)
        deselectAllLocalAdjustments();
    updateLocalAdjustmentsUIInfo();
    Q_EMIT localAdjustmentsChanged();
}

// The flags set aside for inking are put back before the model is cleared; afterwards their ids
// would no longer be found, and each would only log a warning.
void LocalAdjustmentsController::reset()
{
    nextId = firstId();
    nextGroupIndex = 1;
    nextTypeIndex.reset();
    dropInkingRestorer();
    forcedInvisible = false;
    resetAddingLocalAdjustment(None);
    model.clear();
}

// ---- selection --------------------------------------------------------------

void LocalAdjustmentsController::selectLocalAdjustment(LocalAdjustmentID id, bool select,
                                                       LocalAdjustmentSelectTypeClass::Value selectType)
{
    if (model.indexOf(id) < 0) {
        qWarning().nospace() << "Control point id: " << id << " not found!";
        return;
    }
    // Selects or deselects just the clicked one; exclusive says whether the rest of the selection
    // is given up.
    const auto simple = [&](bool exclusive) { model.selectLocalAdjustments({id}, select, exclusive); };
    switch (selectType) {
    case LocalAdjustmentSelectTypeClass::SimpleSelect:
        simple(true);
        break;
    case LocalAdjustmentSelectTypeClass::AddSelect:
        simple(false);
        break;
    case LocalAdjustmentSelectTypeClass::RangeSelect:
    case LocalAdjustmentSelectTypeClass::AddRangeSelect: {
        // A range runs from the model's anchor to the clicked row. With no anchor yet, the click
        // counts as a simple one.
        const int anchor = model.rangeAnchorId();
        if (anchor == -1) {
            simple(true);
            break;
        }
        const int anchorRow = model.indexOf(anchor);
        if (anchorRow < 0) {
            qWarning() << "Control point id: " << anchor << " not found!";
            return;
        }
        const int clickedRow = model.indexOf(id);
        const auto& rows = model.rows();
        const auto filter = rows[anchorRow].filterId;
        // A range does not cross from one dynamic filter into another: when the ends belong to
        // different filters, only the clicked adjustment is selected.
        if (filter != rows[clickedRow].filterId) {
            simple(true);
            break;
        }
        // Rows of other filters lying between the ends are passed over. With filters 5, 5, 7, 5 in
        // rows 0 to 3, anchor row 0 and a click on row 3, the range is rows 0, 1 and 3. min and
        // max let the click lie above the anchor.
        std::vector<int> range;
        for (int row = std::min(anchorRow, clickedRow); row <= std::max(anchorRow, clickedRow); ++row) {
            if (rows[row].filterId == filter)
                range.push_back(rows[row].id);
        }
        // A plain range replaces the selection; an added range keeps what was selected before.
        model.selectLocalAdjustments(range, select, selectType == LocalAdjustmentSelectTypeClass::RangeSelect);
        break;
    }
    }
    enableFilterModel();
}

void LocalAdjustmentsController::selectLocalAdjustmentsByRect(QRect rect, bool deselectOthers)
{
    if (forcedInvisible || !navigatorController)
        return;
    // The corners are first pulled into the visible part of the image, so a frame drawn past its
    // edge still gives a usable rectangle.
    const auto normalized = [this](QPoint corner) {
        return navigatorController->mapPreviewToNormalized(navigatorController->clampToVisibleImage(corner), true);
    };
    // The outer normalized() swaps the corners when they come in the wrong order, which would
    // otherwise give a negative width or height.
    selectLocalAdjustmentsInRect(QRectF(normalized(rect.topLeft()), normalized(rect.bottomRight())).normalized(),
                                 !deselectOthers);
}

void LocalAdjustmentsController::selectLocalAdjustmentsInRect(const QRectF& normalizedRect, bool clearFirst)
{
    model.selectByRect(normalizedRect, clearFirst);
}

void LocalAdjustmentsController::selectAllLocalAdjustments()
{
    if (!forcedInvisible)
        model.selectAll(true);
}

void LocalAdjustmentsController::deselectAllLocalAdjustments()
{
    model.selectAll(false);
}

void LocalAdjustmentsController::setLocalAdjustmentHovered(LocalAdjustmentID id, bool hovered)
{
    model.setHoverState(id, hovered);
}

// Brings everything that depends on the selection up to date. The header signal and the grouping
// check follow only a changed number of selected adjustments; the geometry type, sliders and
// picker are refreshed on each call, since another adjustment may be selected at the same count.
void LocalAdjustmentsController::onSelectionChanged(std::size_t count)
{
    if (static_cast<int>(count) != selectedCpAmount) {
        selectedCpAmount = static_cast<int>(count);
        Q_EMIT selectedCpAmountChanged();
        Q_EMIT slidersBlockHeaderChanged();
        validateIsGroupingOrUngroupingPossible();
    }
    // Has to come before updateColorPickerAvailable below, which asks for the active type.
    model.updateActiveGeometryType();
    if (!correctionController.expired())
        model.refreshSliderParametersModel(laTypeIsOld());
    PolygonGeometryController* polygons = geometries.getControlPolygon();
    const QVariant handlesOf = polygons->getSelectedHandleLAId();
    const auto& selection = model.getSelection();
    // The selected polygon handles belong to one adjustment. Once it leaves the selection they are
    // dropped, so that a later delete does not act on handles of an unselected polygon.
    if (handlesOf.isValid() && std::find(selection.begin(), selection.end(), handlesOf.toInt()) == selection.end())
        polygons->resetSelectedHandle();
    updateColorPickerState();
    updateColorPickerAvailable();
}

// Follows the one selected adjustment; with none or several, both values stay as they were. The
// picker counts as enabled while the reference point still lies on the centre, and as disabled
// once it has been moved away.
void LocalAdjustmentsController::updateColorPickerState()
{
    const auto& selection = model.getSelection();
    if (selection.size() != 1)
        return;
    const int row = model.indexOf(selection.front());
    if (row < 0)
        return;
    const LocalAdjustment& la = model.rows()[row];
    setColorPickerSelected(la.colorPickerSelected);
    setColorPickerEnabled(la.geometry && !la.geometry->referenceDiffersFromCenter());
}

// The picker needs exactly one selected adjustment and a kind that has it in the form in use. A
// missing correction controller means not available.
void LocalAdjustmentsController::updateColorPickerAvailable()
{
    const auto controller = correctionController.lock();
    const bool available = controller && selectedCpAmount == 1 &&
                           colorPickerPairAvailable(model.getActiveGeometryType(), controller->classicLocalAdjustmentsInUse());
    if (available != colorPickerAvailable) {
        colorPickerAvailable = available;
        Q_EMIT colorPickerAvailableChanged();
    }
}

QString LocalAdjustmentsController::getSlidersBlockHeader() const
{
    const auto& selection = model.getSelection();
    if (selection.empty())
        return {};
    const int row = model.indexOf(selection.front());
    if (row < 0)
        return {};
    const LocalAdjustment& first = model.rows()[row];
    if (selection.size() > 1) {
        const auto group = model.getGroups().find(first.id);
        // A selected group shows its own name only when its main is first in the selection and the
        // sizes match. A group of three with its three members selected shows the name; with a
        // fourth adjustment selected the header is "Multiple". rename compares against the same
        // translated word.
        const bool wholeGroup = first.kind == LocalAdjustment::GROUP_MAIN && group != model.getGroups().end() &&
                                group->second.size() == selection.size();
        if (!wholeGroup)
            return tr("Multiple");
    }
    return first.name;
}

// ---- activation ---------------------------------------------------------------

void LocalAdjustmentsController::activateLocalAdjustment(LocalAdjustmentID id, bool active)
{
    // Switching a grouped adjustment switches its whole group as one history step. The state
    // before is taken ahead of the update, and when no row changed neither a signal nor a step
    // follows.
    enableFilterModel();
    const Orv::Dictionary before = getCurrentCorrections();
    const bool changed = updateLocalAdjustmentOrGroup(id, setting(&LocalAdjustment::active, active));
    if (!changed)
        return;
    Q_EMIT localAdjustmentsChanged();
    pushCommand(new ControlPointHistoryCommand(active ? CommandID::CP_ACTIVATE : CommandID::CP_DEACTIVATE,
                                               historyController.get(), correctionController, getCurrentCorrections(),
                                               before, historyCategory, namesOf({id})));
}

void LocalAdjustmentsController::activateAllLocalAdjustments(bool activate)
{
    activateAllLocalAdjustmentsImpl(activate, std::nullopt);
}

void LocalAdjustmentsController::activateAllLocalAdjustmentsImpl(bool activate,
                                                                 const std::optional<Predicate>& predicate)
{
    enableFilterModel();
    const Orv::Dictionary before = getCurrentCorrections();
    // Without a predicate value_or gives an empty one, which getLocalAdjustmentIds takes as every
    // adjustment.
    for (const LocalAdjustmentID id : getLocalAdjustmentIds(predicate.value_or(Predicate())))
        updateLocalAdjustment(id, setting(&LocalAdjustment::active, activate), true);
    Q_EMIT localAdjustmentsChanged();
    // Recorded also when nothing changed.
    pushCommand(new ControlPointHistoryCommand(activate ? CommandID::CP_ACTIVATE_ALL : CommandID::CP_DEACTIVATE_ALL,
                                               historyController.get(), correctionController, getCurrentCorrections(),
                                               before, historyCategory, {}));
}

// ---- grouping -----------------------------------------------------------------

void LocalAdjustmentsController::validateIsGroupingOrUngroupingPossible()
{
    const auto& selection = model.getSelection();
    if (selection.empty()) {
        setIsGroupingPossible(false);
        setIsUngroupingPossible(false);
        return;
    }
    const auto firstRow = model.indexOf(selection.front());
    // 0 stands for "no common kind". The first mismatch sets it, and the check after the loop
    // relies on that.
    int kind = firstRow >= 0 && model.rows()[firstRow].geometry ? model.rows()[firstRow].geometry->type() : 0;
    int units = 0;
    bool anyMember = false;
    for (const int id : selection) {
        const int row = model.indexOf(id);
        if (row < 0)
            continue;
        const LocalAdjustment& la = model.rows()[row];
        if (!la.geometry || la.geometry->type() != kind)
            kind = 0;
        // Plain members do not count as units; a group counts once, through its main. A group of
        // three plus a single point gives two units, so they can be grouped. The group alone gives
        // one unit, which leaves only ungrouping.
        if (la.kind == LocalAdjustment::GROUP)
            anyMember = true;
        else
            ++units;
    }
    if (kind == 0) {
        qWarning() << "Unable to group the different types of local adjustments";
        setIsGroupingPossible(false);
        selectedGroupTypename.clear();
        return;
    }
    setSelectedGroupTypename(kind == PositivePoint ? tr("Control Points") : tr("Control Lines"));
    setIsGroupingPossible(units > 1);
    setIsUngroupingPossible(anyMember);
}

void LocalAdjustmentsController::groupSelectedLocalAdjustments()
{
    // Groups are changed only in the classic form and only while the adjustments are shown.
    if (isAdvanced || forcedInvisible)
        return;
    if (!isGroupingPossible) {
        qWarning() << "Need more than 1 CP or 1 group to create new group";
        return;
    }
    const Orv::Dictionary before = startNewKindOfEdit();
    // The names are collected before the grouping changes the rows, so the command lists them as
    // they were.
    const std::vector<QString> names = namesOf(model.selectionVector());
    const QString groupName = groupSelectedLocalAdjustmentsImpl();
    pushCommand(new ControlPointGroupCommand(CommandID::CP_GROUP, historyController.get(), correctionController,
                                             getCurrentCorrections(), before, historyCategory, {{groupName, names}}));
}

// Gives the name of the first group main in the selection, or an empty string, which its caller
// takes as "make a new group".
QString LocalAdjustmentsController::getSelectedGroupName() const
{
    for (const int id : model.getSelection()) {
        const int row = model.indexOf(id);
        if (row >= 0 && model.rows()[row].kind == LocalAdjustment::GROUP_MAIN)
            return model.rows()[row].name;
    }
    return {};
}

QString LocalAdjustmentsController::groupSelectedLocalAdjustmentsImpl()
{
    if (!isGroupingPossible) {
        qWarning() << "Need more than 1 CP or 1 group to create new group";
        return {};
    }
    // When the selection already holds a group, its name is kept, so a point joined to "Group 2"
    // makes a larger "Group 2". The counter advances only when a new name is made.
    QString name = getSelectedGroupName();
    if (name.isEmpty()) {
        name = groupWord() + QLatin1Char(' ') + QString::number(nextGroupIndex);
        nextGroupIndex = numberAfter(nextGroupIndex);
    }
    model.groupSelectedLocalAdjustments(name);
    Q_EMIT localAdjustmentsChanged();
    // Set directly, because grouping leaves the number of selected adjustments as it is, and
    // onSelectionChanged checks again only when that number changes.
    setIsGroupingPossible(false);
    setIsUngroupingPossible(true);
    return name;
}

void LocalAdjustmentsController::ungroupSelectedLocalAdjustments()
{
    if (isAdvanced || forcedInvisible)
        return;
    if (!isUngroupingPossible) {
        qDebug() << "Ungroup is not possible";
        return;
    }
    const Orv::Dictionary before = startNewKindOfEdit();
    // Read before the ungrouping, after which the model could no longer say which names belonged
    // to which group.
    const auto groups = model.getGroupNames(model.selectionVector());
    model.ungroupSelectedLocalAdjustments();
    setIsUngroupingPossible(false);
    Q_EMIT localAdjustmentsChanged();
    pushCommand(new ControlPointGroupCommand(CommandID::CP_UNGROUP, historyController.get(), correctionController,
                                             getCurrentCorrections(), before, historyCategory, groups));
}

// ---- duplicating ----------------------------------------------------------------

void LocalAdjustmentsController::copySelectedLocalAdjustments()
{
    if (forcedInvisible)
        return;
    // An open step has to be closed before copyLocalAdjustments takes its own starting state, or
    // the two would overlap in the history.
    if (pendingCommand)
        storeHistoryCommand();
    enableFilterModel();
    copyLocalAdjustments(model.selectionVector(), true);
}

// Duplicates the listed adjustments as one history step, with or without moving them aside. The
// view mapping is needed for the offset, so nothing happens without a navigator. The step names
// the sources, not the copies.
void LocalAdjustmentsController::copyLocalAdjustments(const std::vector<LocalAdjustmentID>& ids2Copy, bool withOffset)
{
    if (ids2Copy.empty() || !navigatorController)
        return;
    const Orv::Dictionary before = getCurrentCorrections();
    deselectAllLocalAdjustments();
    for (const LocalAdjustmentID id : ids2Copy) {
        const int row = model.indexOf(id);
        if (row < 0) {
            qCritical() << "Unable to copy Control Point with id: " << id;
            return;
        }
        // A copy and not a reference: inserting below appends to the model's rows, which may move
        // them in memory.
        const LocalAdjustment source = model.rows()[row];
        QPointF c = navigatorController->mapNormalizedToPreview(source.geometry->center());
        if (withOffset) {
            // The area in which the offset point must stay, in preview coordinates. The image may
            // begin left of or above the preview, so the corner is extended to include the centre:
            // a centre at (-40, 120) gives the corner (-40, 0).
            const QPointF topLeft(std::min(c.x(), 0.0), std::min(c.y(), 0.0));
            QSizeF size;
            if (source.visible && navigatorController->enabled()) {
                size = navigatorController->zoomedImageRectSize();
            } else {
                // For an adjustment out of view the zoomed image size is used, enlarged where
                // needed to reach the centre. Without a zoom controller the default QSize is -1 by
                // -1, and max leaves the centre's own coordinates.
                const QSize zoomed = zoomController ? zoomController->zoomedImageSize() : QSize();
                size = QSizeF(std::max(c.x(), static_cast<double>(zoomed.width())),
                              std::max(c.y(), static_cast<double>(zoomed.height())));
            }
            c = LocalAdjustment::findPositionWithOffsetInArea(c, kCopyOffset, QRectF(topLeft, size));
        }
        Geometry geometry = source.geometry;
        // The old centre and reference point are read before the geometry is moved, so that the
        // distance between them can be carried over. With centre (0.4, 0.5), reference (0.45, 0.5)
        // and new centre (0.43, 0.53), the new reference is (0.48, 0.53). A reference on the
        // centre needs no such step.
        const bool keepsReference = source.geometry->referenceDiffersFromCenter();
        const QPointF oldCenter = source.geometry->center();
        const QPointF oldReference = source.geometry->referenceColorPoint();
        geometry->setCenter(navigatorController->mapPreviewToNormalized(c, false));
        if (keepsReference)
            geometry->setReferenceColorPoint(oldReference - oldCenter + geometry->center());
        // Gives the copy its own id, default name and view position. The neutral flag does not
        // matter, since the sliders are replaced right after by those of the source; inking
        // likewise follows the source instead of the current mode.
        LocalAdjustment copy = createLocalAdjustment(geometry, false);
        copy.sliders = source.sliders;
        copy.inking = source.inking;
        copy.inverted = source.inverted;
        insertLocalAdjustment(copy);
    }
    pushCommand(new ControlPointHistoryCommand(CommandID::CP_COPY, historyController.get(), correctionController,
                                               getCurrentCorrections(), before, historyCategory, namesOf(ids2Copy)));
}

// ---- renaming -------------------------------------------------------------------

bool LocalAdjustmentsController::isNameFree(const QString& name) const
{
    const auto& rows = model.rows();
    return std::none_of(rows.begin(), rows.end(), [&name](const LocalAdjustment& la) { return la.name == name; });
}

bool LocalAdjustmentsController::rename(LocalAdjustmentID id, const QString& newName)
{
    if (model.indexOf(id) < 0)
        return false;
    // Trimmed before both checks: a name of blanks alone is refused, and " Sky " collides with an
    // existing "Sky".
    const QString name = newName.trimmed();
    if (name.isEmpty() || !isNameFree(name))
        return false;
    enableFilterModel();
    const Orv::Dictionary before = getCurrentCorrections();
    QString oldName;
    bool grouped = false;
    Type kind = None;
    // The old name, the kind and the group state are picked up inside the edit, where the row is
    // at hand before the new name is final. They are needed below for the counters, the statistics
    // and the command.
    const bool renamed = updateLocalAdjustment(
        id,
        [&](LocalAdjustment& la) {
            oldName = la.name;
            la.name = name;
            grouped = la.kind != LocalAdjustment::REGULAR;
            kind = la.geometry ? la.geometry->type() : None;
            return true;
        },
        true);
    if (!renamed) {
        qWarning() << "unable to rename control point id: " << id;
        return false;
    }
    // The default names stay ahead of names the user gave in their form.
    if (const std::optional<int> number = numberAfterPrefix(name, groupWord()))
        nextGroupIndex = std::max(nextGroupIndex, numberAfter(*number));
    else
        nextTypeIndex.noteName(kind, name);
    // The header shows this name only while the adjustment is selected and the header is not the
    // general word for several.
    const auto& selection = model.getSelection();
    if (std::find(selection.begin(), selection.end(), id) != selection.end() &&
        getSlidersBlockHeader() != tr("Multiple"))
        Q_EMIT slidersBlockHeaderChanged();
    // Only the kind leaves the machine: the name is the user's own text.
    if (statistics)
        statistics->sendRenameLocalCorrectionMixpanelEvent(
            std::string(), grouped ? common::MixpanelEventSender::RenamedLCType::Group
                                   : common::MixpanelEventSender::RenamedLCType::ControlPoint);
    pushCommand(new ControlPointHistoryCommand(CommandID::CP_RENAME, historyController.get(), correctionController,
                                               getCurrentCorrections(), before, historyCategory, {oldName, name}));
    return true;
}

// ---- inverting -------------------------------------------------------------------

bool LocalAdjustmentsController::hasSameInvertedState(const std::vector<LocalAdjustmentID>& ids) const
{
    if (ids.empty()) {
        qWarning() << "Selected LA's are empty";
        return false;
    }
    const int firstRow = model.indexOf(ids.front());
    if (firstRow < 0) {
        qCritical() << "Cannot get the first selected LA";
        return false;
    }
    const bool inverted = model.rows()[firstRow].inverted;
    return std::all_of(ids.begin(), ids.end(), [&](int id) {
        const int row = model.indexOf(id);
        return row >= 0 && model.rows()[row].inverted == inverted;
    });
}

bool LocalAdjustmentsController::setInvertStateForLas(const std::vector<LocalAdjustmentID>& ids, bool inverted)
{
    if (ids.empty()) {
        qWarning() << "Selected LA's are empty";
        return false;
    }
    bool changed = false;
    for (const LocalAdjustmentID id : ids) {
        // Ids without a row are passed over here, which avoids the warning updateLocalAdjustment
        // would log for them.
        if (model.indexOf(id) < 0)
            continue;
        changed = updateLocalAdjustment(id, setting(&LocalAdjustment::inverted, inverted), true) || changed;
    }
    return changed;
}

void LocalAdjustmentsController::invertSelectedLocalAdjustments()
{
    if (model.getSelection().empty() || forcedInvisible)
        return;
    enableFilterModel();
    const Orv::Dictionary before = getCurrentCorrections();
    const std::vector<LocalAdjustmentID> ids = model.selectionVector();
    const int firstRow = model.indexOf(ids.front());
    if (firstRow < 0) {
        qCritical() << "Cannot get the first selected LA";
        return;
    }
    const bool firstInverted = model.rows()[firstRow].inverted;
    // When all agree the state flips; when they differ the rest follow the first. Inverted, plain,
    // inverted becomes inverted for all three, and a second call then makes all three plain.
    const bool inverted = hasSameInvertedState(ids) ? !firstInverted : firstInverted;
    if (!setInvertStateForLas(ids, inverted))
        return;
    Q_EMIT localAdjustmentsChanged();
    pushCommand(new ControlPointHistoryCommand(CommandID::INVERT_MASK, historyController.get(), correctionController,
                                               getCurrentCorrections(), before, historyCategory, namesOf(ids)));
}

// ---- deleting ---------------------------------------------------------------------

void LocalAdjustmentsController::removeSelectedLocalAdjustments(bool displayConfirmPopup)
{
    // Selected polygon handles go first: if some were removed, the adjustments themselves stay and
    // no popup appears.
    if (geometries.getControlPolygon()->removeSelectedHandles())
        return;
    if (model.getSelection().empty() || forcedInvisible)
        return;
    // Nothing to choose here: the selection at the time of the answer is what gets deleted.
    removeAfterConfirmation(displayConfirmPopup, [](LocalAdjustmentsController&) {});
}

void LocalAdjustmentsController::removeAllLocalAdjustments()
{
    if (model.rows().empty() || forcedInvisible)
        return;
    // The selection changes only once the user has agreed: a Cancel keeps it.
    removeAfterConfirmation(true, [](LocalAdjustmentsController& self) { self.selectAllLocalAdjustments(); });
}

// Deletes at once, or after the user has agreed in the popup. choose runs just before the deletion
// and can change the selection. The popup is answered later, so nothing here may depend on the
// call still being on the stack; both captures are held by value.
void LocalAdjustmentsController::removeAfterConfirmation(bool displayConfirmPopup,
                                                         const std::function<void(LocalAdjustmentsController&)>& choose)
{
    // The controller may be destroyed while the popup is open; the QPointer then becomes null and
    // the late answer does nothing.
    QPointer<LocalAdjustmentsController> self(this);
    const auto remove = [self, choose](const velControls::PopupContent*) {
        if (!self)
            return;
        choose(*self);
        // Checked when the answer comes, as the selection may have been emptied in the meantime.
        if (self->model.getSelection().empty())
            return;
        // The open step is closed while its adjustment still exists, so the deletion becomes a
        // step of its own after it.
        if (self->pendingCommand)
            self->storeHistoryCommand();
        self->deleteSelectedLocalAdjustments();
        self->resetAddingLocalAdjustment(None);
    };
    if (!displayConfirmPopup) {
        remove(nullptr);
        return;
    }
    // Two labels but one callback: agreeing runs the deletion, and Cancel has nothing to run.
    velControls::PopupController::instance().showPopup(new velControls::PopupContent(
        velControls::PopupContent::DoNotShowAgainPopup, tr("Warning"),
        QCoreApplication::translate("SharedTranslations", "Do you really want to delete all selected Local Adjustments?"),
        QStringLiteral("showDeleteCpPopup"), {tr("Delete now"), tr("Cancel")}, {remove}, false));
}

void LocalAdjustmentsController::processBackspaceEvent()
{
    // While a polygon is being drawn, the key takes back its latest dot. Only when there was none
    // to take does it turn to the selected adjustments, with the popup.
    if (!geometries.getControlPolygon()->removeLastAddedDot())
        removeSelectedLocalAdjustments(true);
}

void LocalAdjustmentsController::deleteSelectedLocalAdjustments()
{
    enableFilterModel();
    const Orv::Dictionary before = getCurrentCorrections();
    // The names have to be read before the rows are gone.
    const std::vector<QString> names = namesOf(model.selectionVector());
    removeLocalAdjustments(model.getSelection());
    Q_EMIT localAdjustmentsChanged();
    pushCommand(new ControlPointHistoryCommand(CommandID::CP_DELETE, historyController.get(), correctionController,
                                               getCurrentCorrections(), before, historyCategory, names));
}

void LocalAdjustmentsController::removeLocalAdjustments(const std::deque<LocalAdjustmentID>& ids)
{
    // Callers may pass the model's own selection, which shrinks during the removal, so the model
    // is given a separate copy.
    model.removeControlPoints(std::deque<LocalAdjustmentID>(ids));
    Q_EMIT localAdjustmentRemoved();
}

// ---- inking -----------------------------------------------------------------------

void LocalAdjustmentsController::setLocalAdjustmentInking(LocalAdjustmentID id, bool inking)
{
    enableFilterModel();
    if (updateLocalAdjustmentOrGroup(id, setting(&LocalAdjustment::inking, inking)))
        Q_EMIT localAdjustmentsChanged();
}

void LocalAdjustmentsController::setInkingForAllLocalAdjustments(bool inking)
{
    setInkingForAllLocalAdjustmentsImpl(inking, std::nullopt);
}

// A missing predicate means all adjustments. The signal is sent once after the loop, even if no
// flag differed.
void LocalAdjustmentsController::setInkingForAllLocalAdjustmentsImpl(bool inking,
                                                                     const std::optional<Predicate>& predicate)
{
    for (const LocalAdjustmentID id : getLocalAdjustmentIds(predicate.value_or(Predicate())))
        updateLocalAdjustment(id, setting(&LocalAdjustment::inking, inking), true);
    Q_EMIT localAdjustmentsChanged();
}

void LocalAdjustmentsController::toggleSelectedControlPointsInking()
{
    if (model.toggleSelectedControlPointsInking())
        Q_EMIT localAdjustmentsChanged();
}

// The mode has no flag of its own: it is on as soon as one adjustment shows its mask.
bool LocalAdjustmentsController::isInkingModeEnabled() const
{
    const auto& rows = model.rows();
    return std::any_of(rows.begin(), rows.end(), [](const LocalAdjustment& la) { return la.inking; });
}

// Puts back the inking flags that updateAdjustmentGeometry set aside for a gesture. Without any it
// returns at once, so callers may call it freely. An adjustment deleted since then only causes a
// warning.
void LocalAdjustmentsController::dropInkingRestorer()
{
    if (!inkingRestorer)
        return;
    // The saved list is moved out and the member emptied before the loop, because restoring sends
    // signals; a slot that comes back here then finds nothing left to restore.
    const auto saved = std::move(*inkingRestorer);
    inkingRestorer.reset();
    for (const auto& [id, inking] : saved)
        setLocalAdjustmentInking(id, inking);
}

// ---- colour picker and colours --------------------------------------------------------

void LocalAdjustmentsController::setColorPickerEnabled(bool value)
{
    if (colorPickerEnabled == value)
        return;
    colorPickerEnabled = value;
    Q_EMIT colorPickerEnabledChanged();
}

void LocalAdjustmentsController::setColorPickerSelected(bool value)
{
    if (colorPickerSelected == value)
        return;
    colorPickerSelected = value;
    Q_EMIT colorPickerSelectedChanged();
}

// Stores the choice in the one selected adjustment and in the controller's property, so that
// selecting it again later brings the state back. With none or several selected it does nothing.
void LocalAdjustmentsController::setColorPickerSelectedByUI(bool value)
{
    const auto& selection = model.getSelection();
    if (selection.size() != 1)
        return;
    updateLocalAdjustment(
        selection.front(),
        [this, value](LocalAdjustment& la) {
            if (la.colorPickerSelected == value)
                return false;
            la.colorPickerSelected = value;
            setColorPickerSelected(value);
            return true;
        },
        false);
}

// Moves the point whose colour the adjustment refers to. The edit goes through
// updateAdjustmentGeometry, so a drag makes one history step, and a return to the centre ends that
// step at once.
void LocalAdjustmentsController::moveColorPicker(LocalAdjustmentID id, QPointF mousePosition, bool withInking)
{
    if (!navigatorController)
        return;
    bool snapped = false;
    updateAdjustmentGeometry(
        id, withInking,
        [&](LocalAdjustment& la) {
            QPointF r = navigatorController->mapPreviewToNormalized(navigatorController->clampToVisibleImage(mousePosition),
                                                                    true);
            const QPointF old = la.geometry->referenceColorPoint();
            // No visible movement: the edit reports no change and the row stays as it is.
            if (qFuzzyCompare(r.x(), old.x()) && qFuzzyCompare(r.y(), old.y()))
                return false;
            const QPointF center = la.geometry->center();
            const QSize scale = zoomController ? zoomController->zoomedImageSize() : QSize(1, 1);
            const auto zoomed = [&scale](QPointF p) { return QPointF(p.x() * scale.width(), p.y() * scale.height()); };
            // Snaps back to the centre only when the point is within 10 zoomed pixels of it and
            // coming closer. From 15 to 7 pixels it snaps; from 4 to 7 it does not, or the picker
            // could not be dragged off the centre at all.
            const double toNew = distance(zoomed(center), zoomed(r));
            if (toNew < kColorPickerSnapDistance && toNew < distance(zoomed(center), zoomed(old)))
                r = center;
            la.geometry->setReferenceColorPoint(r);
            if (!updateViewGeometry(la))
                return false;
            if (r != center)
                return true;
            // A point back on the centre ends the picker for this adjustment. The signals wait
            // until after the edit, so the edit only notes that it happened.
            la.colorPickerSelected = false;
            snapped = true;
            return true;
        },
        CommandID::CP_COLOR_PICKER_POSITION);
    if (!snapped)
        return;
    // Only once the edit is in the model and its command: the views answer
    // these signals at once (the picker hides and ends its drag, which stores
    // the command), and inside the edit that split the gesture in two.
    setColorPickerSelected(false);
    setColorPickerEnabled(true);
    if (pendingCommand)
        storeHistoryCommand();
}

// Gives all selected adjustments the chosen colour as one history step. An adjustment that already
// has the colour is skipped, as is each one when there is no image to sample; if none is left, no
// step is made.
void LocalAdjustmentsController::updateSelectedCPsColor(const QColor& userColor)
{
    const Orv::Dictionary before = getCurrentCorrections();
    bool changed = false;
    for (const LocalAdjustmentID id : model.selectionVector()) {
        const bool colored =
            model.indexOf(id) >= 0 && updateLocalAdjustment(id, setting(&LocalAdjustment::color, userColor), true);
        if (!colored || !imageContainer) {
            qDebug() << "Unable to set color for CP: " << id;
            continue;
        }
        const QPointF reference = model.rows()[model.indexOf(id)].geometry->referenceColorPoint();
        // The colour difference at the reference point is turned into slider values. Sliders with
        // a location of their own in the dictionary are left out by the first flag.
        setLocalAdjustmentParameters(id, colorPicker::getCorrectionsToConvertColor(*imageContainer, reference, userColor),
                                     true, true);
        changed = true;
    }
    if (changed)
        pushCommand(new ControlPointHistoryCommand(CommandID::CP_COLOR, historyController.get(), correctionController,
                                                   getCurrentCorrections(), before, historyCategory,
                                                   namesOf(model.selectionVector())));
}

// Takes colours worked out elsewhere. The ids come unsigned and may name adjustments removed in
// the meantime; these are skipped without a warning. Nothing the user did is involved, so there is
// no history step.
void LocalAdjustmentsController::updateColors(const std::vector<std::pair<std::uint32_t, Orv::Color>>& colors)
{
    for (const auto& [id, color] : colors) {
        const QColor qColor = colorPicker::toQColor(color);
        const auto target = static_cast<LocalAdjustmentID>(id);
        if (model.indexOf(target) < 0)
            continue;
        updateLocalAdjustment(target, setting(&LocalAdjustment::color, qColor), true);
    }
}

// ---- parameters -----------------------------------------------------------------------

bool LocalAdjustmentsController::setLocalAdjustmentParameter(LocalAdjustmentID id, const QString& paramName,
                                                             double value, bool emitUpdate)
{
    return setLocalAdjustmentParameters(id, {{paramName, value}}, emitUpdate);
}

// Sets slider values by name and keeps the geometry, the open history step and the views in line
// with them. Several adjustments may change in one call. With emitUpdate off, the rows change but
// the caller has to refresh the slider rows and send the signal itself.
bool LocalAdjustmentsController::setLocalAdjustmentParameters(LocalAdjustmentID id,
                                                              const std::vector<std::pair<QString, double>>& values,
                                                              bool emitUpdate)
{
    const auto& selection = model.getSelection();
    // The whole selection follows only when id is its first entry. With 4, 7 and 9 selected, a
    // change for 4 goes to all three, while a change for 7 goes to 7 alone.
    const std::vector<LocalAdjustmentID> targets =
        !selection.empty() && selection.front() == id ? model.selectionVector() : std::vector<LocalAdjustmentID>{id};
    std::vector<LocalAdjustmentID> moved;
    bool anyChanged = false;
    for (const auto& [name, value] : values) {
        // A refused value is skipped on its own; the other pairs of the list still apply.
        if (!common::acceptedFromView(value, "setLocalAdjustmentParameters"))
            continue;
        bool pairChanged = false;
        // The history shows the value the sliders took.
        double taken = value;
        for (const LocalAdjustmentID target : targets) {
            // Left of ||, so that each target is updated even after an earlier one has changed.
            // The slider rows are not refreshed here but once at the end, after all pairs.
            pairChanged = updateLocalAdjustment(
                              target,
                              [&, target](LocalAdjustment& la) {
                                  // The position found in the adjustment's sliders is used below
                                  // as an index into sliderInfos, so both lists must have the same
                                  // length and order.
                                  if (la.sliders.size() != sliderInfos->size()) {
                                      qCritical() << "wrong sliders count" << name << la.sliders.size()
                                                  << sliderInfos->size();
                                      return false;
                                  }
                                  const auto slider = std::find_if(la.sliders.begin(), la.sliders.end(), [&](auto& s) {
                                      return s.info && s.info->name == name;
                                  });
                                  const auto position = slider - la.sliders.begin();
                                  if (slider == la.sliders.end()) {
                                      qCritical() << "wrong paramPos" << name << position << sliderInfos->size();
                                      return false;
                                  }
                                  const auto& range = (*sliderInfos)[position]->uiValueRange;
                                  // With a range of -100 to 100, a value of 130 becomes 100. A
                                  // range whose ends are equal or reversed sets no limit;
                                  // std::clamp must not be called with reversed ends.
                                  const double x = range.min < range.max ? std::clamp(value, range.min, range.max) : value;
                                  if (x == slider->value)
                                      return false;
                                  slider->value = x;
                                  taken = x;
                                  // Some parameters also shape the mask, so the geometry gets the
                                  // value too. Other targets whose geometry took it are noted and
                                  // passed on after the loop, once their rows are final.
                                  if (la.geometry && la.geometry->setMaskParam(name, x) && target != id)
                                      moved.push_back(target);
                                  return true;
                              },
                              false) ||
                          pairChanged;
        }
        // While a slider is dragged, its open step is kept current: each change replaces the state
        // after and the value shown, and the state before stays from the start of the drag.
        if (pairChanged && pendingCommand) {
            pendingCommand->setDictionary(getCurrentCorrections());
            pendingCommand->setValue(taken);
        }
        anyChanged = anyChanged || pairChanged;
    }
    // The rows are looked up again here, because the updates above have replaced them.
    for (const LocalAdjustmentID target : moved) {
        const int row = model.indexOf(target);
        if (row >= 0)
            geometries.updateGeometry(target, model.rows()[row].geometry);
    }
    if (anyChanged && emitUpdate) {
        model.refreshSliderParametersModel(laTypeIsOld());
        Q_EMIT localAdjustmentsChanged();
    }
    return anyChanged;
}

// Takes the values from a dictionary keyed by parameter name. Unlike the overload with a list, it
// changes this one adjustment and not the rest of the selection. Keys that are missing or hold no
// number leave their slider alone. No history step is made or updated.
bool LocalAdjustmentsController::setLocalAdjustmentParameters(LocalAdjustmentID id, const Orv::Dictionary& values,
                                                              bool skipRouted, bool emitUpdate)
{
    const bool changed = updateLocalAdjustment(
        id,
        [&](LocalAdjustment& la) {
            bool any = false;
            for (LocalAdjustment::Slider& slider : la.sliders) {
                if (!slider.info || (skipRouted && slider.info->locationInDic))
                    continue;
                bool isNumber = false;
                const double value = values.GetValueForKey(slider.info->name.toStdString()).AsDouble(&isNumber);
                if (isNumber && value != slider.value) {
                    slider.value = value;
                    any = true;
                }
            }
            return any;
        },
        emitUpdate);
    if (changed && emitUpdate)
        Q_EMIT localAdjustmentsChanged();
    return changed;
}

// Opens the step for a slider drag and has to be called before the first value changes. The same
// state is passed as before and after; setLocalAdjustmentParameters moves the latter along. If
// nothing changes, storeHistoryCommand finds both equal and drops the step.
void LocalAdjustmentsController::createParameterHistoryCommand(LocalAdjustmentID id, const QString& paramName,
                                                               double value, const QString& units)
{
    enableFilterModel();
    const Orv::Dictionary before = getCurrentCorrections();
    // With a selection, the step names all of it, even if id is another adjustment; without one,
    // just id.
    const std::vector<LocalAdjustmentID> ids =
        model.getSelection().empty() ? std::vector<LocalAdjustmentID>{id} : model.selectionVector();
    // Ungrouped adjustments are listed by their own names, and a group appears once under the
    // group's name.
    std::vector<QString> names = model.getRegularNames(ids);
    for (const auto& [group, members] : model.getGroupNames(ids))
        names.push_back(group);
    setPendingCommand(new ControlPointParameterCommand(CommandID::CP_PARAM, historyController.get(),
                                                       correctionController, before, before, historyCategory, names,
                                                       paramName, units, QVariant(value)));
}

// The opposite direction of setMaskParam: reads the named values from the geometry after it was
// changed directly and puts them in the sliders. Names the geometry does not know are left out. No
// signal is sent, so the caller has to finish with one.
bool LocalAdjustmentsController::syncMaskParameters(LocalAdjustmentID id, const QStringList& names)
{
    const int row = model.indexOf(id);
    if (row < 0 || !model.rows()[row].geometry)
        return false;
    std::vector<std::pair<QString, double>> values;
    for (const QString& name : names) {
        if (const std::optional<double> value = model.rows()[row].geometry->maskParam(name))
            values.emplace_back(name, *value);
    }
    return setLocalAdjustmentParameters(id, values, false);
}

void LocalAdjustmentsController::refreshSliderParameters()
{
    if (!correctionController.expired())
        model.refreshSliderParametersModel(laTypeIsOld());
}

void LocalAdjustmentsController::resetSelectedLocalAdjustments()
{
    const Orv::Dictionary before = getCurrentCorrections();
    // Collects the adjustments that really changed; these alone are named in the history step.
    std::vector<LocalAdjustmentID> noted;
    for (const LocalAdjustmentID id : model.selectionVector()) {
        updateLocalAdjustment(
            id,
            [&](LocalAdjustment& la) {
                bool changed = false;
                // The two lists can differ in length, so the loop stops at the shorter one.
                for (std::size_t i = 0; i < la.sliders.size() && i < sliderInfos->size(); ++i) {
                    const double value = (*sliderInfos)[i]->defaultValue;
                    changed = changed || la.sliders[i].value != value;
                    la.sliders[i].value = value;
                }
                if (la.geometry) {
                    changed = changed || la.geometry->referenceDiffersFromCenter();
                    // The reference point returns to the centre, which undoes a moved colour
                    // picker.
                    la.geometry->setReferenceColorPoint(la.geometry->center());
                }
                la.colorPickerSelected = false;
                if (changed)
                    noted.push_back(la.id);
                // True even when no value changed, because colorPickerSelected was cleared and the
                // copy has to be written back for that; changed alone decides about the history.
                return true;
            },
            true);
    }
    // The reference points are on their centres again, so the picker is free for use and not
    // active, whether or not a step follows.
    setColorPickerSelected(false);
    setColorPickerEnabled(true);
    if (noted.empty())
        return;
    pushCommand(new ControlPointHistoryCommand(CommandID::CP_RESET, historyController.get(), correctionController,
                                               getCurrentCorrections(), before, historyCategory, namesOf(noted)));
    Q_EMIT localAdjustmentsChanged();
}

// ---- gestures of the geometry controllers ------------------------------------------------

void LocalAdjustmentsController::updateAdjustmentGeometry(LocalAdjustmentID id, bool withInking,
                                                          const EditFunction& edit, CommandID commandId)
{
    // Needed only for the call that opens the step. It is read before the inking below changes, so
    // the step starts from the user's own flags and not from the temporary ones.
    const Orv::Dictionary before = pendingCommand ? Orv::Dictionary() : getCurrentCorrections();
    // During such a drag only the mask being moved is shown. The flags of all rows are saved once,
    // on the first call; saving again later would overwrite them with the temporary state.
    if (withInking && !inkingRestorer) {
        std::vector<std::pair<LocalAdjustmentID, bool>> saved;
        for (const LocalAdjustment& la : model.rows())
            saved.emplace_back(la.id, la.inking);
        setInkingForAllLocalAdjustments(false);
        setLocalAdjustmentInking(id, true);
        // Set only after the two calls above, which send signals while the flags are still being
        // changed.
        inkingRestorer = std::move(saved);
    } else if (!withInking && inkingRestorer) {
        // A further move without inking ends the temporary display in the middle of the gesture.
        dropInkingRestorer();
    }
    if (!updateLocalAdjustment(id, edit, true)) {
        qWarning() << "Failed to set geometry for id " << id;
        return;
    }
    // An open step is updated before the signal, so a slot that stores the step at once stores the
    // new state.
    if (pendingCommand)
        pendingCommand->setDictionary(getCurrentCorrections());
    Q_EMIT localAdjustmentMoved();
    if (!pendingCommand)
        setPendingCommand(new ControlPointHistoryCommand(commandId, historyController.get(), correctionController,
                                                         getCurrentCorrections(), before, historyCategory,
                                                         namesOf({id})));
}

// Like updateAdjustmentGeometry, but for a single named value, whose number and units the history
// shows. It leaves the inking alone. The first call opens the step, and later ones replace its end
// state and value.
void LocalAdjustmentsController::updateAdjustmentParameter(LocalAdjustmentID id, const EditFunction& edit,
                                                           CommandID commandId, const QString& paramName,
                                                           const QString& units, double value)
{
    const Orv::Dictionary before = pendingCommand ? Orv::Dictionary() : getCurrentCorrections();
    if (!updateLocalAdjustment(id, edit, true)) {
        qWarning() << "Failed to set geometry parameter for id " << id;
        return;
    }
    // The step belongs to the same gesture as long as it is pending, so its name and first state
    // stay and only the result is brought up to date.
    if (pendingCommand) {
        pendingCommand->setDictionary(getCurrentCorrections());
        pendingCommand->setValue(value);
        Q_EMIT localAdjustmentsChanged();
        return;
    }
    Q_EMIT localAdjustmentsChanged();
    setPendingCommand(new ControlPointParameterCommand(commandId, historyController.get(), correctionController,
                                                       getCurrentCorrections(), before, historyCategory,
                                                       namesOf({id}), paramName, units, QVariant(value)));
}

// ---- plain properties ---------------------------------------------------------------------

void LocalAdjustmentsController::setIsGroupingPossible(bool value)
{
    if (isGroupingPossible == value)
        return;
    isGroupingPossible = value;
    Q_EMIT isGroupingPossibleChanged(value);
}

void LocalAdjustmentsController::setIsUngroupingPossible(bool value)
{
    if (isUngroupingPossible == value)
        return;
    isUngroupingPossible = value;
    Q_EMIT isUngroupingPossibleChanged();
}

void LocalAdjustmentsController::setSelectedGroupTypename(const QString& value)
{
    selectedGroupTypename = value;
    Q_EMIT selectedGroupTypenameChanged();
}

bool LocalAdjustmentsController::getShowAntenna() const
{
    // The value lives in the settings and not in a member; without a stored one the antenna is
    // shown.
    return settings.prefixedValue(QStringLiteral("showAntenna"), true).toBool();
}

void LocalAdjustmentsController::setShowAntenna(bool value)
{
    if (getShowAntenna() == value)
        return;
    settings.setPrefixedValue(QStringLiteral("showAntenna"), value);
    Q_EMIT showAntennaChanged();
}

void LocalAdjustmentsController::setEffectOverlayEnabled(bool value)
{
    if (effectOverlayEnabled == value)
        return;
    effectOverlayEnabled = value;
    Q_EMIT effectOverlayEnabledChanged();
}

// ---- the state in the corrections --------------------------------------------------------------

Orv::ValueArray LocalAdjustmentsController::getLocalAdjustmentsParameters()
{
    Orv::ValueArray array;
    for (const LocalAdjustment& la : model.rows())
        array.Append(Orv::Value(LocalAdjustment::toDictionary(la, isAdvanced)));
    return array;
}

// Writes the selection, groups, names and counters beside the adjustments; applyUIParams reads
// them back under the same keys, so both have to change together. withoutInking leaves the mask
// display out of the entries, for states in which it should not count.
Orv::Dictionary LocalAdjustmentsController::getUIParams(bool withoutInking)
{
    Orv::Dictionary state;
    Orv::ValueArray selected;
    for (const int id : model.getSelection())
        selected.Append(Orv::Value(static_cast<std::int32_t>(id)));
    state.SetValueForKey("SelectedCpIds", Orv::Value(selected));

    // In id order, so that equal states give equal dictionaries.
    std::map<int, std::deque<int>> groups(model.getGroups().begin(), model.getGroups().end());
    Orv::ValueArray storedGroups;
    for (const auto& [main, members] : groups) {
        Orv::ValueArray ids;
        for (const int id : members)
            ids.Append(Orv::Value(static_cast<std::int32_t>(id)));
        // Each group is a dictionary with one key, the main's id as text. A main 3 with the
        // members 3, 5 and 8 is stored as "3" with the list 3, 5, 8.
        Orv::Dictionary group;
        group.SetValueForKey(std::to_string(main), Orv::Value(ids));
        storedGroups.Append(Orv::Value(group));
    }
    state.SetValueForKey("Groups", Orv::Value(storedGroups));

    Orv::ValueArray infos;
    for (const LocalAdjustment& la : model.rows())
        infos.Append(Orv::Value(LocalAdjustment::toUIInfoDictionary(la, withoutInking)));
    state.SetValueForKey("CPsInfo", Orv::Value(infos));
    state.SetValueForKey("GroupNextInd", Orv::Value(static_cast<std::int32_t>(nextGroupIndex)));

    Orv::Dictionary realNames;
    for (const auto& [id, name] : model.getSavedNames())
        realNames.SetValueForKey(std::to_string(id), Orv::Value(name));
    state.SetValueForKey("GroupRealNames", Orv::Value(realNames));
    // Stored so that adjustments hidden as a whole are hidden again after reading.
    state.SetValueForKey("localAdjustmentForcedInvisible", Orv::Value(forcedInvisible));
    for (const auto& [kind, key] : counterKeys())
        state.SetValueForKey(key, Orv::Value(static_cast<std::int32_t>(nextTypeIndex.next(kind))));
    return state;
}

// Reads the stored entries into out, without touching the model. Entries that cannot be read or
// that repeat an id are left out, so out may be shorter than cps, but its ids are unique. The
// caller has to fit the selection and groups to what was read.
void LocalAdjustmentsController::readLocalAdjustments(std::vector<LocalAdjustment>& out, const Orv::ValueArray& cps,
                                                      const Orv::Dictionary& uiParams)
{
    const Orv::ValueArray infos = uiParams.GetValueForKey("CPsInfo").AsValueArray();
    const bool tamber = common::ApplicationConfiguration::instance().type() == common::ApplicationConfiguration::Tamber;
    std::set<LocalAdjustmentID> read;
    for (const Orv::Value& element : cps) {
        if (read.size() >= kMaxStoredLocalAdjustments)
            break;
        const Orv::Dictionary dictionary = element.AsDictionary();
        // The colour filters' application writes each adjustment as an entry
        // that is its own geometry, its id among its UI values.
        const bool colorFilterEntry =
            !dictionary.GetValueForKey("Geometry").IsValid() && dictionary.GetValueForKey("UIParams").IsValid();
        // Both readers get the controller's own descriptions, not the list currently in
        // sliderInfos. No source of ids is passed, so an entry whose id is not a number is
        // refused.
        std::optional<LocalAdjustment> la = colorFilterEntry
                                                ? LocalAdjustment::fromGeometry(dictionary, infos, *ownSliderInfos)
                                                : LocalAdjustment::fromDictionary(dictionary, infos, *ownSliderInfos);
        if (!la)
            continue;
        // Stored lists come from files: a second entry of one id would break every lookup by id.
        if (!read.insert(la->id).second) {
            qWarning() << "Skipped a second local adjustment with id" << la->id;
            continue;
        }
        // Stored sizes can exceed what the editor allows and are limited here, before the geometry
        // is used to sample a colour or to draw.
        keepWithinEditorLimits(la->geometry, maxCpRadius);
        if (tamber && imageContainer && la->geometry) {
            const QPointF reference = la->geometry->referenceColorPoint();
            la->color = colorPicker::toQColor(imageContainer->getOutputColorAtPoint(
                static_cast<float>(reference.x()), static_cast<float>(reference.y())));
        }
        // Runs once the geometry and colour are final and before the entry is moved away, with the
        // stored dictionary at hand for further keys.
        onLocalAdjustmentRead(*la, dictionary);
        out.push_back(std::move(*la));
    }
}

// Called for each accepted entry; this implementation has nothing to add.
void LocalAdjustmentsController::onLocalAdjustmentRead(LocalAdjustment&, const Orv::Dictionary&) {}

// Replaces the whole state with a stored one. Rows, counters, selection and groups are prepared
// aside and given to the model in one call. Missing or unfitting values fall back to defaults or
// are dropped, so an incomplete state can still be read.
void LocalAdjustmentsController::applyUIParams(const Orv::ValueArray& cps, const Orv::Dictionary& uiParams)
{
    std::vector<LocalAdjustment> read;
    readLocalAdjustments(read, cps, uiParams);
    // Has to be set before the loop below, as updateViewGeometry derives each visible flag from
    // it.
    forcedInvisible = uiParams.GetValueForKey("localAdjustmentForcedInvisible").AsBool();
    for (LocalAdjustment& la : read)
        updateViewGeometry(la);

    bool isNumber = false;
    const int groupIndex = uiParams.GetValueForKey("GroupNextInd").AsInt(&isNumber);
    nextGroupIndex = isNumber ? groupIndex : 1;
    for (const auto& [kind, key] : counterKeys()) {
        const int stored = uiParams.GetValueForKey(key).AsInt(&isNumber);
        const auto count = std::count_if(read.begin(), read.end(), [kind = kind](const LocalAdjustment& la) {
            return la.geometry && la.geometry->type() == kind;
        });
        // States without a counter get one from the number of adjustments read: with three of a
        // kind the next one is 4. A stored counter is preferred because it also remembers deleted
        // ones, whose numbers are then not given again.
        nextTypeIndex.setNext(kind, isNumber ? stored : static_cast<int>(count) + 1);
    }
    std::set<LocalAdjustmentID> ids;
    for (const LocalAdjustment& la : read)
        ids.insert(la.id);
    // The set is ordered, so its last element is the largest id. With 1, 2 and 7 read, new ids
    // continue after 7, and the gaps are not filled.
    nextId = ids.empty() ? firstId() : numberAfter(*ids.rbegin());

    // The stored selection and groups keep only the ids that were read.
    std::deque<int> selection;
    for (const Orv::Value& id : uiParams.GetValueForKey("SelectedCpIds").AsValueArray()) {
        // Entries that are not numbers, were not read or appear twice are dropped; the order of
        // the rest is kept.
        const int value = id.AsInt(&isNumber);
        if (isNumber && ids.count(value) &&
            std::find(selection.begin(), selection.end(), value) == selection.end())
            selection.push_back(value);
    }
    LocalAdjustmentsModel::Groups groups;
    for (const auto& [main, members] : vel::plugin::common::getGroups(uiParams)) {
        // A group whose main was not read has nothing to stand under and is left out.
        if (!ids.count(main))
            continue;
        std::deque<int> kept;
        for (const int member : members) {
            if (ids.count(member) && std::find(kept.begin(), kept.end(), member) == kept.end())
                kept.push_back(member);
        }
        // The main must be the first member. For main 3, the list 3, 5, 99 with 99 unread becomes
        // 3, 5, while the list 5, 3 drops the group. Its adjustments stay as rows.
        if (kept.empty() || kept.front() != main)
            continue;
        groups.emplace(main, std::move(kept));
    }
    LocalAdjustmentsModel::SavedNames savedNames;
    for (const auto& [id, name] : vel::plugin::common::getGroupsRealNames(uiParams))
        savedNames.emplace(id, name);
    // Everything is handed over together, so the model does not see a selection or group that
    // names rows it does not have. The local containers are moved from and must not be used after
    // this.
    model.setLocalAdjustments(std::move(read), std::move(selection), std::move(groups), std::move(savedNames));
    Q_EMIT slidersBlockHeaderChanged();
    Q_EMIT localAdjustmentsChanged();
    // Called directly, because onSelectionChanged checks only when the number of selected
    // adjustments changes, and the new state may have the same number.
    validateIsGroupingOrUngroupingPossible();
}

// Writes into the corrections which adjustments have to show their mask. An adjustment is listed
// when its entry has inking on and its id is among the enabled ones. The array is written even
// when empty, so an older list does not stay behind.
void LocalAdjustmentsController::addRasterizationMaskArray(Orv::Dictionary& corrections,
                                                           const Orv::Dictionary& laState,
                                                           const std::string& dynamicFilterKey,
                                                           const Orv::Dictionary& uiParams)
{
    const Orv::ValueArray infos = laState.GetValueForKey("CPsInfo").AsValueArray();
    // laState supplies the inking entries in any case. uiParams, when it has content, replaces it
    // only as the source for finding the enabled ids.
    const Orv::Dictionary& source = uiParams.Empty() ? laState : uiParams;
    const std::set<std::string> enabled = vel::plugin::common::getEnabledCPIds(
        vel::ValueToJson(Orv::Value(corrections)), vel::ValueToJson(Orv::Value(source)), dynamicFilterKey);
    Orv::ValueArray masks;
    for (const Orv::Value& info : infos) {
        const Orv::Dictionary entry = info.AsDictionary();
        // Ids are compared and written as text, the form in which the helper returns them.
        const std::string id = std::to_string(entry.GetValueForKey("Id").AsInt());
        if (entry.GetValueForKey("Inking").AsBool() && enabled.count(id))
            masks.Append(Orv::Value(id));
    }
    corrections.SetValueForKey("RasterizationMaskArray", Orv::Value(masks));
}

// Converts classic adjustments and adds them. Each one is converted within its own try block, so a
// failure is logged and the others still get in. No history step is made here.
void LocalAdjustmentsController::insertLAs(const std::vector<LocalAdjustment>& las, const QMap<int, QString>& names)
{
    for (const LocalAdjustment& la : las) {
        try {
            // The new name is looked up by the classic id; without an entry QMap::value gives an
            // empty string.
            LocalAdjustment converted = convertClassicToAdvanced(la, names.value(la.id));
            // The converted ids sit where new ones are counted: a taken one gets a new id,
            // and new ids and default names continue after them.
            if (model.indexOf(converted.id) >= 0)
                converted.id = takeNextId();
            // Only ever raises the counter, so a converted adjustment with a low id does not bring
            // ids already given back into use.
            nextId = std::max(nextId, numberAfter(converted.id));
            if (converted.geometry)
                nextTypeIndex.noteName(converted.geometry->type(), converted.name);
            insertLocalAdjustment(converted);
            Q_EMIT localAdjustmentAdded(converted.id, true);
        } catch (const std::exception& error) {
            qCritical().noquote() << "Failed to convert LA: " << error.what();
        }
    }
}

} // namespace ui::controlPoint
