/*
 * Keeps three things in step with the active image's QUndoStack: the index in its StackInfo, the
 * rows of the history model and the undo/redo flags. A new edit enters through pushCommand, which
 * executes it, while undo, redo and their group forms move through undoStep and redoStep. These
 * paths first copy the stack's index, then correct the rows and last emit currentIndexChanged,
 * whose slot recomputes the flags from the values just stored. Unsaved changes are judged apart
 * from this, by comparing the after-state at each stack's index with the saved state at the same
 * position in a parallel vector.
 */
#include "history/HistoryCommandController.h"

#include "common/ApplicationConfiguration.h"
#include "history/HistoryCommands.h"
#include "interfaces/IVelCorrectionController.h"

#include "IGeneralProcessingEngine.h"

#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>
#include <stdexcept>

namespace ui::history {

namespace {

// Display-only keys: a change of these alone is not an unsaved change.
const char* const kUnsavedIgnoredKeys[] = {"RasterizationMaskArray", "DisplayModeActive", "DisplayModeOption"};

// The state without the keys whose change alone is no edit to save.
Orv::Dictionary withoutUnsavedIgnoredKeys(Orv::Dictionary state)
{
    for (const char* key : kUnsavedIgnoredKeys)
        state.RemoveValueForKey(key);
    return state;
}

// Rows that only show the image as it was opened. pushCommand uses this to tell whether a restored
// state came before any edit.
bool isInitialEntry(int id)
{
    return id == HistoryCommandController::ORIGINAL_IMAGE || id == HistoryCommandController::MIDDLE_EXPOSURE ||
           id == HistoryCommandController::INITIAL_STATE;
}

// QUndoStack::command returns null outside its range and the cast passes null on, so callers may
// hand in -1 or an index past the end. Null also stands for a command that is not a
// HistoryCommandBase.
const HistoryCommandBase* historyCommand(const QUndoStack& stack, int index)
{
    return dynamic_cast<const HistoryCommandBase*>(stack.command(index));
}

void logOutOfRange(unsigned index)
{
    qCritical() << "Index" << index << "is out of history stack range!";
}

} // namespace

HistoryCommandController::HistoryCommandController(
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine, QJsonDocument categories)
    : QObject(nullptr), engine(std::move(engine)), categoriesDocument(std::move(categories))
{
    // Read from the member, because the parameter has already been moved from.
    categoryNames = readHistoryCategories(categoriesDocument.array());
    // At least one stack must exist, since getCurrentStackInfo throws without one. The signals
    // sent in here reach no slot yet, which is fine: both flags start as false, as fits an empty
    // stack.
    createStacks(1);
    connect(this, &HistoryCommandController::currentIndexChanged, this,
            &HistoryCommandController::updateUndoRedoState);
}

// Members are destroyed in reverse order, so the stacks go before the group that is their QObject
// parent. Declared the other way round, the group would delete stacks that the shared pointers
// still own.
HistoryCommandController::~HistoryCommandController() = default;

void HistoryCommandController::registerQmlType()
{
    // Has to run before QML that imports the type is loaded.
    qRegisterMetaType<CommandID>("ui::history::HistoryCommandController::CommandID");
    qmlRegisterUncreatableType<HistoryCommandController>("ui.history", 1, 0, "Command",
                                                         QStringLiteral("Can not create CommandID in QML"));
}

// An empty stack gives 0 - 1u = 4294967295, which the minimum cuts to 500. A stack holds at most
// 500 commands, so real rows end at 499 and never collide with that value.
unsigned HistoryCommandController::currentIndex() const
{
    // Unsigned on purpose: an empty stack (index 0) reads as the limit.
    return std::min<std::uint32_t>(getCurrentStackInfo().currentIndex - 1u, kUndoLimit);
}

unsigned HistoryCommandController::comparisonIndex() const
{
    return getCurrentStackInfo().comparisonIndex;
}

void HistoryCommandController::setIsRedoPossible(bool possible)
{
    // Notifying only on a real change keeps QML bindings quiet, as updateUndoRedoState calls this
    // after every index change.
    if (possible == m_isRedoPossible)
        return;
    m_isRedoPossible = possible;
    Q_EMIT isRedoPossibleChanged(possible);
}

void HistoryCommandController::setIsUndoPossible(bool possible)
{
    if (possible == m_isUndoPossible)
        return;
    m_isUndoPossible = possible;
    Q_EMIT isUndoPossibleChanged(possible);
}

void HistoryCommandController::undo()
{
    // Emitted before the stack is examined: a listener may push its pending edit here, which
    // changes count and index, and the undo then takes back that very edit.
    Q_EMIT aboutToStep();
    StackInfo& info = getCurrentStackInfo();
    if (info.stack->count() == 0) {
        qWarning() << "Nothing to undo: the history stack is empty";
        return;
    }
    if (isUndoAllowed())
        undoStep(info);
}

void HistoryCommandController::redo()
{
    Q_EMIT aboutToStep();
    StackInfo& info = getCurrentStackInfo();
    if (info.stack->count() == 0) {
        qWarning() << "Nothing to redo: the history stack is empty";
        return;
    }
    if (info.stack->canRedo())
        redoStep(info);
}

void HistoryCommandController::undoGroup(unsigned index)
{
    Q_EMIT aboutToStep();
    // Compared as signed numbers, because the current row is -1 on an empty stack and would turn
    // into a huge unsigned value. The current row itself is refused too.
    if (static_cast<long long>(index) >= currentRow()) {
        logOutOfRange(index);
        return;
    }
    StackInfo& info = getCurrentStackInfo();
    // From row 5 to index 2 this takes three steps and leaves row 2 current. It stops early at a
    // row that isUndoAllowed refuses.
    while (currentRow() > static_cast<long long>(index) && isUndoAllowed())
        undoStep(info);
}

void HistoryCommandController::redoGroup(unsigned index)
{
    Q_EMIT aboutToStep();
    const long long rows = historyModel.rowCount();
    const long long current = currentRow();
    const long long target = index;
    // A target equal to the row count passes: with 4 rows, target 4 redoes up to row 3, where
    // canRedo ends the loop. The current row also passes and moves nothing.
    if (target < current || target > rows) {
        logOutOfRange(index);
        return;
    }
    StackInfo& info = getCurrentStackInfo();
    while (currentRow() < target && info.stack->canRedo())
        redoStep(info);
}

void HistoryCommandController::undoStep(StackInfo& info)
{
    // Taken before the undo, since the row to switch off is the one that is current now, not the
    // one current afterwards.
    const int row = currentRow();
    const int count = info.stack->count();
    info.stack->undo();
    info.currentIndex = static_cast<std::uint32_t>(info.stack->index());
    if (info.stack->count() != count)
        rebuildRows(info); // an obsolete command left the stack
    else if (row >= 0 && row < historyModel.rowCount())
        historyModel.activateCommand(static_cast<unsigned>(row), false);
    Q_EMIT currentIndexChanged();
}

void HistoryCommandController::redoStep(StackInfo& info)
{
    const int count = info.stack->count();
    info.stack->redo();
    info.currentIndex = static_cast<std::uint32_t>(info.stack->index());
    // Read after the redo, unlike in undoStep: the row to switch on is the one just reached. If
    // the stack deleted an obsolete command instead, the count differs and the rows are rebuilt.
    const int row = currentRow();
    if (info.stack->count() != count)
        rebuildRows(info);
    else if (row >= 0 && row < historyModel.rowCount())
        historyModel.activateCommand(static_cast<unsigned>(row), true);
    Q_EMIT currentIndexChanged();
}

void HistoryCommandController::setComparisonIndex(unsigned index)
{
    StackInfo& info = getCurrentStackInfo();
    if (index == info.comparisonIndex)
        return;
    // Stored without a range check. An index with no history command behind it sends the engine an
    // empty state.
    info.comparisonIndex = index;
    auto progress = std::make_shared<Orv::Progress>();
    Orv::Dictionary state;
    if (const HistoryCommandBase* command = historyCommand(*info.stack, static_cast<int>(index)))
        state = command->getStateDictionary();
    if (engine)
        engine->updateInputImage(state, progress);
    Q_EMIT comparisonIndexChanged();
}

const QUndoCommand* HistoryCommandController::getCurrentCommand() const
{
    return getCurrentStackInfo().stack->command(currentRow());
}

void HistoryCommandController::createStacks(std::size_t count)
{
    if (count == 0) {
        qCritical() << "Stack count could not be zero!";
        return;
    }
    if (stacks.size() > count) {
        // The active index may point at an erased stack, so it returns to 0 before anything looks
        // up the current stack.
        stacks.erase(stacks.begin() + static_cast<std::ptrdiff_t>(count), stacks.end());
        activeStackIndex = 0;
    }
    // Empties the stacks that are kept, so no image inherits rows from an earlier set.
    clearHistory(true);
    while (stacks.size() < count) {
        // A QUndoStack whose parent is a QUndoGroup joins that group by itself, which
        // setActiveStack relies on.
        auto stack = std::make_shared<QUndoStack>(&group);
        // Qt accepts an undo limit only while the stack is empty, so it is set before the first
        // push.
        stack->setUndoLimit(static_cast<int>(kUndoLimit));
        stacks.push_back({0, 1, std::move(stack)});
    }
    setActiveStack(0);
    markAllStacksSaved();
}

// A bad index throws in at() before anything is changed, so the former stack stays active. The
// model's rows are not touched here: they belong to the former stack until updateUIModel rebuilds
// them, and pushes and steps address rows by position.
void HistoryCommandController::setActiveStack(unsigned index)
{
    try {
        StackInfo& info = stacks.at(index);
        group.setActiveStack(info.stack.get());
        activeStackIndex = index;
    } catch (const std::out_of_range& error) {
        qCritical().noquote() << "Wrong history stack id: " + QString::fromUtf8(error.what());
        return;
    }
    Q_EMIT currentIndexChanged();
    Q_EMIT comparisonIndexChanged();
}

// Expects a freshly cleared stack, where the original image becomes row 0. With an initial state
// pushed as row 1, the default comparison index of 1 already points at it; otherwise the
// comparison moves to row 0, which also hands that state to the engine.
void HistoryCommandController::pushOriginalImageCommand(std::shared_ptr<IVelCorrectionController> provider)
{
    pushCommand(new OriginalImageCommand(provider, this));
    if (ui::common::ApplicationConfiguration::instance().type() == ui::common::ApplicationConfiguration::DuvuroLumo) {
        pushCommand(new InitialStateCommand(provider, currentCorrections(provider.get()), this));
    } else {
        setComparisonIndex(0);
    }
    // The image as opened is what was saved: its first rows are no change.
    markActiveStackSaved();
}

Orv::Dictionary HistoryCommandController::currentCorrections(IVelCorrectionController* provider)
{
    if (!provider)
        return {};
    CorrectionsRequest request = CorrectionsRequest::display();
    return provider->getCorrections(request, QString(), true);
}

void HistoryCommandController::pushCommand(QUndoCommand* command)
{
    if (!command) {
        qWarning() << "Tried to push no history command";
        return;
    }
    StackInfo& info = getCurrentStackInfo();
    QUndoStack& stack = *info.stack;
    const int before = stack.index();
    // The push may delete the command, by merging it or because it is obsolete. Its address is
    // therefore kept as a plain number, to be compared but never dereferenced.
    const auto pushed = reinterpret_cast<std::uintptr_t>(command);
    // Executes it, drops the redo tail and, beyond the limit, the oldest commands.
    stack.push(command);
    const QUndoCommand* top = stack.command(stack.index() - 1);
    const bool kept = top && reinterpret_cast<std::uintptr_t>(top) == pushed;

    // Still the index from before the push, so this removes the rows of the dropped redo tail.
    // With 5 rows and index 3, rows 3 and 4 go and the new command becomes row 3.
    if (static_cast<int>(info.currentIndex) < historyModel.rowCount())
        historyModel.removeCommandsFrom(static_cast<int>(info.currentIndex));
    info.currentIndex = static_cast<std::uint32_t>(stack.index());
    // Below the limit the index grows by one and a single row is added. At the limit the stack
    // drops its oldest command, the index stays at 500 instead of reaching 501, and every row has
    // shifted, so the list is rebuilt.
    if (kept && stack.index() == before + 1)
        historyModel.appendCommand(createCommandInfo(*top, true));
    else if (kept)
        rebuildRows(info);

    // Parameters restored right after the first rows are the image's saved state.
    if (kept && top->id() == RESTORED_STATE) {
        // An original image followed by a restored state is marked saved; with a filter edit
        // between the two, the saved state stays as it was. The loop leaves out the restored
        // command itself, which is the last one.
        bool afterFirstRows = true;
        for (int i = 0; i + 1 < stack.index() && afterFirstRows; ++i)
            afterFirstRows = isInitialEntry(stack.command(i)->id());
        if (afterFirstRows)
            markActiveStackSaved();
    }
    Q_EMIT currentIndexChanged();
}

// Emits none of the controller's signals and leaves the saved states alone. createStacks follows
// it with setActiveStack and markAllStacksSaved for that reason.
void HistoryCommandController::clearHistory(bool allStacks)
{
    const auto clear = [](StackInfo& info) {
        info.stack->clear();
        info.comparisonIndex = 1;
        info.currentIndex = 0;
    };
    if (allStacks) {
        for (StackInfo& info : stacks)
            clear(info);
    } else {
        try {
            clear(getCurrentStackInfo());
        } catch (const std::out_of_range& error) {
            qCritical().noquote() << "Clearing the wrong history stack id:" << error.what();
        }
    }
    historyModel.setCommands({});
}

void HistoryCommandController::updateUIModel()
{
    if (!group.activeStack()) {
        qCritical() << "There is no active history stack";
        return;
    }
    rebuildRows(getCurrentStackInfo());
    Q_EMIT currentIndexChanged();
    Q_EMIT comparisonIndexChanged();
}

void HistoryCommandController::rebuildRows(const StackInfo& info)
{
    // With an index of 3 and 5 commands, rows 0 to 2 are active and rows 3 and 4 are shown as
    // undone.
    const int current = static_cast<int>(info.currentIndex) - 1;
    std::vector<CommandInfo> rows;
    rows.reserve(static_cast<std::size_t>(info.stack->count()));
    for (int i = 0; i < info.stack->count(); ++i)
        rows.push_back(createCommandInfo(*info.stack->command(i), i <= current));
    historyModel.setCommands(rows);
    // The model keeps a row that differs only in its active flag; set those here.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (historyModel.elems()[i].active != rows[i].active)
            historyModel.activateCommand(static_cast<unsigned>(i), rows[i].active);
    }
}

