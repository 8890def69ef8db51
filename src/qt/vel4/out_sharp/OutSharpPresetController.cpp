/*
 * Plugs an import of old presets into the shared presets controller and warns about values that
 * the import could not keep. The base receives the import as a function and hands itself over as
 * the argument. The import collects issues per preset, flattens them into two lists of text and
 * passes these to the popup.
 */
#include "OutSharpPresetController.h"

#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>

namespace ui::out_sharp {

OutSharpPresetController::OutSharpPresetController(
    const std::shared_ptr<vel::plugin::logic::IVelPlugin>& plugin,
    const std::shared_ptr<IVelCorrectionController>& correctionController,
    const std::shared_ptr<ui::history::HistoryCommandController>& history, QSettings& settings,
    const std::shared_ptr<ui::common::MixpanelEventSender>& statistics,
    const std::shared_ptr<ui::categories::IController>& categories, ui::notification::Controller& notifications,
    QObject* parent)
    : PresetsController(plugin, correctionController, history, settings, statistics, categories,
                        &OutSharpPresetController::importLegacyPresets, notifications, parent)
{
}

OutSharpPresetController::~OutSharpPresetController() = default;

// The result is the convertor's own answer; issues lead to a warning but do not change it.
bool OutSharpPresetController::importLegacyPresets(ui::preset::PresetsController& presets)
{
    std::vector<ui::preset::PresetConvertor::PresetIssue> issues;
    const bool imported = presets.convertor().importOldestPresetsWithIssues(presets.dynamicFilterKey(), issues);
    if (issues.empty())
        return imported;
    QStringList names;
    QStringList parameters;
    for (const auto& issue : issues) {
        names << QString::fromStdString(issue.presetName);
        // The parameter name is looked up at run time; tr() returns the name itself when no
        // translation exists.
        for (const std::string& parameter : issue.parameters)
            parameters << QStringLiteral("● ") + tr(parameter.c_str());
    }
    // Several presets can share a parameter: issues listing A, B and then B leave one line each
    // for A and B.
    parameters.removeDuplicates();
    showCustomValuesWarning(names, parameters);
    return imported;
}

void OutSharpPresetController::showCustomValuesWarning(const QStringList& presetNames, const QStringList& parameterLines)
{
    if (presetNames.isEmpty() || parameterLines.isEmpty())
        return;
    // The four texts go into a single arg() call, which replaces all markers in one pass. With
    // chained calls, a preset name containing "%1" would itself be taken for a marker.
    const QString text =
        QStringLiteral("%1\n\n%2\n\n%3\n\n%4")
            .arg(tr("We are not able to restore them, so default values would be applied for the parameters below:"),
                 parameterLines.join(QLatin1Char('\n')), tr("Affected preset(s):"), presetNames.join(QLatin1Char('\n')));
    // The names come from the user's old files.
    velControls::PopupController::instance().showPopup(new velControls::PopupContent(
        QCoreApplication::translate("ui::preset::PresetsController", "Warning"),
        tr("Custom values were identified in some presets."), velControls::PopupContent::richTextOf(text),
        {QCoreApplication::translate("ui::preset::PresetsController", "OK")}, true));
}

} // namespace ui::out_sharp
