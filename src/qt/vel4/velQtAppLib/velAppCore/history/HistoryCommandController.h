#pragma once

#include "history/CommandInfo.h"
#include "history/HistoryCategories.h"
#include "history/HistoryModel.h"

#include <orv/Value.h>

#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <QUndoGroup>
#include <QUndoStack>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QQmlEngine;
class QUndoCommand;
class IVelCorrectionController;

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
}

namespace ui::history {

// The undo/redo centre of an application window: one undo stack per open
// image in one group, the history list of the active stack, the comparison
// row rendered as the input image, and the state each image was last saved
// in. GUI thread only.
class HistoryCommandController : public QObject {
    Q_OBJECT
    Q_PROPERTY(unsigned currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(unsigned comparisonIndex READ comparisonIndex WRITE setComparisonIndex NOTIFY comparisonIndexChanged)
    Q_PROPERTY(bool isRedoPossible READ isRedoPossible WRITE setIsRedoPossible NOTIFY isRedoPossibleChanged)
    Q_PROPERTY(bool isUndoPossible READ isUndoPossible WRITE setIsUndoPossible NOTIFY isUndoPossibleChanged)

public:
    // What an edit records; QML editors pass these as Command.<name>.
    enum CommandID {
        NONE = -1,
        CP_DIAMETER = 0,
        CP_PARAM,
        CP_POSITION,
        CP_COLOR,
        CP_RESET,
        CP_ADD,
        CP_DELETE,
        CP_COPY,
        CP_ACTIVATE,
        CP_ACTIVATE_ALL,
        CP_GROUP,
        CP_UNGROUP,
        CP_RENAME,
        FILTER_PARAM,
        FILTER_RESET,
        INITIAL_STATE,
        PRESET,
        PARAM_PRESET,
        ORIGINAL_IMAGE,
        COLOR_FILTER,
        COLOR_FILTER_PRESET,
        COLOR_FILTER_RESET,
        FILM_TYPES,
        FILM_TYPES_PRESET,
        FILM_SENSITIVITY,
        LAC_ADJUST,
        LAC_RESET,
        FILM_TYPES_RESET,
        FINISHING_ADJUSTMENTS,
        VIGNETTE_PRESET,
        VIGNETTE,
        FILTER_VIGNETTE_CENTER,
        TONNING_PRESET,
        BORDER_TYPE,
        BORDER,
        FINISHING_ADJUSTMENTS_RESET,
        LAST_EDIT,
        GRAIN_TYPE,
        GRAIN_PARAM,
        GRAIN_RESET,
        BRUMEX_PARAM,
        BRUMEX_RESET,
        WHITE_BALANCE_APPLY,
        WHITE_BALANCE_TEMPERATURE,
        WHITE_BALANCE_ENABLED,
        WHITE_BALANCE_RADIUS,
        RESTORED_STATE,
        BURN_EDGES_PRESET,
        SELECTIVE_ADJUSTMENTS_ENABLE,
        GLOBAL_ADJUSTMENTS_ENABLE,
        COLOR_FILTER_ENABLE,
        FILM_TYPES_ENABLE,
        FINISHING_ADJUSTMENTS_ENABLE,
        GRAIN_ENABLE,
        BRUMEX_ENABLE,
        CP_DEACTIVATE,
        CP_DEACTIVATE_ALL,
        VARY,
        CENTER_POSITION,
        PROTECT_CENTER,
        TRANSITION,
        ROTATION,
        EXPOSURE_SCALE,
        ROTATE_STRENGTH,
        BLUR_POINT,
        RESET_PROTECT_CENTER,
        RESET_TRANSITION,
        RESET_ROTATION,
        LENS_VIGNETTE_SIZE,
        EXPOSURE_ROTATION,
        ZOOM_STRENGTH,
        BLUR_MAIN_ANGLE_STRENGTH,
        SCALE_SUBIMAGE,
        POSITON_SUBIMAGE,
        REMOVE_SECOND_EXPOSURE,
        ADD_SECOND_EXPOSURE,
        PREVIOUS_IMAGE_PARAMETERS,
        RESET_CENTER_POSITION,
        RESET_BLUR_MAIN_ANGLE_STRENGTH,
        RESET_SCALE_SUBIMAGE,
        RESET_LENS_VIGNETTE_SIZE,
        RESET_EXPOSURE_SCALE,
        RESET_EXPOSURE_ROTATION,
        RESET_ROTATE_STRENGTH,
        RESET_ZOOM_STRENGTH,
        RESET_SUBIMAGE_POSITION,
        RESET_SUBIMAGE_ROTATION,
        SUBIMAGE_ROTATION,
        COLOR_SELECTED,
        BLUR_POINT_ANGLE_STRENGTH,
        RESET_BLUR_POINT_ANGLE_STRENGTH,
        LM_REFERENCE_COLOR = 99,
        CP_RESET_RADIUS = 101,
        CP_OUTER_LINE_POSITION = 102,
        INVERT_MASK = 104,
        CP_COLOR_PICKER_POSITION,
        U_MASK_MODE,
        CP_RESET_ROTATION,
        CP_CHANGE_SHAPE,
        CP_ROTATION,
        LA_CHANGE_SIZE,
        TONALITY_PARAM,
        TONALITY_RESET,
        COLOR_PARAM,
        COLOR_RESET,
        TONE_COMPRESSION_PARAM,
        TONE_COMPRESSION_RESET,
        FINISHING_PARAM,
        FINISHING_RESET,
        FINISHING_ENABLE,
        LAC_PRESET,
        MIDDLE_EXPOSURE,
        ARTIFACT_REDUCTION_ENABLE = 140,
        DEBANDING_ENABLE,
        DEBANDING_PARAM,
        HSL_RESET_CHANNEL = 200,
        HSL,
        HSL_ENABLE,
        HSL_RESET,
        DELETE_DOT = 220,
        CP_POLYGON_CHANGED = 300,
        DYNAMIC_FILTER_ENABLE = 10002,
        DYNAMIC_FILTER_OPACITY,
        DYNAMIC_FILTER_ADD = 10100,
        DYNAMIC_FILTER_REMOVE,
        DYNAMIC_FILTER_MOVE,
        DYNAMIC_FILTER_REPLACE,
        DYNAMIC_FILTER_TOGGLE,
        DYNAMIC_FILTER_UPDATED,
        DYNAMIC_FILTER_PRESET_REPLACED,
        DYNAMIC_FILTER_PRESET_ADD,
        DYNAMIC_FILTER_COPY_PAST_CPS,
    };
    Q_ENUM(CommandID)

    // The history of one open image.
    struct StackInfo {
        // Rows up to and including the current one: the stack's index.
        std::uint32_t currentIndex = 0;
        // The row rendered as the comparison image.
        std::uint32_t comparisonIndex = 1;
        std::shared_ptr<QUndoStack> stack;
    };

    // Beyond this many commands a stack lets go of its oldest one.
    static constexpr std::uint32_t kUndoLimit = 500;

    HistoryCommandController(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                             QJsonDocument categories);
    ~HistoryCommandController() override;

    // CommandID as the QML type "Command" of "ui.history" 1.0.
    static void registerQmlType();

    // The current row as QML reads it: 500 for an empty stack.
    unsigned currentIndex() const;
    unsigned comparisonIndex() const;
    bool isRedoPossible() const { return m_isRedoPossible; }
    void setIsRedoPossible(bool possible);
    bool isUndoPossible() const { return m_isUndoPossible; }
    void setIsUndoPossible(bool possible);

Q_SIGNALS:
    // Before an undo or a redo moves: an edit still pending is recorded first.
    void aboutToStep();
    void currentIndexChanged();
    void comparisonIndexChanged();
    void isRedoPossibleChanged(bool isRedoPossible);
    void isUndoPossibleChanged(bool isUndoPossible);

public:
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // Back to the row; it must lie before the current one.
    Q_INVOKABLE void undoGroup(unsigned index);
    // Forward to the row, at most to the length of the list.
    Q_INVOKABLE void redoGroup(unsigned index);

    virtual void setComparisonIndex(unsigned index);
    virtual const QUndoCommand* getCurrentCommand() const;
    virtual void createStacks(std::size_t count);
    virtual void setActiveStack(unsigned index);
    // The first rows of an image shown for the first time.
    virtual void pushOriginalImageCommand(std::shared_ptr<IVelCorrectionController> provider);

    // Takes the command, which has been executed once when this returns.
    void pushCommand(QUndoCommand* command);
    void clearHistory(bool allStacks);
    void updateUIModel();
    void registerContextProperties(QQmlEngine* engine, const QString& name);
    // (category, action) of the id; two empty texts for an id without entry.
    std::pair<QString, QString> getCategoryNames(int commandId) const;
    // Throws std::out_of_range for a bad active index.
    const StackInfo& getCurrentStackInfo() const;
    StackInfo& getCurrentStackInfo();
    Orv::Dictionary getCurrentStateDictionary() const;
    Orv::Dictionary getCommandStateDictionary(int index) const;
    Orv::Dictionary getComparisonStateDictionary() const;
    std::vector<Orv::Dictionary> getAllStacksStateDictionaries() const;
    bool hasUnsavedChanges() const;
    void markActiveStackSaved();
    // The active stack's image was made here and never written (a merge):
    // it counts as unsaved, whatever its rows, until a save marks it.
    void markActiveStackUnwritten();
    void markAllStacksSaved();
    // The stack's state that was written to its file; out-of-range indexes are ignored.
    void markStackSaved(std::size_t index, const Orv::Dictionary& writtenState);
    std::vector<std::size_t> getCleanStackIndexes() const;
    bool isActiveStackClean() const;
    // Whether the current row is an edit of the user.
    bool hasCorrectionCommands() const;
    QString getLastPresetName() const;
    void markObsoleteLastHistoryCommand();

    CommandInfo createCommandInfo(const QUndoCommand& command, bool active) const;

protected:
    bool isUndoAllowed() const;
    void updateUndoRedoState();
    const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& processingEngine() const { return engine; }
    std::uint32_t activeIndex() const { return activeStackIndex; }
    // The provider's corrections as history records them; empty without a provider.
    static Orv::Dictionary currentCorrections(IVelCorrectionController* provider);

private:
    // The row of the current command; -1 on an empty stack.
    int currentRow() const;
    // The command at the current row, when it is a history command.
    bool currentRowHasId(std::initializer_list<int> ids) const;
    void undoStep(StackInfo& info);
    void redoStep(StackInfo& info);
    // The list anew from the stack, after the stack let go of commands.
    void rebuildRows(const StackInfo& info);
    Orv::Dictionary getStackStateDictionary(const StackInfo& info) const;

    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    std::uint32_t activeStackIndex = 0;
    HistoryModel historyModel;
    QUndoGroup group;
    std::vector<StackInfo> stacks;
    HistoryCategories categoryNames;
    QJsonDocument categoriesDocument;
    // Per stack, the state last written; none for an image never written.
    std::vector<std::optional<Orv::Dictionary>> savedStateDictionaries;
    bool m_isRedoPossible = false;
    bool m_isUndoPossible = false;
};

} // namespace ui::history