void HistoryCommandController::registerContextProperties(QQmlEngine* engine, const QString& name)
{
    // The engine must not be null. The context does not take ownership of the controller.
    engine->rootContext()->setContextProperty(name, this);
    historyModel.registerContextProperty(*engine, name + QStringLiteral("Model"));
}

std::pair<QString, QString> HistoryCommandController::getCategoryNames(int commandId) const
{
    const auto found = categoryNames.find(commandId);
    return found != categoryNames.end() ? found->second : std::pair<QString, QString>();
}

const HistoryCommandController::StackInfo& HistoryCommandController::getCurrentStackInfo() const
{
    try {
        return stacks.at(activeStackIndex);
    } catch (const std::out_of_range& error) {
        qCritical() << "Exception handled during receiving current stack index:" << error.what();
        throw;
    }
}

HistoryCommandController::StackInfo& HistoryCommandController::getCurrentStackInfo()
{
    // Shares the lookup, the logging and the rethrow with the const overload. Casting const away
    // is allowed because this object is not const here.
    return const_cast<StackInfo&>(std::as_const(*this).getCurrentStackInfo());
}

// Returns the after-state as stored, and an empty dictionary when nothing is applied.
// getComparisonStateDictionary differs in returning engine parameters.
Orv::Dictionary HistoryCommandController::getCurrentStateDictionary() const
{
    const QUndoStack& stack = *getCurrentStackInfo().stack;
    const HistoryCommandBase* command = historyCommand(stack, stack.index() - 1);
    return command ? command->getAfterState() : Orv::Dictionary();
}

