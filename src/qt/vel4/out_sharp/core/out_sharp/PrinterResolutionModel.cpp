/*
 * Keeps a selectable list of printer resolutions: predefined rows, then user rows loaded from an
 * SQL table, then an empty row while there is room. Selecting a row copies its values into the
 * custom fields. setCustomXValue and setCustomYValue clamp an entry and, once the needed values
 * are present, addCustomData writes them to the table and then to the selected row. The engine
 * gets the selected row's values, or the custom fields while that row is empty. applyCorrections
 * goes the other way, from engine values back to a selection.
 */
#include "out_sharp/PrinterResolutionModel.h"

#include "common/DBUtils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace ui::out_sharp {

namespace {

constexpr const char* kContext = "ui::out_sharp::PrinterResolutionModel";
const QString kResolutionDatabaseName = QStringLiteral("resolution");
// The primary key is the row's position in the whole list, predefined rows included, so saving a
// position again replaces its record.
const QString kCreateResolutionTableQuery =
    QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 integer primary key, %3 integer, %4 integer)");
const QString kResolutionIndexField = QStringLiteral("IND");
const QString kResolutionXField = QStringLiteral("XFIELD");
const QString kResolutionYField = QStringLiteral("YFIELD");
const QString kDropDownIndexKeyFormat = QStringLiteral("%1DropDownIndex");
// Rows keep these untranslated texts as headers and are compared by them; data() translates on
// request, so the language does not affect the comparison.
const char* const kPredefinedSection = QT_TRANSLATE_NOOP("ui::out_sharp::PrinterResolutionModel", "Predefined");
const char* const kUserDefinedSection = QT_TRANSLATE_NOOP("ui::out_sharp::PrinterResolutionModel", "User Defined");

QString translated(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

const QStringList& PrinterResolutionModel::knownModelNames()
{
    // Model names become table names in the statements: only these.
    static const QStringList names{QStringLiteral("ContinuousPrinterResolution"),
                                   QStringLiteral("InkjetPrinterResolution")};
    return names;
}

PrinterResolutionModel::PrinterResolutionModel(const QString& modelName,
                                               const std::vector<std::pair<int, int>>& predefined, int userRowsAllowed,
                                               const QStringList& engineKeys_, std::pair<int, int> bounds,
                                               const char* labelFormat_, bool singleValue_, QObject* parent)
    : QAbstractListModel(parent), m_modelName(modelName),
      maximumRowCount(static_cast<int>(predefined.size()) + userRowsAllowed), labelFormat(labelFormat_),
      m_customFieldsCurrentData{QVariant(), QVariant()}, engineKeys(engineKeys_), singleValue(singleValue_),
      minimum(bounds.first), maximum(bounds.second)
{
    for (const auto& [x, y] : predefined)
        rows.push_back({QString::fromLatin1(kPredefinedSection), x, singleValue ? QVariant() : QVariant(y)});
    if (knownModelNames().contains(m_modelName)) {
        m_database = ui::common::db::getDb(
            kResolutionDatabaseName,
            kCreateResolutionTableQuery.arg(m_modelName, kResolutionIndexField, kResolutionXField, kResolutionYField),
            QString());
        getTableContent();
    } else {
        qCritical().noquote() << "No resolution table for the model" << m_modelName
                              << "; its user rows are not kept";
    }
    // With 4 predefined rows and 3 user rows allowed, 2 stored rows make 6 and an empty seventh is
    // added; 3 stored rows fill the list.
    if (static_cast<int>(rows.size()) < maximumRowCount)
        rows.push_back({QString::fromLatin1(kUserDefinedSection), QVariant(), QVariant()});
    // Connected before any outside listener can be, so the custom fields already match the new
    // selection when directly connected slots run.
    connect(this, &PrinterResolutionModel::selectedIndexChanged, this, &PrinterResolutionModel::onSelectedIndexChanged);
}

// The connection is shared with the other model and stays open for the process.
PrinterResolutionModel::~PrinterResolutionModel() = default;

// Appends the stored user rows to the list. A failed query is logged and adds none, because next()
// then returns false.
void PrinterResolutionModel::getTableContent()
{
    if (!hasDatabase())
        return;
    QSqlQuery query(m_database);
    if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(m_modelName)))
        qWarning() << "Error during data extract" << query.lastError();
    const int xField = query.record().indexOf(kResolutionXField);
    const int yField = query.record().indexOf(kResolutionYField);
    while (query.next())
        rows.push_back({QString::fromLatin1(kUserDefinedSection), query.value(xField).toInt(),
                        query.value(yField).toInt()});
}

