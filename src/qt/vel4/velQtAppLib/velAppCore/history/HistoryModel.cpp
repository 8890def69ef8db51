/*
 * Offers the history rows to QML by role name and passes changes on to the list base class, which
 * holds the elements.
 */
#include "history/HistoryModel.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui::history {

namespace {

constexpr const char* kContext = "ui::history::HistoryModel";

QVariant translated(const QString& text)
{
    return QCoreApplication::translate(kContext, text.toUtf8().constData());
}

} // namespace

HistoryModel::HistoryModel(QObject* parent) : AbstractListModel(parent)
{
    // QML delegates refer to these names as strings, so a renamed role fails only at run time.
    // Category and name are translated when read; the value passes through as it is, since a
    // command such as FilterEnableCommand has translated it already.
    roles = {
        {"cmd_category", [](const CommandInfo& c) { return translated(c.category); }},
        {"cmd_name", [](const CommandInfo& c) { return translated(c.name); }},
        {"cmd_id", [](const CommandInfo& c) { return QVariant(c.id); }},
        {"cmd_active", [](const CommandInfo& c) { return QVariant(c.active); }},
        {"cmd_value", [](const CommandInfo& c) { return c.value; }},
    };
}

void HistoryModel::setCommands(const std::vector<CommandInfo>& commands)
{
    assign(commands);
}

void HistoryModel::appendCommand(const CommandInfo& command)
{
    insertElem(static_cast<int>(elements.size()), command);
}

void HistoryModel::removeCommandsFrom(int index)
{
    removeElems(index, static_cast<int>(elements.size()));
}

void HistoryModel::activateCommand(unsigned index, bool active)
{
    updateElem(static_cast<int>(index), [active](CommandInfo& command) { command.active = active; });
}

void HistoryModel::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    // The QML context does not take ownership, so the model must outlive its use by the engine.
    engine.rootContext()->setContextProperty(name, this);
}

} // namespace ui::history