Orv::Dictionary HistoryCommandController::getCommandStateDictionary(int index) const
{
    const HistoryCommandBase* command = historyCommand(*getCurrentStackInfo().stack, index);
    return command ? command->getAfterState() : Orv::Dictionary();
}

Orv::Dictionary HistoryCommandController::getComparisonStateDictionary() const
{
    const StackInfo& info = getCurrentStackInfo();
    const HistoryCommandBase* command = historyCommand(*info.stack, static_cast<int>(info.comparisonIndex));
    return command ? command->getStateDictionary() : Orv::Dictionary();
}

Orv::Dictionary HistoryCommandController::getStackStateDictionary(const StackInfo& info) const
{
    const HistoryCommandBase* command = historyCommand(*info.stack, info.stack->index() - 1);
    if (!command)
        return {};
    return withoutUnsavedIgnoredKeys(command->getAfterState());
}

std::vector<Orv::Dictionary> HistoryCommandController::getAllStacksStateDictionaries() const
{
    std::vector<Orv::Dictionary> states;
    states.reserve(stacks.size());
    for (const StackInfo& info : stacks)
        states.push_back(getStackStateDictionary(info));
    return states;
}

// Compares contents, not positions: undoing an edit back to the saved state, or reaching an equal
// state by other edits, counts as unchanged. An entry without a value matches nothing and so
// counts as unsaved.
bool HistoryCommandController::hasUnsavedChanges() const
{
    const std::vector<Orv::Dictionary> states = getAllStacksStateDictionaries();
    if (states.size() != savedStateDictionaries.size())
        return true;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (!savedStateDictionaries[i] || *savedStateDictionaries[i] != states[i])
            return true;
    return false;
}