// Tells whether the table has a record for this list position; the values are not read. A failed
// query is logged and counts as no record.
bool PrinterResolutionModel::getDataFromDB(int index)
{
    if (!hasDatabase())
        return false;
    QSqlQuery query(m_database);
    // SQL cannot bind a table or column name, so these go into the text, while the position is
    // bound.
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_modelName, kResolutionIndexField));
    query.addBindValue(index);
    if (!query.exec())
        qWarning() << "Error during data extract" << query.lastError();
    return query.next();
}

int PrinterResolutionModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is an item, and items have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant PrinterResolutionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Row& row = rows.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case EngineKeyRole:
        return QStringLiteral("Field%1").arg(index.row());
    case LabelRole: {
        // The empty row has no number to show and carries the section's title instead.
        if (row.x.isNull() || (!singleValue && row.y.isNull()))
            return translated(kUserDefinedSection);
        // Values 1440 and 720 give "1440x720"; a single-value model shows "1440".
        const QString value = singleValue ? QString::number(row.x.toInt())
                                          : QStringLiteral("%1x%2").arg(row.x.toInt()).arg(row.y.toInt());
        if (row.header == QLatin1String(kUserDefinedSection))
            return value;
        // The format is translated before the number goes in, since the translation is looked up
        // by the constant text.
        return translated(labelFormat).arg(value);
    }
    case HeaderRole:
        return translated(row.header.toLatin1().constData());
    default:
        return {};
    }
}

QHash<int, QByteArray> PrinterResolutionModel::roleNames() const
{
    return {{EngineKeyRole, "engineKey"}, {LabelRole, "label"}, {HeaderRole, "header"}};
}

// Goes back to the first row and keeps the user rows; no signal is sent if that row is already
// selected.
void PrinterResolutionModel::reset()
{
    if (rows.empty() || m_selectedIndex == 0)
        return;
    m_selectedIndex = 0;
    Q_EMIT selectedIndexChanged(0);
}

void PrinterResolutionModel::setSelectedIndex(int index)
{
    // An index out of range is ignored, which keeps the selection usable for the lookups in rows.
    if (index < 0 || index >= rowCount() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged(index);
}

// Overwrites the custom fields with the new row's values, null ones for the empty row, so a
// half-entered pair is not carried over.
void PrinterResolutionModel::onSelectedIndexChanged()
{
    m_customFieldsCurrentData = {selectedRow().x, selectedRow().y};
    Q_EMIT customFieldsCurrentDataChanged();
    Q_EMIT isUserDefinedSectionChanged();
}

bool PrinterResolutionModel::isUserDefinedSection() const
{
    return !rows.empty() && selectedRow().header == QLatin1String(kUserDefinedSection);
}

bool PrinterResolutionModel::isSelectedRowEmpty() const
{
    return selectedRow().x.isNull() || (!singleValue && selectedRow().y.isNull());
}

// A null value converts to 0, so isSelectedRowEmpty is needed to tell an empty row from a number.
int PrinterResolutionModel::selectedXValue() const
{
    return selectedRow().x.toInt();
}

int PrinterResolutionModel::selectedYValue() const
{
    return selectedRow().y.toInt();
}

// Replaces the entries without clamping them and without touching the row or the table.
void PrinterResolutionModel::setCustomFieldsCurrentData(const QVariantList& data)
{
    if (data == m_customFieldsCurrentData)
        return;
    m_customFieldsCurrentData = data;
    // Two entries must exist, because other methods read positions 0 and 1 unchecked.
    while (m_customFieldsCurrentData.size() < 2)
        m_customFieldsCurrentData.append(QVariant());
    Q_EMIT customFieldsCurrentDataChanged();
}

bool PrinterResolutionModel::setCustomXValue(int value)
{
    // A single-value model has no y to wait for, so x is saved at once.
    return setCustomValue(0, value, !singleValue);
}

bool PrinterResolutionModel::setCustomYValue(int value)
{
    return setCustomValue(1, value, true);
}

// Returns true when addCustomData succeeds; false covers an unchanged value, a missing partner and
// a failed write alike.
bool PrinterResolutionModel::setCustomValue(int entry, int value, bool needsOther)
{
    // Clamping comes before the comparison: with bounds of 100 and 5000, 20 becomes 100, and
    // entering 20 again changes nothing.
    const int clamped = std::clamp(value, minimum, maximum);
    const QVariant& current = m_customFieldsCurrentData.at(entry);
    if (current.isValid() && current.toInt() == clamped)
        return false;
    m_customFieldsCurrentData[entry] = clamped;
    Q_EMIT customFieldsCurrentDataChanged();
    // 1 - entry is the other field: 1 for x, 0 for y.
    if (needsOther && !m_customFieldsCurrentData.at(1 - entry).isValid())
        return false;
    return addCustomData();
}

bool PrinterResolutionModel::addCustomData()
{
    // Asked before the write, which would itself create the record; the answer decides below
    // whether a new empty row is due.
    const bool stored = getDataFromDB(m_selectedIndex);
    Row& row = rows.at(static_cast<std::size_t>(m_selectedIndex));
    const QVariant x = m_customFieldsCurrentData.at(0);
    const QVariant y = m_customFieldsCurrentData.at(1);
    if (stored && row.x == x && row.y == y)
        return true;
    if (hasDatabase()) {
        QSqlQuery query(m_database);
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                          .arg(m_modelName, kResolutionIndexField, kResolutionXField, kResolutionYField));
        query.addBindValue(m_selectedIndex);
        query.addBindValue(x);
        query.addBindValue(y);
        // The table is written before the list, so a failed write leaves the row with its former
        // values.
        if (!query.exec()) {
            qWarning() << "Error during data add" << query.lastError();
            return false;
        }
    }
    row.x = x;
    if (!singleValue)
        row.y = y;
    const QModelIndex changed = index(m_selectedIndex, 0);
    Q_EMIT dataChanged(changed, changed);
    // Filling a row for the first time opens the next empty one, up to the maximum; changing a
    // stored row adds nothing.
    if (!stored && rowCount() < maximumRowCount) {
        const int position = rowCount();
        beginInsertRows(QModelIndex(), position, position);
        rows.push_back({QString::fromLatin1(kUserDefinedSection), QVariant(), QVariant()});
        endInsertRows();
    }
    return true;
}

