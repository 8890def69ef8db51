/*
 * Gives QML and C++ gesture code one QObject interface to a list of local adjustments, and serves
 * as a base whose virtual methods a more specialised controller can replace. The rows live in the
 * embedded LocalAdjustmentsModel; what the UI binds to beyond them is mostly cached in plain
 * fields here, with change signals telling bindings to read again. Edits arrive as an id plus a
 * function to apply, and the matching history command can wait in pendingCommand until the gesture
 * is stored or dropped. Saved state travels as two halves, an array of adjustments and a
 * dictionary of UI parameters, which applyUIParams() takes together.
 */
#pragma once

#include "controlPoint/AdjustmentNaming.h"
#include "customTypes/PreviewZoneTargets.h"
#include "controlPoint/ILocalAdjustmentsController.h"
#include "controlPoint/LAGeometriesManager.h"
#include "controlPoint/LocalAdjustmentsModel.h"
#include "controlPoint/LocalAdjustmentSelectType.h"

#include <QMap>
#include <QPointF>
#include <QRect>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vel::plugin::logic {
// Forward declarations suffice because this header holds these types just through smart pointers,
// raw pointers or references. The .cpp needs the full definitions.
class IGeneralProcessingEngine;
class IImageContainer;
} // namespace vel::plugin::logic
namespace ui::common {
class MixpanelEventSender;
}
namespace ui::settings {
class Settings;
}
namespace ui::history {
// Owned through the unique_ptr pendingCommand, so code that destroys or resets that pointer must
// see the complete type, not this declaration.
class HistoryCommandBase;
}

namespace ui::controlPoint {

// The owner of the local adjustments of one image, classic or advanced: the
// one place where they are created, selected, switched, shown, edited and
// recorded in the history. Every edit goes through a copy of one adjustment
// that is written back to its row; every finished gesture is one history
// step holding the complete corrections before and after it. Positions from
// QML are preview pixels; geometries are kept normalized. GUI thread only.
class LocalAdjustmentsController : public ILocalAdjustmentsController, public velControls::IPreviewLocalAdjustments {
    Q_OBJECT
    Q_INTERFACES(ui::velControls::IPreviewLocalAdjustments)
    Q_PROPERTY(ui::controlPoint::Type addingLocalAdjustment READ getAddingLocalAdjustment WRITE
                   resetAddingLocalAdjustment NOTIFY addingLocalAdjustmentChanged)
    Q_PROPERTY(int selectedCpAmount READ getSelectedCpAmount NOTIFY selectedCpAmountChanged)
    Q_PROPERTY(QString slidersBlockHeader READ getSlidersBlockHeader NOTIFY slidersBlockHeaderChanged)
    Q_PROPERTY(bool isUngroupingPossible READ getIsUngroupingPossible WRITE setIsUngroupingPossible NOTIFY
                   isUngroupingPossibleChanged)
    Q_PROPERTY(bool isGroupingPossible READ getIsGroupingPossible WRITE setIsGroupingPossible NOTIFY
                   isGroupingPossibleChanged)
    Q_PROPERTY(QVariantList supportedTypes READ getSupportedTypes CONSTANT)
    Q_PROPERTY(QString selectedGroupTypename READ getSelectedGroupTypename WRITE setSelectedGroupTypename NOTIFY
                   selectedGroupTypenameChanged)
    Q_PROPERTY(bool showAntenna READ getShowAntenna WRITE setShowAntenna NOTIFY showAntennaChanged)
    Q_PROPERTY(ui::controlPoint::LAGeometriesManager* geometries READ getGeometries CONSTANT)
    Q_PROPERTY(ui::controlPoint::LocalAdjustmentsModel* localAdjustmentsModel READ getModelObject CONSTANT)
    Q_PROPERTY(QAbstractItemModel* localAdjustmentsProxyModel READ localAdjustmentsProxyModel CONSTANT)
    Q_PROPERTY(bool colorPickerAvailable READ getColorPickerAvailable NOTIFY colorPickerAvailableChanged)
    Q_PROPERTY(bool colorPickerSelected READ getColorPickerSelected WRITE setColorPickerSelectedByUI NOTIFY
                   colorPickerSelectedChanged)
    Q_PROPERTY(bool colorPickerEnabled READ getColorPickerEnabled NOTIFY colorPickerEnabledChanged)
    Q_PROPERTY(bool effectOverlayEnabled READ getEffectOverlayEnabled WRITE setEffectOverlayEnabled NOTIFY
                   effectOverlayEnabledChanged)

public:
    using Predicate = std::function<bool(const LocalAdjustment&)>;

