#pragma once

#include <orv/Value.h>

#include <QAbstractListModel>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

namespace ui::out_sharp {

// The printer resolutions the user picks from: predefined rows, then rows
// the user types in, which "resolution.sqlite" keeps (one table per model).
// Resolutions are dots per inch; a model holds one value per row or two (x, y).
class PrinterResolutionModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool isUserDefinedSection READ isUserDefinedSection NOTIFY isUserDefinedSectionChanged)
    Q_PROPERTY(QVariantList customFieldsCurrentData READ customFieldsCurrentData WRITE setCustomFieldsCurrentData NOTIFY
                   customFieldsCurrentDataChanged)

public:
    enum Roles { EngineKeyRole = 257, LabelRole = 258, HeaderRole = 259 };

    struct Row {
        QString header;
        QVariant x;
        QVariant y;
    };

    // The names whose tables the database holds; a model of another name
    // keeps its user rows in memory only.
    static const QStringList& knownModelNames();

    PrinterResolutionModel(const QString& modelName, const std::vector<std::pair<int, int>>& predefined,
                           int userRowsAllowed, const QStringList& engineKeys, std::pair<int, int> bounds,
                           const char* labelFormat, bool singleValue, QObject* parent = nullptr);
    ~PrinterResolutionModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QString modelName() const { return m_modelName; }
    Q_INVOKABLE void reset();

    int selectedIndex() const { return m_selectedIndex; }
    // A row of the list; other indexes, negative ones too, change nothing.
    void setSelectedIndex(int index);
    bool isUserDefinedSection() const;
    bool isSelectedRowEmpty() const;
    int selectedXValue() const;
    int selectedYValue() const;
    QVariantList customFieldsCurrentData() const { return m_customFieldsCurrentData; }
    void setCustomFieldsCurrentData(const QVariantList& data);
    // Clamped to the bounds; true when the values were stored as the selected row.
    bool setCustomXValue(int value);
    bool setCustomYValue(int value);

    Orv::Dictionary getEngineParameters() const;
    // "<model name>DropDownIndex": the selected row.
    Orv::Dictionary getUIParameters() const;
    // Selects the stored row, or stores the values as the user row.
    void applyCorrections(const Orv::Dictionary& corrections);

Q_SIGNALS:
    void selectedIndexChanged(int newIndex);
    void isUserDefinedSectionChanged();
    void customFieldsCurrentDataChanged();

private:
    void onSelectedIndexChanged();
    bool setCustomValue(int entry, int value, bool needsOther);
    // False when the database refused the write; the row then stays as it was.
    bool addCustomData();
    // Whether the table holds a row for the index.
    bool getDataFromDB(int index);
    void getTableContent();
    bool hasDatabase() const { return m_database.isOpen(); }
    const Row& selectedRow() const { return rows.at(static_cast<std::size_t>(m_selectedIndex)); }

    std::vector<Row> rows;
    QString m_modelName;
    int maximumRowCount = 0;
    const char* labelFormat;
    int m_selectedIndex = 0;
    QSqlDatabase m_database;
    QVariantList m_customFieldsCurrentData;
    QStringList engineKeys;
    bool singleValue = false;
    int minimum = 0;
    int maximum = 0;
};

} // namespace ui::out_sharp
