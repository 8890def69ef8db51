/*
 * Builds the commands of the edit history. Each constructor hands the base an id, a weak pointer
 * to the correction controller and the states after and before the edit, and some add a text or
 * value of their own. FilterParameterCommand reads its value from the controller on request, while
 * other commands return a text they were given. The weak pointer does not keep the controller
 * alive, so code here locks it first and copes with an expired one. FilterParameterCommand takes
 * skipFirstRedo from its caller; the other classes pass false.
 */
#include "history/HistoryCommands.h"

#include "interfaces/IVelCorrectionController.h"

#include <QCoreApplication>
#include <cmath>
#include <map>
#include <utility>

namespace ui::history {

namespace {

// Qt finds a translation only when context and source text both match, so this must equal the
// context used in the translation files. HistoryModel.cpp looks up its texts under the same one.
constexpr const char* kHistoryContext = "ui::history::HistoryModel";
// Drop-down names and their entries are looked up here, the selector labels under the context
// above.
constexpr const char* kDropDownContext = "ui::dynamicFilter::VelDropDownElement";

// Correction-model roles of a parameter row.
constexpr int kCurrentValueRole = 257;
// These numbers must agree with the roles the correction controller answers to, or another field
// of the row ends up in the history text.
constexpr int kUnitsRole = 264;
constexpr int kDisplayNameRole = 260;
constexpr int kDecimalFormatRole = 271;

// Texture selector (drop-down name) -> its label in history texts.
const std::map<QString, QString> kTextureSelectorHistoryLabels{
    {QStringLiteral("LeakCombo"), QStringLiteral("Leak")},
    {QStringLiteral("ScratchCombo"), QStringLiteral("Scratch")},
    {QStringLiteral("BorderTypeCombo"), QStringLiteral("Plate")},
    {QStringLiteral("filmTypePresets"), QStringLiteral("Film Type")},
    {QStringLiteral("FrameCombo"), QStringLiteral("Frame")},
};

// Qt returns the source text when it has no translation, so a name without one still shows. The
// temporary UTF-8 bytes last until translate has returned its own QString.
QString translated(const char* context, const QString& text)
{
    return QCoreApplication::translate(context, text.toUtf8().constData());
}

} // namespace

// The braces right after state are the empty before state. The base takes the after state first,
// and as both are dictionaries a swap would still compile.
InitialStateCommand::InitialStateCommand(CorrectionControllerRef correctionController, const Orv::Dictionary& state,
                                         HistoryCommandController* controller)
    : HistoryCommandBase(HistoryCommandController::INITIAL_STATE, controller, std::move(correctionController), state,
                         {}, {}, {}, false)
{
}

OriginalImageCommand::OriginalImageCommand(CorrectionControllerRef correctionController,
                                           HistoryCommandController* controller)
    : HistoryCommandBase(HistoryCommandController::ORIGINAL_IMAGE, controller, std::move(correctionController), {}, {},
                         {}, {}, false)
{
}

// The id comes from the caller, unlike in the two classes above, so this class can serve more than
// one kind of row.
InitialHDRStateCommand::InitialHDRStateCommand(CorrectionControllerRef correctionController,
                                               const Orv::Dictionary& state, HistoryCommandController* controller,
                                               CommandID id)
    : HistoryCommandBase(id, controller, std::move(correctionController), state, state, {}, {}, false)
{
}

PresetCommand::PresetCommand(const QString& presetName, const QStringList& categories,
                             const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                             CorrectionControllerRef correctionController, HistoryCommandController* controller)
    : HistoryCommandBase(HistoryCommandController::PRESET, controller, std::move(correctionController), afterState,
                         beforeState, {}, {}, false),
      categories(categories)
{
    // Kept as given, without a lookup here. text is a member of the base, so it can only be set in
    // the body, not in the initializer list.
    text = presetName;
}

FilterEnableCommand::FilterEnableCommand(const QString& name, bool enabled, CommandID id,
                                         HistoryCommandController* controller,
                                         CorrectionControllerRef correctionController,
                                         const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState)
    : HistoryCommandBase(id, controller, std::move(correctionController), afterState, beforeState, {}, {}, false),
      enabled(enabled)
{
    // For other ids the name is dropped and the category stays as the base set it.
    if (id == HistoryCommandController::DYNAMIC_FILTER_ENABLE)
        category = name;
}

// The lookup runs on each call, so the word follows the translation installed at that moment. The
// two English words are lookup keys: changing one here loses its translation.
QVariant FilterEnableCommand::value() const
{
    return enabled ? translated(kHistoryContext, QStringLiteral("Activated"))
                   : translated(kHistoryContext, QStringLiteral("Deactivated"));
}

// Composes the text once, as the translated action, a space and the parameter's display name. Only
// the model name and the row are kept for value(), not the number itself.
FilterParameterCommand::FilterParameterCommand(const QString& modelName, const Orv::Dictionary& afterState,
                                               const Orv::Dictionary& beforeState, int parameterIndex,
                                               CorrectionControllerRef correctionController,
                                               HistoryCommandController* controller, CommandID id, bool skipFirstRedo)
    : HistoryCommandBase(id, controller, std::move(correctionController), afterState, beforeState, {}, {},
                         skipFirstRedo),
      modelName(modelName), parameterIndex(parameterIndex)
{
    // Runs in the body because the base must be constructed before its lookedUpText() can be
    // called.
    const QString action = lookedUpText();
    // The space is added only behind an action, so without one the text starts directly with the
    // display name.
    text = action.isEmpty() ? QString() : translated(kHistoryContext, action) + QLatin1Char(' ');
    // The constructor parameter hides the member of the same name and was passed on with
    // std::move, so this-> is needed to reach the stored pointer. simplified() trims the name and
    // turns line breaks and runs of spaces into one space: "Blur \n Size" becomes "Blur Size".
    if (const auto provider = this->correctionController.lock())
        text += provider->getParameterFieldById(modelName, static_cast<unsigned>(parameterIndex), kDisplayNameRole)
                    .toString()
                    .simplified();
}

// Since the number is read from the model, two commands for the same row give the same answer when
// asked at the same time, whatever each of them changed.
QVariant FilterParameterCommand::value() const
{
    const auto provider = correctionController.lock();
    // An expired controller leaves nothing to read, and this untranslated word stands in for the
    // value.
    if (!provider)
        return QStringLiteral("error");
    // The controller takes an unsigned row, so the index must not be negative: -1 would turn into
    // the largest unsigned number.
    const auto row = static_cast<unsigned>(parameterIndex);
    const QString units = provider->getParameterFieldById(modelName, row, kUnitsRole).toString();
    const float value = provider->getParameterFieldById(modelName, row, kCurrentValueRole).toFloat();
    // The row's own flag picks the format. With units "%", 12.34 shows as "12.3%" if the flag is
    // set and as "12%" if not. Rounding to an integer also avoids a negative zero: -0.4 shows as
    // 0.
    if (provider->getParameterFieldById(modelName, row, kDecimalFormatRole).toBool())
        return QString::number(value, 'f', 1) + units;
    // Half away from zero: 2.5 shows as 3, -2.5 as -3.
    return QString::number(std::llround(static_cast<double>(value))) + units;
}

// Adds no text or value of its own; only the id and the two states tell one reset from another.
FilterResetCommand::FilterResetCommand(const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                                       CorrectionControllerRef correctionController,
                                       HistoryCommandController* controller, CommandID id)
    : HistoryCommandBase(id, controller, std::move(correctionController), afterState, beforeState, {}, {}, false)
{
}

LastEditCommand::LastEditCommand(CorrectionControllerRef correctionController, const Orv::Dictionary& afterState,
                                 const Orv::Dictionary& beforeState, HistoryCommandController* controller)
    : HistoryCommandBase(HistoryCommandController::LAST_EDIT, controller, std::move(correctionController), afterState,
                         beforeState, {}, {}, false)
{
}

// The shown value is fixed here and returned unchanged by value(), so later changes to the model
// do not alter it.
ParamPresetCommand::ParamPresetCommand(const QString& valueText, const Orv::Dictionary& afterState,
                                       const Orv::Dictionary& beforeState,
                                       CorrectionControllerRef correctionController,
                                       HistoryCommandController* controller, CommandID id)
    : HistoryCommandBase(id, controller, std::move(correctionController), afterState, beforeState, {}, {}, false),
      valueText(valueText)
{
}

// Fills the base just as InitialStateCommand does, with an empty before state; the id is what sets
// them apart.
RestoredStateCommand::RestoredStateCommand(CorrectionControllerRef correctionController,
                                           const Orv::Dictionary& state, HistoryCommandController* controller)
    : HistoryCommandBase(HistoryCommandController::RESTORED_STATE, controller, std::move(correctionController), state,
                         {}, {}, {}, false)
{
}

// Name and value are both supplied by the caller and stored untranslated. setValue() can replace
// the value later, while the text stays.
StringParameterCommand::StringParameterCommand(const QString& uiName, const QString& valueText,
                                               const Orv::Dictionary& afterState,
                                               const Orv::Dictionary& beforeState,
                                               CorrectionControllerRef correctionController,
                                               HistoryCommandController* controller, CommandID id)
    : HistoryCommandBase(id, controller, std::move(correctionController), afterState, beforeState, {}, {}, false),
      valueText(valueText)
{
    text = uiName;
}

// Passes filterName to the base, where the other classes leave that argument empty. The label is
// looked up by modelName; dropDownName only appears in the text.
TextureSelectorCommand::TextureSelectorCommand(const QString& filterName, const QString& modelName,
                                               const Orv::Dictionary& afterState,
                                               const Orv::Dictionary& beforeState,
                                               CorrectionControllerRef correctionController,
                                               HistoryCommandController* controller, const QString& uiValue,
                                               const QString& dropDownName, CommandID id)
    : HistoryCommandBase(id, controller, std::move(correctionController), afterState, beforeState, filterName, {},
                         false)
{
    // A selector outside the table is named by its model name.
    const auto found = kTextureSelectorHistoryLabels.find(modelName);
    // The fallback goes through the same translation as a label and shows unchanged if it has
    // none.
    const QString label = found != kTextureSelectorHistoryLabels.end() ? found->second : modelName;
    // With the model "LeakCombo", the drop-down "Texture" and the entry "Soft", the untranslated
    // result is "Texture: Leak Soft". Passing the three strings in one arg() call fills the
    // markers in a single pass, so a "%2" inside a name is not taken for a marker.
    text = QStringLiteral("%1: %2 %3")
               .arg(translated(kDropDownContext, dropDownName), translated(kHistoryContext, label),
                    translated(kDropDownContext, uiValue));
}

// Here the history controller comes first in the parameter list and the correction controller
// second, the reverse of InitialStateCommand.
FilterVignetteCenterCommand::FilterVignetteCenterCommand(HistoryCommandController* controller,
                                                         CorrectionControllerRef correctionController,
                                                         const Orv::Dictionary& afterState,
                                                         const Orv::Dictionary& beforeState)
    : HistoryCommandBase(HistoryCommandController::FILTER_VIGNETTE_CENTER, controller,
                         std::move(correctionController), afterState, beforeState, {}, {}, false)
{
}

} // namespace ui::history
