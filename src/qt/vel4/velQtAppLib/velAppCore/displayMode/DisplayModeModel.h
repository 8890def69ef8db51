#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace ui::customQmlTypes {

// The ways one application can show its preview, with a current row. A mode
// with a mode icon is an overlay, offered as a toggle; the others are base
// modes, chosen in the mode selector.
class DisplayModeModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)

public:
    enum Roles {
        ComboBoxIconRole = Qt::UserRole + 1,
        ModeIconRole,
        ModeNameRole,
        SubSectionRole,
        TooltipTextRole,
        ModeRole,
        LabelTextRole
    };

    struct ModelData {
        QString comboBoxIcon;
        QString modeIcon;
        QString modeName;
        QString subSection;
        // The tooltip while the row is current, and otherwise.
        QString tooltipWhenCurrent;
        QString tooltip;
        int mode = 0;
        QString labelText;
    };

    explicit DisplayModeModel(const QList<ModelData>& modes, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int currentIndex() const { return m_currentIndex; }
    // Makes the first row of the mode current; an unknown mode changes nothing.
    void setCurrentMode(int mode);
    // Every role of the row by name; invalid values for a row outside the list.
    Q_INVOKABLE QVariantMap get(int index) const;

Q_SIGNALS:
    void currentIndexChanged();

private:
    QList<ModelData> modes;
    int m_currentIndex = 0;
};

// The first row of a model whose mode (DisplayModeModel::ModeRole) is exactly
// the value; an invalid index when none is.
QModelIndex findMode(const QAbstractItemModel& model, int mode);

} // namespace ui::customQmlTypes