    // Throws std::invalid_argument for a type name that is no kind.
    LocalAdjustmentsController(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                               std::shared_ptr<vel::plugin::logic::IImageContainer> imageContainer,
                               image::ZoomUIController* zoomController,
                               image::NavigatorUIController* navigatorController,
                               const std::vector<VelParameterInfo>& parameterDescriptions,
                               std::shared_ptr<history::HistoryCommandController> historyController,
                               const QVariantList& supportedTypeNames,
                               std::shared_ptr<common::MixpanelEventSender> statistics,
                               settings::Settings& settings, bool isAdvanced, bool neutralAddingSupported,
                               QObject* parent = nullptr);
    // Defined out of line because destroying pendingCommand needs the full HistoryCommandBase;
    // defaulting it here would force that include on users of the header.
    ~LocalAdjustmentsController() override;

    // Editing from QML.
    Q_INVOKABLE void groupSelectedLocalAdjustments();
    Q_INVOKABLE void ungroupSelectedLocalAdjustments();
    Q_INVOKABLE virtual void copySelectedLocalAdjustments();
    // Parameter types are spelled with their full namespaces although this code already sits
    // inside them: moc records type names as text, and the QML call is matched against that text.
    Q_INVOKABLE virtual void copyLocalAdjustments(const std::vector<ui::controlPoint::LocalAdjustmentID>& ids2Copy,
                                                  bool withOffset);
    // Preview pixels; the new id, or -1 when the adding type makes nothing.
    Q_INVOKABLE ui::controlPoint::LocalAdjustmentID addLocalAdjustment(QPointF center) override;
    // Takes whole preview pixels, whereas the virtual selectLocalAdjustmentsInRect() expects a
    // normalized QRectF, so the rectangle has to be converted before it is passed on.
    Q_INVOKABLE void selectLocalAdjustmentsByRect(QRect rect, bool deselectOthers);
    // Default arguments are chosen by the static type of the caller's pointer, not by the override
    // that runs. An override must repeat emitUpdate = true, or the same call would behave
    // differently through a base and a derived pointer.
    Q_INVOKABLE virtual bool setLocalAdjustmentParameter(ui::controlPoint::LocalAdjustmentID id,
                                                         const QString& paramName, double value,
                                                         bool emitUpdate = true);
    Q_INVOKABLE virtual void resetSelectedLocalAdjustments();
    Q_INVOKABLE virtual void setLocalAdjustmentHovered(ui::controlPoint::LocalAdjustmentID id, bool hovered);
    Q_INVOKABLE virtual void activateLocalAdjustment(ui::controlPoint::LocalAdjustmentID id, bool active);
    Q_INVOKABLE virtual void activateAllLocalAdjustments(bool activate);
    Q_INVOKABLE void setLocalAdjustmentInking(ui::controlPoint::LocalAdjustmentID id, bool inking);
    Q_INVOKABLE virtual void setInkingForAllLocalAdjustments(bool inking);
    Q_INVOKABLE virtual void selectLocalAdjustment(ui::controlPoint::LocalAdjustmentID id, bool select,
                                                   ui::controlPoint::LocalAdjustmentSelectTypeClass::Value selectType);
    Q_INVOKABLE void deselectAllLocalAdjustments() override;
    Q_INVOKABLE virtual void selectAllLocalAdjustments();
    Q_INVOKABLE virtual void createParameterHistoryCommand(ui::controlPoint::LocalAdjustmentID id,
                                                           const QString& paramName, double value,
                                                           const QString& units);
    Q_INVOKABLE void storeHistoryCommand() override;
    // Not invokable, unlike storeHistoryCommand(): QML can finish a step, but abandoning one is
    // left to C++ callers.
    void dropHistoryCommand() override;
    // Zero means that no step is pending, whatever pendingStepNumber still holds. With the counter
    // at 3 this gives 3 while a command waits and 0 once pendingCommand is empty. The counter
    // itself starts at 0, so it must be raised before a waiting command can be told apart from
    // none.
    std::uint64_t pendingStep() const override { return pendingCommand ? pendingStepNumber : 0; }
    Q_INVOKABLE void updateLocalAdjustmentsVisibleStatus(bool visible) override;
    Q_INVOKABLE virtual void updateSelectedCPsColor(const QColor& userColor);
    Q_INVOKABLE virtual void invertSelectedLocalAdjustments();
    // Passing false skips the question to the user. As with other virtual methods that have
    // defaults, an override has to keep the same default value.
    Q_INVOKABLE virtual void removeSelectedLocalAdjustments(bool displayConfirmPopup = true);
    // Every adjustment of the image (of the active filter for a filter's
    // controller), after the same question; nothing when there is none.
    Q_INVOKABLE void removeAllLocalAdjustments();
    Q_INVOKABLE void processBackspaceEvent();
    Q_INVOKABLE bool rename(ui::controlPoint::LocalAdjustmentID id, const QString& newName);
    Q_INVOKABLE virtual void toggleSelectedControlPointsInking();
    Q_INVOKABLE double getMaxCpRadius() override { return maxCpRadius; }
    Q_INVOKABLE void moveColorPicker(ui::controlPoint::LocalAdjustmentID id, QPointF mousePosition, bool withInking);
    // Fixed at construction, so QML may read it once; there is no change signal to wait for.
    Q_INVOKABLE bool isNeutralLaAddingSupported() const { return neutralAddingSupported; }

