/*
 * Formats the value of a parameter edit for the history list. The constructor and setValue() both
 * pass the value through valueToString(), so newValue holds either a translated text or the
 * untouched value of another type. value() does the rest at each call: it picks a rule by
 * modelName, then by command id, and leaves the remaining ids to textById(). The converted flag
 * carries a failed number conversion through these steps, in which case the stored value's own
 * text is shown.
 */
#include "dynamicFilters/DynamicFilterParameterCommand.h"

#include <QCoreApplication>
#include <cmath>
#include <utility>

namespace ui::history {

namespace {

constexpr const char* kDropDownContext = "ui::dynamicFilter::VelDropDownElement";
// About 100 / 3.5: with it value() maps 1.5 to 0 and 5 to 100.
constexpr float kTransitionFactor = 28.57143f;

QString translated(const QString& text)
{
    return QCoreApplication::translate(kDropDownContext, text.toUtf8().constData());
}

QString number(double value)
{
    // Six digits in 'g' format, so results from 1000000 up are written with an exponent, as in
    // 1e+06.
    return QString::number(std::round(value), 'g', 6);
}

// "%1<separator>%2" of the first and the last element; nothing for an empty list.
QString firstAndLast(const QVariantList& list, const QString& format)
{
    if (list.isEmpty())
        return {};
    // Both places are filled in one pass, so a "%2" inside the first element stays as it is. A
    // list of one element shows it twice.
    return format.arg(list.first().toString(), list.last().toString());
}

// The value's elements when it holds a list. Qt would also read a text as
// the list of its characters, which a value text must never show.
QVariantList asList(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? QVariantList() : value.toList();
}

bool isAngleAndStrength(int id)
{
    return id == HistoryCommandController::BLUR_MAIN_ANGLE_STRENGTH ||
           id == HistoryCommandController::RESET_BLUR_MAIN_ANGLE_STRENGTH ||
           id == HistoryCommandController::BLUR_POINT_ANGLE_STRENGTH ||
           id == HistoryCommandController::RESET_BLUR_POINT_ANGLE_STRENGTH;
}

} // namespace

// The base gets the translated name, while modelName keeps the raw one, because value() compares
// it with untranslated names.
DynamicFilterParameterCommand::DynamicFilterParameterCommand(
    const QString& category, const QString& name, const QString& unitsText, const Orv::Dictionary& afterState,
    const Orv::Dictionary& beforeState, std::weak_ptr<IVelCorrectionController> correctionController,
    HistoryCommandController* controller, CommandID id, const QVariant& value)
    : HistoryCommandBase(id, controller, std::move(correctionController), afterState, beforeState, category,
                         valueToString(QVariant(name)).toString(), false),
      units(unitsText), newValue(valueToString(value)), modelName(name)
{
}

DynamicFilterParameterCommand::~DynamicFilterParameterCommand() = default;

void DynamicFilterParameterCommand::setValue(const QVariant& value)
{
    newValue = valueToString(value);
}

QVariant DynamicFilterParameterCommand::valueToString(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    QString text = value.toString();
    if (text.contains(QLatin1String("[developer]")))
        return QString();
    const qsizetype openBracket = text.indexOf(QLatin1Char('['));
    const qsizetype open = openBracket < 0 ? 0 : openBracket + 1;
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    // Without "]" close is -1 and the length negative, and "[]" gives 0; either way the whole text
    // is translated. "Blur [Soft]x" gives open 6, close 10 and length 4.
    const qsizetype length = close - open;
    if (length <= 0)
        return translated(text);
    // The blank goes in before the replacement, since a translation of another length would make
    // close point elsewhere.
    if (close + 1 < text.size())
        text.insert(close + 1, QLatin1Char(' '));
    text.replace(open, length, translated(text.mid(open, length)));
    return text;
}

QVariant DynamicFilterParameterCommand::value() const
{
    bool converted = true;
    QString text;
    const auto asFloat = [this, &converted] { return newValue.toFloat(&converted); };
    if (modelName == QLatin1String("Center Position")) {
        const float f = asFloat();
        // Values up to 1 count as fractions, larger ones as percentages: 0.5 and 50 both give
        // "50".
        text = number(f > 1 ? f : f * 100);
    } else if (modelName.contains(QLatin1String("Protect Center"))) {
        const QVariantList list = asList(newValue);
        if (list.isEmpty()) {
            text = number(asFloat());
        } else {
            // The last element loses its percent sign and what follows it, so "40%" becomes "40"
            // before the units are appended.
            QString last = list.last().toString();
            const qsizetype percent = last.lastIndexOf(QLatin1Char('%'));
            if (percent >= 0)
                last.truncate(percent);
            text = QStringLiteral("%1, %2").arg(list.first().toString(), last);
        }
    } else if (modelName.contains(QLatin1String("Transition"))) {
        const float f = asFloat();
        // Up to 1 the value is a fraction; above that, 3.25 gives 1.75 * 28.57143, shown as "50".
        text = number(f > 1 ? (f - 1.5f) * kTransitionFactor : f * 100);
    } else if (modelName.contains(QLatin1String("Exposure Scale"))) {
        text = QString::number(static_cast<long long>(std::round(asFloat() * 100)));
    } else if (modelName == QLatin1String("Bokeh Style")) {
        const int style = newValue.toInt(&converted);
        text = valueToString(QString::fromLatin1(style != 0 ? "Tilt shift" : "Ellipse")).toString();
    } else if (isAngleAndStrength(id())) {
        text = firstAndLast(asList(newValue), QStringLiteral("%1\u00B0, %2"));
    } else if (modelName == QLatin1String("Layout")) {
        // The stored layout counts from 0, the shown one from 1.
        text = QString::number(newValue.toInt(&converted) + 1);
    } else {
        text = textById(converted);
    }
    // A failed conversion yields 0, so the text made from it is dropped for the stored value's
    // own.
    if (!converted)
        text = newValue.toString();
    return QString(text + units);
}

QString DynamicFilterParameterCommand::textById(bool& converted) const
{
    switch (id()) {
    case HistoryCommandController::RESET_SCALE_SUBIMAGE:
    case HistoryCommandController::RESET_SUBIMAGE_ROTATION:
        return newValue.toString();
    case HistoryCommandController::SCALE_SUBIMAGE:
    case HistoryCommandController::SUBIMAGE_ROTATION:
        return firstAndLast(asList(newValue), QStringLiteral("%1 %2"));
    case HistoryCommandController::COLOR_SELECTED:
    case HistoryCommandController::BLUR_POINT:
        return {};
    default:
        return QString::number(newValue.toInt(&converted));
    }
}

} // namespace ui::history
