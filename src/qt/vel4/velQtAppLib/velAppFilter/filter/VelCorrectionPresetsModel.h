#pragma once

#include <orv/Value.h>
#include <orvengine/Catalogue.h>

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <vector>

// The engine's partial presets of one group, for a drop-down: picking one
// applies its values; the selected row is kept in the corrections under the
// model's name.
class VelCorrectionPresetsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setCurrentIndex NOTIFY selectedIndexChanged)

public:
    enum CorrectionRoles { EngineKey = 257, Label, Header, Icon };
    Q_ENUM(CorrectionRoles)

    // The entries are the engine's list of the model name; none when the
    // engine has no such list. The first entry is selected.
    VelCorrectionPresetsModel(const QString& correctionParams, const QString& groupName, const QString& name,
                              QObject* parent = nullptr);
    explicit VelCorrectionPresetsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QString modelName() const { return name; }
    Q_INVOKABLE CorrectionRoles getIconRoleId() const { return Icon; }
    QString correctionParameters() const { return correctionParams; }
    QString group() const { return groupName; }
    int selectedIndex() const { return m_selectedIndex; }
    // A row, or -1 for none; an index beyond the rows changes nothing.
    void setCurrentIndex(int index);

    // { name: the selected preset's key }, empty without a selection.
    Orv::Dictionary getParameters() const;
    // Selects the preset named under the model's name; an unknown name keeps
    // the selection, an empty one clears it in the colour-filter list only.
    void setCurrentFromDictionary(const Orv::IReadableDictionary& dictionary);
    void refresh();

Q_SIGNALS:
    void selectedIndexChanged(int newIndex);

private:
    std::vector<Orv::VelPartialPresetEntry> entries;
    QString correctionParams;
    QString groupName;
    QString name;
    int m_selectedIndex = 0;
};
