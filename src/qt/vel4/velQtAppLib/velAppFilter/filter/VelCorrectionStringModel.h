#pragma once

#include <orv/Value.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringListModel>

// The allowed texts of one string parameter, for a drop-down or a step
// slider; the selected row is the parameter's value.
class VelCorrectionStringModel : public QStringListModel {
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setCurrentIndex NOTIFY selectedIndexChanged)

public:
    enum StringModelRoles { EngineKey = 257, Label = 258 };
    Q_ENUM(StringModelRoles)

    // Selects the default value's row, none when it is not in the list.
    VelCorrectionStringModel(const QString& name, const QStringList& values, const QString& defaultValue,
                             const QString& uiName, QObject* parent = nullptr);
    // The first row is the default and selected.
    VelCorrectionStringModel(const QString& name, const QStringList& values, QObject* parent = nullptr);
    explicit VelCorrectionStringModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QString modelName() const { return name; }
    Q_INVOKABLE QString uiName() const;
    Q_INVOKABLE int defaultIndex() const { return m_defaultIndex; }
    int selectedIndex() const { return m_selectedIndex; }
    // Any row of the list, or -1 for none; other indexes change nothing.
    void setCurrentIndex(int index);

    // { name: the selected text }, empty without a selection.
    Orv::Dictionary getParameters() const;
    // Selects the row of the text stored under the name, none for an unknown
    // text; an empty or missing text changes nothing.
    void setCurrentFromDictionary(const Orv::IReadableDictionary& dictionary);
    void refresh();

Q_SIGNALS:
    void selectedIndexChanged();

private:
    QString name;
    int m_selectedIndex = -1;
    int m_defaultIndex = -1;
    QString m_uiName;
};