Orv::Dictionary PrinterResolutionModel::getEngineParameters() const
{
    QVariant x = selectedRow().x;
    QVariant y = selectedRow().y;
    // The empty row has no values of its own, so what has been entered so far is sent.
    if (x.isNull() || (!singleValue && y.isNull())) {
        x = m_customFieldsCurrentData.at(0);
        y = m_customFieldsCurrentData.at(1);
    }
    Orv::Dictionary parameters;
    // A missing entry converts to 0 and is clamped like the rest: with a minimum of 100 the engine
    // gets 100.
    parameters.SetValueForKey(engineKeys.at(0).toStdString(),
                              Orv::Value(static_cast<std::int32_t>(std::clamp(x.toInt(), minimum, maximum))));
    if (!singleValue)
        parameters.SetValueForKey(engineKeys.at(1).toStdString(),
                                  Orv::Value(static_cast<std::int32_t>(std::clamp(y.toInt(), minimum, maximum))));
    return parameters;
}

// Saves the selected position, which applyCorrections uses to pick the same row among rows of
// equal values.
Orv::Dictionary PrinterResolutionModel::getUIParameters() const
{
    Orv::Dictionary parameters;
    parameters.SetValueForKey(kDropDownIndexKeyFormat.arg(m_modelName).toStdString(),
                              Orv::Value(static_cast<std::int32_t>(m_selectedIndex)));
    return parameters;
}

void PrinterResolutionModel::applyCorrections(const Orv::Dictionary& corrections)
{
    // Corrections without a resolution (a preset holds creative values only)
    // leave the chosen one as it is.
    for (const QString& key : engineKeys)
        if (!corrections.GetValueForKey(key.toStdString()).IsValid())
            return;
    const int x = corrections.GetValueForKey(engineKeys.at(0).toStdString()).AsInt();
    const int y = singleValue ? 0 : corrections.GetValueForKey(engineKeys.at(1).toStdString()).AsInt();
    const Orv::Value stored = corrections.GetValueForKey("UIParams").AsDictionary().GetValueForKey(
        kDropDownIndexKeyFormat.arg(m_modelName).toStdString());
    const auto matches = [&](int row) {
        const Row& candidate = rows.at(static_cast<std::size_t>(row));
        return !candidate.x.isNull() && candidate.x.toInt() == x &&
               (singleValue || (!candidate.y.isNull() && candidate.y.toInt() == y));
    };
    // With a stored position only that row is tested; without one the first row of equal values
    // wins.
    for (int row = 0; row < rowCount(); ++row) {
        if (stored.IsValid() && row != stored.AsInt())
            continue;
        if (matches(row)) {
            setSelectedIndex(row);
            return;
        }
    }
    // No row matched: the last one takes the values, which is the empty row while there is room.
    setSelectedIndex(rowCount() - 1);
    // Clearing both fields delays the save until x and y are set. With an old y of 720 left in
    // place, setting x would save the new x with 720, and a value equal to the old one would
    // return early.
    m_customFieldsCurrentData = {QVariant(), QVariant()};
    setCustomXValue(x);
    if (!singleValue)
        setCustomYValue(y);
}

} // namespace ui::out_sharp