void HistoryCommandController::markActiveStackSaved()
{
    if (activeStackIndex < savedStateDictionaries.size())
        savedStateDictionaries[activeStackIndex] = getStackStateDictionary(getCurrentStackInfo());
}

void HistoryCommandController::markActiveStackUnwritten()
{
    if (activeStackIndex < savedStateDictionaries.size())
        savedStateDictionaries[activeStackIndex].reset();
}

void HistoryCommandController::markAllStacksSaved()
{
    const std::vector<Orv::Dictionary> states = getAllStacksStateDictionaries();
    // The assignment also resizes the vector to the number of stacks, which keeps both indexed
    // alike, and gives a state to entries that had none.
    savedStateDictionaries.assign(states.begin(), states.end());
}

// The state comes from the caller instead of the stack, so edits pushed after it was taken still
// count as unsaved.
void HistoryCommandController::markStackSaved(std::size_t index, const Orv::Dictionary& writtenState)
{
    if (index >= savedStateDictionaries.size())
        return;
    // Kept as the stacks' states are compared, or it would never match them.
    savedStateDictionaries[index] = withoutUnsavedIgnoredKeys(writtenState);
}

// Goes by QUndoStack's own clean mark, which the functions that record saved states do not move.
// The answer can therefore differ from hasUnsavedChanges.
std::vector<std::size_t> HistoryCommandController::getCleanStackIndexes() const
{
    std::vector<std::size_t> clean;
    for (std::size_t i = 0; i < stacks.size(); ++i) {
        if (stacks[i].stack->isClean())
            clean.push_back(i);
    }
    return clean;
}