    // Appends a finished adjustment (a paste, a conversion).
    void addLocalAdjustment(const LocalAdjustment& la, bool isConverted);
    bool isNeutralAdding() const override;
    // The one place to override for a different cursor: addingCursorImage(), which the preview
    // zone uses, forwards here and follows the override.
    virtual QString getAddingCursor() const;

    // What the preview zone asks while a click or drag on the image adds one.
    Type addingLocalAdjustment() const override { return addingType; }
    QString addingCursorImage() const override { return getAddingCursor(); }
    // The one added last: the zone drags the outer point of a new line.
    LocalAdjustmentID currentLocalAdjustmentId() const { return lastAddedId; }
    void moveOuterPointOfCurrentLine(QPointF position) override;
    void emitControlLineStored() override { Q_EMIT controlLineStored(); }
    // Carries a reference rather than a copy, and is empty when there is nothing to refer to.
    // Check it before use, and do not keep it across calls that add, remove or rewrite
    // adjustments.
    std::optional<std::reference_wrapper<const LocalAdjustment>> getCpById(LocalAdjustmentID id) const override;
    bool isIncompletePolygonPresent() const override;
    // Not a plain getter: taking an id uses it up, so call it once per new adjustment and keep the
    // result.
    LocalAdjustmentID takeNextId();
    int takeNextTypeIndex(const Geometry& geometry);
    void rollbackLocalAdjustmentCreation(Type type) override;
    void setColorPickerEnabled(bool value);
    // Separate from setColorPickerSelectedByUI(), which is the WRITE accessor of the property.
    // Code that changes the state itself calls this one, so the two origins can be handled
    // differently.
    void setColorPickerSelected(bool value);
    void setIsGroupingPossible(bool value);
    void setIsUngroupingPossible(bool value);

