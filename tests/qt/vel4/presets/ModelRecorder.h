/*
 * Turns a model's change signals into one line of text, so that a test can compare the whole
 * sequence with a single string. Each connected lambda formats its signal's arguments and hands
 * them to add, which joins the entries in the order they arrive. Rows are written without their
 * parent and columns are left out, which suits flat lists.
 */
#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QStringList>
#include <string>

namespace presets_test {

// Every notification of a model, as text, in order, while the recorder lives.
class Recorder {
public:
    explicit Recorder(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                             QStringList numbers;
                             // Roles keep the order in which the model sent them; an empty list,
                             // Qt's way of saying that any role may have changed, gives "[]".
                             for (int role : roles)
                                 numbers << QString::number(role);
                             add(QStringLiteral("changed %1-%2 [%3]").arg(a.row()).arg(b.row()).arg(numbers.join(',')));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int a, int b) { add(QStringLiteral("inserted %1-%2").arg(a).arg(b)); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int a, int b) { add(QStringLiteral("removed %1-%2").arg(a).arg(b)); });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context, [this] { add(QStringLiteral("reset")); });
    }
    // "changed 0-0 [261]; inserted 3-3"
    std::string log;

private:
    void add(const QString& line) { log += (log.empty() ? "" : "; ") + line.toStdString(); }
    // Context of all the connections, so they end with it. Being the last member it is destroyed
    // first, before the log the lambdas write to. It also makes the recorder impossible to copy,
    // which keeps the captured this valid.
    QObject m_context;
};

} // namespace presets_test