bool HistoryCommandController::isActiveStackClean() const
{
    return getCurrentStackInfo().stack->isClean();
}

// Row 0 can never be undone, nor can an initial state, so the image keeps its opening rows.
// QUndoGroup::canUndo alone would permit both.
bool HistoryCommandController::isUndoAllowed() const
{
    return group.canUndo() && currentRow() > 0 && !currentRowHasId({INITIAL_STATE});
}

// Stricter than isUndoAllowed by one case: a restored state can be undone but is not an edit of
// the user.
bool HistoryCommandController::hasCorrectionCommands() const
{
    return group.canUndo() && currentRow() > 0 && !currentRowHasId({INITIAL_STATE, RESTORED_STATE});
}

bool HistoryCommandController::currentRowHasId(std::initializer_list<int> ids) const
{
    const HistoryCommandBase* command = historyCommand(*getCurrentStackInfo().stack, currentRow());
    return command && std::find(ids.begin(), ids.end(), command->id()) != ids.end();
}

QString HistoryCommandController::getLastPresetName() const
{
    const QUndoStack& stack = *getCurrentStackInfo().stack;
    // Starts at the current row, so presets that were undone do not count, and leaves out row 0.
    // With preset A in row 1, a filter in row 2 and preset B in row 3, current row 2 yields A.
    for (int n = currentRow(); n >= 1; --n) {
        if (const auto* preset = dynamic_cast<const PresetCommand*>(stack.command(n)))
            return preset->displayText();
    }
    return {};
}

// Marks the last command of the stack, which is not the current one after an undo. Nothing is
// removed yet: the stack deletes the command when an undo or redo next reaches it, and undoStep or
// redoStep then sees the changed count and rebuilds the rows.
void HistoryCommandController::markObsoleteLastHistoryCommand()
{
    const QUndoStack& stack = *getCurrentStackInfo().stack;
    if (stack.count() == 0) {
        qWarning() << "History stack is empty!";
        return;
    }
    // The stack hands out its commands as const only; it owns them as mutable objects.
    const_cast<QUndoCommand*>(stack.command(stack.count() - 1))->setObsolete(true);
}

void HistoryCommandController::updateUndoRedoState()
{
    setIsRedoPossible(group.canRedo());
    setIsUndoPossible(isUndoAllowed());
}

int HistoryCommandController::currentRow() const
{
    return static_cast<int>(getCurrentStackInfo().currentIndex) - 1;
}

CommandInfo HistoryCommandController::createCommandInfo(const QUndoCommand& command, bool active) const
{
    // The text becomes a single list row, so line breaks turn into spaces.
    const auto oneLine = [](QString text) { return text.replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    if (const auto* history = dynamic_cast<const HistoryCommandBase*>(&command)) {
        return CommandInfo(static_cast<unsigned>(history->id()), oneLine(history->displayText()),
                           history->getCategory().toUpper(), history->value(), active);
    }
    // A plain QUndoCommand has no category or value to show. Its default id of -1 becomes
    // 4294967295 in the unsigned field.
    return CommandInfo(static_cast<unsigned>(command.id()), oneLine(command.text()), QString(), QVariant(), active);
}

} // namespace ui::history