    // Edits the geometry controllers and sliders send during a gesture.
    void updateAdjustmentGeometry(LocalAdjustmentID id, bool withInking, const EditFunction& edit,
                                  CommandID commandId) override;
    void updateAdjustmentParameter(LocalAdjustmentID id, const EditFunction& edit, CommandID commandId,
                                   const QString& paramName, const QString& units, double value) override;
    // Differs from the protected overload by argument count: this one takes name and value pairs
    // in a chosen order, the other a dictionary and an extra skipRouted flag.
    bool setLocalAdjustmentParameters(LocalAdjustmentID id, const std::vector<std::pair<QString, double>>& values,
                                      bool emitUpdate);
    bool syncMaskParameters(LocalAdjustmentID id, const QStringList& names) override;
    void refreshSliderParameters() override;
    void updateColors(const std::vector<std::pair<std::uint32_t, Orv::Color>>& colors) override;
    // Returns the ids by value, so the result stays valid while rows change, and its deque type
    // can go straight into removeLocalAdjustments().
    std::deque<LocalAdjustmentID> getLocalAdjustmentIds(const Predicate& predicate) const override;
    // Works on the adjustment passed in by reference, not on an id, so a caller holding a copy
    // still has to write that copy back to its row.
    bool updateViewGeometry(LocalAdjustment& adjustment) override;
    void enableFilterModel() override;

    // The state in the corrections.
    void addRasterizationMaskArray(Orv::Dictionary& corrections, const Orv::Dictionary& laState,
                                   const std::string& dynamicFilterKey, const Orv::Dictionary& uiParams) override;
    // Held weakly, so this call does not keep the correction controller alive.
    void setCorrectionController(std::weak_ptr<IVelCorrectionController> controller) override;
    void reset() override;
    // One half of the saved state; getUIParams() gives the other. applyUIParams() expects both, so
    // take them at the same moment or they may describe different sets of adjustments.
    Orv::ValueArray getLocalAdjustmentsParameters() override;
    Orv::Dictionary getUIParams(bool withoutInking) override;
    void applyUIParams(const Orv::ValueArray& cps, const Orv::Dictionary& uiParams) override;
    // Results go into the caller's vector instead of the model, so reading saved state can be
    // separated from inserting it with insertLAs().
    virtual void readLocalAdjustments(std::vector<LocalAdjustment>& out, const Orv::ValueArray& cps,
                                      const Orv::Dictionary& uiParams);
    void insertLAs(const std::vector<LocalAdjustment>& las, const QMap<int, QString>& names) override;
    // Returns a vector by value: changing its elements does not touch the model. Use
    // updateLocalAdjustment() for that, and avoid calling this repeatedly in a loop over many
    // adjustments.
    std::vector<LocalAdjustment> getLocalAdjustments() const override { return model.rows(); }
    // Has the same map type that insertLAs() takes for its names, so names can be carried along
    // when adjustments move to another controller.
    QMap<int, QString> getNamesForMigration() const override { return model.getNamesForMigration(); }

