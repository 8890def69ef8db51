#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

namespace ui::settings {

// The rows of a list choice: a title to show and the value it stands for.
class SettingsPropertyModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { TitleRole = Qt::UserRole + 1, ValueRole = Qt::UserRole + 2 };

    struct Row {
        QString title;
        QVariant value;
    };

    explicit SettingsPropertyModel(QObject* parent = nullptr);
    SettingsPropertyModel(QList<Row> rows, QObject* parent = nullptr);

    void append(const QString& title, const QVariant& value);
    void appendRows(const QList<Row>& rows);
    void insertRow(int position, const Row& row);
    void insertRows(int position, const QList<Row>& rows);
    // A row titled "Use last setting" without a value.
    void appendUseLastSetting();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Row> rows;
};

} // namespace ui::settings
