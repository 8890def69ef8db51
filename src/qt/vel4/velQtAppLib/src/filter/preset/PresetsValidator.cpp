/*
 * Checks typed preset names and repairs names that come from files, both with the same character
 * class. The validator first asks the presets controller whether the name is free and only then
 * applies the pattern for characters and length.
 */
#include "filter/preset/PresetsValidator.h"

#include "filter/preset/PresetsController.h"

#include <QRegularExpression>

namespace ui::preset {

namespace {

// The characters of a preset name, as a class without its brackets.
const QString kNameCharacters = QStringLiteral("\\w~!#$&+', ()\\[\\]\\-");

} // namespace

QString validPresetName(const QString& name, int length)
{
    // Unicode properties let \w cover letters and digits of all scripts; the validator's pattern
    // needs the same option to agree with this one.
    static const QRegularExpression refused(QStringLiteral("[^%1]").arg(kNameCharacters),
                                            QRegularExpression::UseUnicodePropertiesOption);
    // Twice the length in UTF-16 units holds at least that many characters.
    QString valid = name.left(2 * length).replace(refused, QStringLiteral("_"));
    valid.truncate(length);
    // The cut may fall inside a surrogate pair, and the half left at the end would not be a valid
    // character.
    if (!valid.isEmpty() && valid.back().isHighSurrogate())
        valid.chop(1);
    return valid;
}

PresetsValidator::PresetsValidator(QObject* parent)
    : QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("[%1]{1,%2}").arg(kNameCharacters).arg(kMaxPresetNameLength),
                             QRegularExpression::UseUnicodePropertiesOption),
          parent)
{
}

PresetsController* PresetsValidator::presetsController() const
{
    return m_presetsController;
}

void PresetsValidator::setPresetsController(PresetsController* controller)
{
    if (m_presetsController == controller)
        return;
    m_presetsController = controller;
    Q_EMIT presetsControllerChanged();
}

QValidator::State PresetsValidator::validate(QString& input, int& pos) const
{
    // The QPointer also turns null when the controller is destroyed, so this covers a controller
    // that has gone.
    if (!m_presetsController)
        return Intermediate;
    // Only the input is lowered here, so the stored name must already be lower case. With "sunset"
    // stored, "Sunset" passes although it is taken.
    const bool ownName = !m_selfCheckName.isEmpty() && input.toLower() == m_selfCheckName;
    if (!m_presetsController->isPresetNameUnique(input) && !ownName)
        return Intermediate;
    // Here a forbidden character or a 101st one makes the input invalid rather than intermediate.
    return QRegularExpressionValidator::validate(input, pos);
}

} // namespace ui::preset