    Type getAddingLocalAdjustment() const override { return addingType; }
    // Serves as the WRITE accessor of addingLocalAdjustment, so an assignment from QML runs this
    // method and not a bare field store.
    void resetAddingLocalAdjustment(Type type) override;
    int getSelectedCpAmount() const { return selectedCpAmount; }
    // No field caches this text, so slidersBlockHeaderChanged has to be emitted whenever something
    // it is built from changes; otherwise QML keeps showing the old header.
    QString getSlidersBlockHeader() const;
    bool getIsUngroupingPossible() const { return isUngroupingPossible; }
    bool getIsGroupingPossible() const { return isGroupingPossible; }
    QVariantList getSupportedTypes() const { return supportedTypes; }
    QString getSelectedGroupTypename() const { return selectedGroupTypename; }
    void setSelectedGroupTypename(const QString& value);
    // Not backed by a field of this class, unlike the neighbouring flags, hence the out-of-line
    // getter and setter.
    bool getShowAntenna() const;
    void setShowAntenna(bool value);
    // Points to a member, so it lives exactly as long as the controller and must never be deleted.
    // Exposing it as a property rather than an invokable also keeps QML from claiming ownership of
    // it.
    LAGeometriesManager* getGeometries() { return &geometries; }
    LocalAdjustmentsModel* getModelObject() { return &model; }
    const LocalAdjustmentsModel& getModel() const { return model; }
    // Here the "proxy" is the model itself, unfiltered. An override may return a real proxy, but
    // must give the same pointer for the object's whole life, because the property is declared
    // CONSTANT.
    virtual QAbstractItemModel* localAdjustmentsProxyModel() { return &model; }
    bool getColorPickerAvailable() const { return colorPickerAvailable; }
    bool getColorPickerSelected() const { return colorPickerSelected; }
    void setColorPickerSelectedByUI(bool value);
    bool getColorPickerEnabled() const { return colorPickerEnabled; }
    bool getEffectOverlayEnabled() const { return effectOverlayEnabled; }
    void setEffectOverlayEnabled(bool value);
    int localAdjustmentsCount() const override { return model.rowCount(); }
    LocalAdjustmentID getSelectionAnchor() const { return model.rangeAnchorId(); }
    bool updateLocalAdjustment(LocalAdjustmentID id, const EditFunction& edit, bool refreshSliders) override;
    void removeLocalAdjustments(const std::deque<LocalAdjustmentID>& ids) override;
    bool isAdvancedController() const { return isAdvanced; }

Q_SIGNALS:
    // The notify signal of effectOverlayEnabled is not declared in this list; the property relies
    // on one inherited from a base class.
    void addingLocalAdjustmentChanged();
    void selectedCpAmountChanged();
    void slidersBlockHeaderChanged();
    void isUngroupingPossibleChanged();
    // Carries the new value, which moc allows for a notify signal with a single parameter of the
    // property's type; C++ receivers need not call the getter.
    void isGroupingPossibleChanged(bool isGroupingPossible);
    void pointGeometryControllerChanged();
    void lineGeometryControllerChanged();
    void selectedGroupTypenameChanged();
    void showAntennaChanged();
    void controlLineStored();
    void colorPickerAvailableChanged();
    void colorPickerSelectedChanged();
    void colorPickerEnabledChanged();

protected:
    virtual void validateIsGroupingOrUngroupingPossible();
    virtual void selectLocalAdjustmentsInRect(const QRectF& normalizedRect, bool clearFirst);
    // A new adjustment of that geometry: the next id and default name, selected.
    virtual LocalAdjustment createLocalAdjustment(const Geometry& geometry, bool neutral);
    virtual void onLocalAdjustmentRead(LocalAdjustment& la, const Orv::Dictionary& dictionary);
    virtual void insertLocalAdjustment(const LocalAdjustment& la);
    virtual void deleteSelectedLocalAdjustments();
    // The base supplies an empty dictionary; a derived controller with defaults of its own
    // overrides this.
    virtual Orv::Dictionary getDefaultCorrections() { return {}; }
    virtual QString groupSelectedLocalAdjustmentsImpl();
    virtual Orv::Dictionary getCurrentCorrections();
    // The predicate has two empty forms: no value at all, and a value holding an empty
    // std::function. Calling the second throws std::bad_function_call, so pass std::nullopt when
    // there is no condition.
    virtual void activateAllLocalAdjustmentsImpl(bool activate, const std::optional<Predicate>& predicate);
    virtual void setInkingForAllLocalAdjustmentsImpl(bool inking, const std::optional<Predicate>& predicate);
    virtual bool isInkingModeEnabled() const;
    virtual bool updateLocalAdjustmentOrGroup(LocalAdjustmentID id, const EditFunction& edit);
    virtual void updateLocalAdjustmentsUIInfo();
    virtual bool isNameFree(const QString& name) const;
    virtual QString getSelectedGroupName() const;
    bool setLocalAdjustmentParameters(LocalAdjustmentID id, const Orv::Dictionary& values, bool skipRouted,
                                      bool emitUpdate);
    bool hasSameInvertedState(const std::vector<LocalAdjustmentID>& ids) const;
    bool setInvertStateForLas(const std::vector<LocalAdjustmentID>& ids, bool inverted);

