/*
 * Defines which characters a preset name may hold and applies that one set in two ways. Names from
 * files are repaired in a single pass, while typed names are judged on each edit, after refused
 * characters have been taken out if that is switched on. The repair, the removal and the
 * validator's pattern all build on the same character class, so a change to it reaches all of
 * them.
 */
#include "preset/PresetsValidator.h"

#include "preset/PresetsController.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>

namespace ui::preset {

namespace {

// The characters of a preset name, as a class without its brackets.
const QString kNameCharacters = QStringLiteral("\\w~!#$&+', ()\\[\\]\\-");

// One character (a whole code point) that a name cannot hold.
const QRegularExpression& refusedCharacter()
{
    static const QRegularExpression refused(QStringLiteral("[^%1]").arg(kNameCharacters),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return refused;
}

} // namespace

QString validPresetName(const QString& name, int length)
{
    const QRegularExpression& refused = refusedCharacter();
    // Twice the length in UTF-16 units holds at least that many characters.
    QString valid = name.left(2 * length).replace(refused, QStringLiteral("_"));
    // A letter outside the basic plane takes two units. After 99 plain letters the cut at 100
    // would keep only its first half, which is then dropped, leaving 99.
    valid.truncate(length);
    if (!valid.isEmpty() && valid.back().isHighSurrogate())
        valid.chop(1);
    return valid;
}

// The second arg() scans the text the first one put in, so the character class must not contain a
// "%" followed by a digit.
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

void PresetsValidator::forgetLeftOut()
{
    if (m_leftOut.isEmpty())
        return;
    m_leftOut.clear();
    Q_EMIT leftOutChanged();
}

void PresetsValidator::leaveOutRefused(QString& input, int& pos) const
{
    QRegularExpressionMatchIterator it = refusedCharacter().globalMatch(input);
    if (!it.hasNext())
        return;
    QString kept;
    QString dropped;
    qsizetype cursor = pos;
    qsizetype from = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        kept += QStringView(input).sliced(from, match.capturedStart() - from);
        // Match offsets refer to the old text, so they are compared with the old pos, not the
        // moving cursor. In "a/b" with pos 3, the "/" at 1 moves the cursor to 2; min() covers a
        // pos inside a two-unit character.
        if (match.capturedStart() < pos)
            cursor -= std::min(match.capturedLength(), pos - match.capturedStart());
        const QString character = match.captured();
        if (!m_leftOut.contains(character) && !dropped.contains(character))
            dropped += character;
        from = match.capturedEnd();
    }
    kept += QStringView(input).sliced(from);
    input = kept;
    pos = static_cast<int>(cursor);
    if (dropped.isEmpty())
        return;
    m_leftOut += dropped;
    Q_EMIT const_cast<PresetsValidator*>(this)->leftOutChanged();
}

QValidator::State PresetsValidator::validate(QString& input, int& pos) const
{
    // Comes first, so that the checks below see the text the field will really hold.
    if (m_leavesOutRefused)
        leaveOutRefused(input, pos);
    if (!m_presetsController)
        return Intermediate;
    // Only the input is lowered here; selfCheckName has to be lower-case already, or a preset
    // could not keep its own name.
    const bool ownName = !m_selfCheckName.isEmpty() && input.toLower() == m_selfCheckName;
    if (!m_presetsController->isPresetNameUnique(input) && !ownName)
        return Intermediate;
    const State state = QRegularExpressionValidator::validate(input, pos);
    // Blanks alone name nothing a person could find in the list.
    if (state == Acceptable && input.trimmed().isEmpty())
        return Intermediate;
    return state;
}

} // namespace ui::preset
