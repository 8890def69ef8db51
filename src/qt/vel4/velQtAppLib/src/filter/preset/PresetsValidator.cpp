#include "filter/preset/PresetsValidator.h"

#include "filter/preset/PresetsController.h"

#include <QRegularExpression>

namespace ui::preset {

PresetsValidator::PresetsValidator(QObject* parent)
    : QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\w~!#$&+', ()\\[\\]\\-]{1,100}"),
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
    return QRegularExpressionValidator::validate(input, pos);
}

} // namespace ui::preset
