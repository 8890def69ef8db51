#pragma once

// The commands that the history controllers and the editors push. Each keeps
// the base's undo and redo; they differ in their id, their texts and the
// value shown beside the text.

#include "history/HistoryCommandBase.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace ui::history {

using CorrectionControllerRef = std::weak_ptr<IVelCorrectionController>;

// The default state of an image: the state, over nothing.
class InitialStateCommand : public HistoryCommandBase {
public:
    InitialStateCommand(CorrectionControllerRef correctionController, const Orv::Dictionary& state,
                        HistoryCommandController* controller);
};

// The first row of a shown image: no corrections.
class OriginalImageCommand : public HistoryCommandBase {
public:
    OriginalImageCommand(CorrectionControllerRef correctionController, HistoryCommandController* controller);
};

// A starting point of tone mapping: the same state before and after.
class InitialHDRStateCommand : public HistoryCommandBase {
public:
    InitialHDRStateCommand(CorrectionControllerRef correctionController, const Orv::Dictionary& state,
                           HistoryCommandController* controller, CommandID id);
};

class PresetCommand : public HistoryCommandBase {
public:
    PresetCommand(const QString& presetName, const QStringList& categories, const Orv::Dictionary& afterState,
                  const Orv::Dictionary& beforeState, CorrectionControllerRef correctionController,
                  HistoryCommandController* controller);

    // The preset's category names; "LastEdit" alone for a last edit applied as a preset.
    QStringList getCategories() const { return categories; }

private:
    QStringList categories;
};

class FilterEnableCommand : public HistoryCommandBase {
public:
    // The name is the category of a dynamic filter's switch and unused otherwise.
    FilterEnableCommand(const QString& name, bool enabled, CommandID id, HistoryCommandController* controller,
                        CorrectionControllerRef correctionController, const Orv::Dictionary& afterState,
                        const Orv::Dictionary& beforeState);

    QVariant value() const override;

private:
    bool enabled;
};

// A change of one parameter row of a correction model.
class FilterParameterCommand : public HistoryCommandBase {
public:
    FilterParameterCommand(const QString& modelName, const Orv::Dictionary& afterState,
                           const Orv::Dictionary& beforeState, int parameterIndex,
                           CorrectionControllerRef correctionController, HistoryCommandController* controller,
                           CommandID id, bool skipFirstRedo);

    // The parameter's value as the model holds it now, with its units.
    QVariant value() const override;

private:
    QString modelName;
    std::int32_t parameterIndex;
};

class FilterResetCommand : public HistoryCommandBase {
public:
    FilterResetCommand(const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                       CorrectionControllerRef correctionController, HistoryCommandController* controller,
                       CommandID id);
};

class LastEditCommand : public HistoryCommandBase {
public:
    LastEditCommand(CorrectionControllerRef correctionController, const Orv::Dictionary& afterState,
                    const Orv::Dictionary& beforeState, HistoryCommandController* controller);
};

class ParamPresetCommand : public HistoryCommandBase {
public:
    ParamPresetCommand(const QString& valueText, const Orv::Dictionary& afterState,
                       const Orv::Dictionary& beforeState, CorrectionControllerRef correctionController,
                       HistoryCommandController* controller, CommandID id);

    QVariant value() const override { return valueText; }

private:
    QString valueText;
};

// The parameters stored with an image; pushing it puts them into effect.
class RestoredStateCommand : public HistoryCommandBase {
public:
    RestoredStateCommand(CorrectionControllerRef correctionController, const Orv::Dictionary& state,
                         HistoryCommandController* controller);
};

class StringParameterCommand : public HistoryCommandBase {
public:
    StringParameterCommand(const QString& uiName, const QString& valueText, const Orv::Dictionary& afterState,
                           const Orv::Dictionary& beforeState, CorrectionControllerRef correctionController,
                           HistoryCommandController* controller, CommandID id);

    void setValue(const QVariant& value) override { valueText = value.toString(); }
    QVariant value() const override { return valueText; }

private:
    QString valueText;
};

// A choice in a texture selector: "<drop-down>: <selector label> <entry>".
class TextureSelectorCommand : public HistoryCommandBase {
public:
    TextureSelectorCommand(const QString& filterName, const QString& modelName, const Orv::Dictionary& afterState,
                           const Orv::Dictionary& beforeState, CorrectionControllerRef correctionController,
                           HistoryCommandController* controller, const QString& uiValue, const QString& dropDownName,
                           CommandID id);
};

class FilterVignetteCenterCommand : public HistoryCommandBase {
public:
    FilterVignetteCenterCommand(HistoryCommandController* controller, CorrectionControllerRef correctionController,
                                const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState);
};

} // namespace ui::history