    void onSelectionChanged(std::size_t count);
    void updateColorPickerState();
    void updateColorPickerAvailable();
    bool laTypeIsOld() const;
    std::vector<QString> namesOf(const std::vector<LocalAdjustmentID>& ids) const { return model.getNames(ids); }
    // Takes ownership; pushed to the history.
    void pushCommand(history::HistoryCommandBase* command);
    // Takes a raw pointer that ends up in the pendingCommand unique_ptr, so pass an object made
    // with new and do not delete it afterwards.
    void setPendingCommand(history::HistoryCommandBase* command);
    void dropInkingRestorer();
    // Grouping and ungrouping end a gesture first: its step, then the state before theirs.
    Orv::Dictionary startNewKindOfEdit();

    std::shared_ptr<history::HistoryCommandController> historyController;
    // Must be locked before each use, and the result checked, since the target may be gone or not
    // yet set.
    std::weak_ptr<IVelCorrectionController> correctionController;
    LocalAdjustmentsModel model;
    // Kept apart from sliderInfos so that the latter can be pointed at another set while this one
    // stays alive.
    std::shared_ptr<ParameterInfos> ownSliderInfos;
    std::shared_ptr<ParameterInfos> sliderInfos;
    QString historyCategory;
    // A reference, so the settings object must outlive the controller, and the controller cannot
    // be assigned.
    settings::Settings& settings;
    std::shared_ptr<vel::plugin::logic::IImageContainer> imageContainer;
    // Raw pointers like this and the next do not extend the target's life; both UI controllers
    // must still exist whenever they are used.
    image::ZoomUIController* zoomController;
    image::NavigatorUIController* navigatorController;
    // Declared after model, so it is built once the model exists and destroyed before it. Keep
    // that order if either one comes to refer to the other.
    LAGeometriesManager geometries;
    // Has no initializer here, so the constructor must set it. Members are initialized in
    // declaration order and isAdvanced comes later, so firstId() may be called from the
    // constructor body but not from this member's own initializer.
    LocalAdjustmentID nextId;
    int nextGroupIndex = 1;
    AdjustmentNameCounters nextTypeIndex;
    Type addingType = None;
    // -1 until something has been added, the same value addLocalAdjustment() returns when nothing
    // is made; check for it before using it as an id.
    LocalAdjustmentID lastAddedId = -1;
    // Declared after the model and historyController, so a command still waiting at destruction is
    // freed while both still exist.
    std::unique_ptr<history::HistoryCommandBase> pendingCommand;
    std::uint64_t pendingStepNumber = 0;
    int selectedCpAmount = 0;
    bool isUngroupingPossible = false;
    bool isGroupingPossible = false;
    bool forcedInvisible = false;
    bool colorPickerAvailable = false;
    bool colorPickerSelected = false;
    bool colorPickerEnabled = false;
    bool effectOverlayEnabled = false;
    QString selectedGroupTypename;
    // The inking flags of every adjustment while one is dragged with its mask shown.
    std::optional<std::vector<std::pair<LocalAdjustmentID, bool>>> inkingRestorer;
    std::shared_ptr<common::MixpanelEventSender> statistics;
    double maxCpRadius = 1.0;
    // Exposed through a CONSTANT property, so it must not change after construction: QML would not
    // notice.
    QVariantList supportedTypes;
    const bool isAdvanced;
    const bool neutralAddingSupported;

private:
    // Separate starting points keep classic and advanced ids apart. Counting up from 1, a classic
    // controller can hand out 999 ids, 1 to 999, before reaching the first advanced id, 1000.
    LocalAdjustmentID firstId() const { return isAdvanced ? 1000 : 1; }
    // Asks (unless told not to), then chooses what to remove and removes the
    // selection as one history step.
    void removeAfterConfirmation(bool displayConfirmPopup,
                                 const std::function<void(LocalAdjustmentsController&)>& choose);
};

} // namespace ui::controlPoint
