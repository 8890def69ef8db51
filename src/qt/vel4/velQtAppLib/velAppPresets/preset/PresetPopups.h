#pragma once

#include "common/TextInputPopup.h"

#include <orv/Value.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QSettings;
class IVelCorrectionController;

namespace ui::preset {

class PresetsController;

// The content of the save popup: a name, "with local adjustments" and, while
// a custom category is selected, whether the preset joins that category.
class SavePresetPopup : public ui::common::TextInputPopup {
    Q_OBJECT
    Q_PROPERTY(bool enableSaveToCategory READ enableSaveToCategory CONSTANT)
    Q_PROPERTY(bool saveToCategory READ saveToCategory WRITE setSaveToCategory NOTIFY saveToCategoryChanged)

public:
    using Callback = std::function<void(const SavePresetPopup*)>;

    SavePresetPopup(const QString& title, const QString& text, const QStringList& buttons,
                    const std::vector<Callback>& callbacks, const QString& checkBoxText, bool checkBoxValue,
                    bool enableSaveToCategory);

    QString url() const override;
    bool enableSaveToCategory() const { return m_enableSaveToCategory; }
    bool saveToCategory() const { return m_saveToCategory; }
    void setSaveToCategory(bool value);

Q_SIGNALS:
    void saveToCategoryChanged();

private:
    bool m_enableSaveToCategory;
    bool m_saveToCategory = false;
};

// Applies the corrections of a preset (appended to the filter stack with
// append) after the user confirmed, unless the stack would overflow or the
// corrections are those in force. The completion gets the state before.
void applyPopup(const std::shared_ptr<IVelCorrectionController>& correctionController, Orv::Dictionary corrections,
                bool append, std::function<void(const Orv::Dictionary&)> completion);
void savePopup(SavePresetPopup::Callback save, QSettings& settings, PresetsController* controller,
               bool customCategory);
void deletePopup(ui::velControls::PopupContent::Callback remove);
void updatePopup(ui::common::CheckboxPopup::Callback update);

} // namespace ui::preset
