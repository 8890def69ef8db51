/*
 * Builds the texts that the undo steps of local adjustments show in the history. Each constructor
 * lets the base run first, then takes the text left there as the action's wording, translates it
 * and adds the names. The parameter step builds its text from the parameter's name instead and
 * formats its value on request.
 */
#include "controlPoint/ControlPointHistoryCommands.h"

#include <QCoreApplication>
#include <QStringList>

namespace ui::history {

namespace {

// A text with no translation in this context comes back as it was given.
constexpr const char* kContext = "ui::history::HistoryModel";

QString tr(const QString& text)
{
    // The temporary UTF-8 bytes live until the call has returned, which is as long as the pointer
    // is needed.
    return QCoreApplication::translate(kContext, text.toUtf8().constData());
}

QString joined(const std::vector<QString>& names, const QString& separator)
{
    return QStringList(names.begin(), names.end()).join(separator);
}

} // namespace

ControlPointHistoryCommand::ControlPointHistoryCommand(CommandID id, HistoryCommandController* controller,
                                                       std::weak_ptr<IVelCorrectionController> provider,
                                                       const Orv::Dictionary& after, const Orv::Dictionary& before,
                                                       const QString& category, const std::vector<QString>& names)
    : HistoryCommandBase(id, controller, std::move(provider), after, before, category, QString(), false)
{
    // A rename passes its names in reading order: "Sky" and "Cloud" give "Sky to Cloud".
    const QString separator = id == CommandID::CP_RENAME ? QStringLiteral(" %1 ").arg(tr(QStringLiteral("to")))
                                                         : QStringLiteral(", ");
    // Both places are filled in one call, so a "%1" inside an adjustment's name is not taken for a
    // place to fill.
    text = QStringLiteral("%1 %2").arg(tr(text), joined(names, separator));
}

ControlPointGroupCommand::ControlPointGroupCommand(CommandID id, HistoryCommandController* controller,
                                                   std::weak_ptr<IVelCorrectionController> provider,
                                                   const Orv::Dictionary& after, const Orv::Dictionary& before,
                                                   const QString& category,
                                                   const std::map<QString, std::vector<QString>>& groups)
    : HistoryCommandBase(id, controller, std::move(provider), after, before, category, QString(), false)
{
    const QString comma = QStringLiteral(", ");
    for (const auto& [group, members] : groups) {
        // Each round puts the text so far in the first place, so a second group is added behind
        // the first. With no groups the text stays as the base left it.
        text = id == CommandID::CP_GROUP
                   ? QStringLiteral("%1 %2 %3 %4").arg(tr(text), joined(members, comma), tr(QStringLiteral("in")), group)
                   : QStringLiteral("%1 %2 %3 %4").arg(tr(text), group, tr(QStringLiteral("into")), joined(members, comma));
    }
}

ControlPointParameterCommand::ControlPointParameterCommand(CommandID id, HistoryCommandController* controller,
                                                           std::weak_ptr<IVelCorrectionController> provider,
                                                           const Orv::Dictionary& after, const Orv::Dictionary& before,
                                                           const QString& category, const std::vector<QString>& names,
                                                           const QString& parameterName, const QString& units_,
                                                           const QVariant& value)
    : HistoryCommandBase(id, controller, std::move(provider), after, before, category, QString(), false),
      units(units_), newValue(value)
{
    text = QStringLiteral("%1 %2 %3").arg(tr(parameterName), tr(QStringLiteral("of")), joined(names, QStringLiteral(", ")));
}

void ControlPointParameterCommand::setValue(const QVariant& value)
{
    // The history text needs no rebuilding, as it names the parameter and the adjustments but not
    // the value.
    newValue = value;
}

QVariant ControlPointParameterCommand::value() const
{
    bool isNumber = false;
    const int number = newValue.toInt(&isNumber);
    // Whatever converts to an int is shown as a whole number, anything else by its own text. The
    // units follow without a blank: 25 and "%" give "25%".
    return QStringLiteral("%1%2").arg(isNumber ? QString::number(number) : newValue.toString(), units);
}

} // namespace ui::history
