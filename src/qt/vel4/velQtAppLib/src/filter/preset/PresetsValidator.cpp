#include "filter/preset/PresetsValidator.h"

#include "filter/preset/PresetsController.h"

#include <QRegularExpression>

namespace ui::preset {

namespace {

// The characters of a preset name, as a class without its brackets.
const QString kNameCharacters = QStringLiteral("\\w~!#$&+', ()\\[\\]\\-");

const QRegularExpression& refusedCharacter()
{
    static const QRegularExpression refused(QStringLiteral("[^%1]").arg(kNameCharacters),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return refused;
}

} // namespace

QString validPresetName(const QString& name, int length)
{
    // Twice the length in UTF-16 units holds at least that many characters.
    QString valid = name.left(2 * length).replace(refusedCharacter(), QStringLiteral("_"));
    valid.truncate(length);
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
    if (!m_presetsController)
        return Intermediate;
    const bool ownName = !m_selfCheckName.isEmpty() && input.toLower() == m_selfCheckName;
    if (!m_presetsController->isPresetNameUnique(input) && !ownName)
        return Intermediate;
    const State state = QRegularExpressionValidator::validate(input, pos);
    // Blanks alone would list as an empty row.
    if (state == Acceptable && input.trimmed().isEmpty())
        return Intermediate;
    return state;
}

QString PresetsValidator::refusedCharacters(const QString& text) const
{
    QString refused;
    for (const QRegularExpressionMatch& match : refusedCharacter().globalMatch(text)) {
        if (!refused.contains(match.captured()))
            refused += match.captured();
    }
    return refused;
}

} // namespace ui::preset
