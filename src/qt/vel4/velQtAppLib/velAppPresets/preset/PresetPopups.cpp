/*
 * Builds the popups that ask before a preset is applied, saved, deleted or replaced, and hands
 * them to the shared PopupController. The work is left to callbacks, which carry what they need:
 * the corrections, a weak pointer to the correction controller, or a pointer to the settings.
 * applyPopup supplies the whole action itself and first drops requests that exceed the filter
 * limit or change nothing. The other popups run a callback given by the caller.
 */
#include "preset/PresetPopups.h"

#include "interfaces/IVelCorrectionController.h"
#include "preset/PresetFilters.h"
#include "preset/PresetsValidator.h"

#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDebug>
#include <QSettings>

namespace ui::preset {

namespace {

// The context under which the texts are looked up. A text not found there is shown untranslated,
// so changing the context or a source text loses its translations.
constexpr const char* kContext = "ui::preset::PresetsController";
const QString kExportWithLocalAdjustmentsKey = QStringLiteral("ExportPresetWithCP");

QString translated(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

// The base class expects callbacks for its own popup type, so callbackAdapter wraps those written
// for SavePresetPopup.
SavePresetPopup::SavePresetPopup(const QString& title, const QString& text, const QStringList& buttons,
                                 const std::vector<Callback>& callbacks, const QString& checkBoxText,
                                 bool checkBoxValue, bool enableSaveToCategory)
    : TextInputPopup(title, QString(), text, QString(), buttons,
                     callbackAdapter<TextInputPopup, SavePresetPopup>(callbacks), checkBoxText, QString(), false,
                     checkBoxValue, [](const TextInputPopup*) {}, QString()),
      m_enableSaveToCategory(enableSaveToCategory)
{
}

QString SavePresetPopup::url() const
{
    return QStringLiteral("qrc:/app/res/qml/VelPopups/VelSavePresetPopup.qml");
}

// Signals only a real change, so properties bound to each other settle instead of notifying in
// circles. The value is stored first, for the handlers to read.
void SavePresetPopup::setSaveToCategory(bool value)
{
    if (value == m_saveToCategory)
        return;
    m_saveToCategory = value;
    Q_EMIT saveToCategoryChanged();
}

// Asks before the preset replaces the current corrections or, with append, adds its filters to
// them. Two requests end without popup and completion: an append beyond the filter limit, and
// corrections equal to the current ones, even when appending. The completion, which may be empty,
// receives the corrections from before the change once the new ones are applied.
void applyPopup(const std::shared_ptr<IVelCorrectionController>& correctionController, Orv::Dictionary corrections,
                bool append, std::function<void(const Orv::Dictionary&)> completion)
{
    const std::string filterKey = correctionController->getDynamicFilterKey();
    const Orv::Dictionary current = correctionController->getCurrentCorrections();
    if (append && ui::filter::checkMaxFiltersReached(current, corrections, filterKey)) {
        qInfo() << "Append preset was requested, but limit of dynamic filters reached.";
        return;
    }
    if (corrections == current) {
        qDebug() << "Apply preset was requested with same parameters. Request is ignored.";
        return;
    }
    // The popup must not keep the controller alive; if it is gone when the user answers, nothing
    // is applied.
    const std::weak_ptr<IVelCorrectionController> weakController = correctionController;
    const ui::velControls::PopupContent::Callback apply =
        [weakController, corrections = std::move(corrections), append, filterKey,
         completion = std::move(completion)](const ui::velControls::PopupContent*) {
            const auto controller = weakController.lock();
            if (!controller)
                return;
            CorrectionsRequest request = CorrectionsRequest::display();
            // Read again here, as the corrections may have changed while the popup was open, and
            // before the reset, because append builds on this state and the completion receives
            // it.
            const Orv::Dictionary before = controller->getCorrections(request, QString(), true);
            const Orv::Dictionary applied =
                append ? ui::filter::injectFilterValuesByKey(before, corrections, filterKey) : corrections;
            controller->reset(true, true);
            controller->applyCorrections(applied, nullptr, true);
            controller->warnAboutOldLA();
            if (completion)
                completion(before);
        };
    // There is one callback for two buttons: none is supplied for No.
    ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
        ui::velControls::PopupContent::DoNotShowAgainPopup, translated(QT_TRANSLATE_NOOP(kContext, "Warning")),
        translated(QT_TRANSLATE_NOOP(kContext, "Adding a Preset will replace all parameters currently applied to "
                                               "your image. Would you like to continue?")),
        QStringLiteral("showApplyPresetPopup"),
        {translated(QT_TRANSLATE_NOOP(kContext, "Yes")), translated(QT_TRANSLATE_NOOP(kContext, "No"))}, {apply},
        true));
}

// The save callback keeps a pointer to the settings, so they must outlive the popup.
void savePopup(SavePresetPopup::Callback save, QSettings& settings, PresetsController* controller, bool customCategory)
{
    // One for the process: the popup only borrows its validator.
    static PresetsValidator* const validator = [] {
        auto* made = new PresetsValidator();
        // The popup names what it dropped from the name.
        made->setLeavesOutRefused(true);
        return made;
    }();
    // The validator is shared by successive popups, so each call gives it the current controller
    // and clears what it left out for the previous one.
    validator->setPresetsController(controller);
    validator->forgetLeftOut();
    // Without a stored choice the box starts checked.
    const bool withLocalAdjustments = settings.value(kExportWithLocalAdjustmentsKey, true).toBool();
    QSettings* const store = &settings;
    // The checkbox choice is stored before the caller's callback runs, so that callback can
    // already read it from the settings. Cancel is given no callback and leaves the stored choice
    // alone.
    const SavePresetPopup::Callback onSave = [store, save = std::move(save)](const SavePresetPopup* popup) {
        store->setValue(kExportWithLocalAdjustmentsKey, popup->checkBoxValue());
        if (save)
            save(popup);
    };
    auto* popup = new SavePresetPopup(
        translated(QT_TRANSLATE_NOOP(kContext, "Custom Preset")),
        translated(QT_TRANSLATE_NOOP(kContext, "Enter name for new preset")),
        {translated(QT_TRANSLATE_NOOP(kContext, "Save")), translated(QT_TRANSLATE_NOOP(kContext, "Cancel"))},
        {onSave}, translated(QT_TRANSLATE_NOOP(kContext, "Save with Local Adjustments")), withLocalAdjustments,
        customCategory);
    popup->setTip(translated(QT_TRANSLATE_NOOP(kContext, "You can find your custom presets in the 'Category' section "
                                                         "in the left panel under 'Personal' > 'Custom'.")));
    popup->setValidator(validator);
    ui::velControls::PopupController::instance().showPopup(popup);
}

// Only asks; the deletion itself is up to the caller's callback.
void deletePopup(ui::velControls::PopupContent::Callback remove)
{
    ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
        ui::velControls::PopupContent::DoNotShowAgainPopup, translated(QT_TRANSLATE_NOOP(kContext, "Warning")),
        translated(QT_TRANSLATE_NOOP(kContext, "Are you sure you want to delete this preset?")),
        QStringLiteral("showDeletePresetPopup"),
        {translated(QT_TRANSLATE_NOOP(kContext, "Yes")), translated(QT_TRANSLATE_NOOP(kContext, "No"))},
        {std::move(remove)}, false));
}

// Asks before a preset is replaced and offers a checkbox for the local adjustments. Unlike
// savePopup, it neither reads that choice from the settings nor stores it there.
void updatePopup(ui::common::CheckboxPopup::Callback update)
{
    ui::velControls::PopupController::instance().showPopup(new ui::common::CheckboxPopup(
        ui::velControls::PopupContent::SimplePopup, translated(QT_TRANSLATE_NOOP(kContext, "Warning")), QString(),
        translated(QT_TRANSLATE_NOOP(kContext, "Are you sure you want to replace this preset?")),
        QStringLiteral("showUpdatePresetPopup"),
        {translated(QT_TRANSLATE_NOOP(kContext, "Yes")), translated(QT_TRANSLATE_NOOP(kContext, "No"))},
        {std::move(update)}, translated(QT_TRANSLATE_NOOP(kContext, "Update with Local Adjustments")), QString(),
        false, false, [](const ui::common::CheckboxPopup*) {}));
}

} // namespace ui::preset
