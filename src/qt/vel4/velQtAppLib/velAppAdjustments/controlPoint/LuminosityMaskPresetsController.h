#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>

namespace ui::controlPoint {

// One of the eleven zones of the luminosity-mask editor, black to white.
struct LuminosityMaskPreset {
    // The four handle levels 0..255: fade-in start and end, fade-out start and end.
    QVariantList value;
    QColor backgroundColor;
    QColor labelColor;
    QColor borderColor; // while the zone is selected
};

extern const QList<LuminosityMaskPreset> kLuminosityMaskPresets;

// The zones as a list.
class LuminosityMaskPresetsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { ValueRole = Qt::UserRole + 1, BackgroundColorRole, LabelColorRole, BorderColorRole };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The run of zones selected by clicks, and the mask range it stands for.
class LuminosityMaskPresetsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int rangeIndex1 READ rangeIndex1 WRITE setRangeIndex1 NOTIFY rangeIndicesChanged)
    Q_PROPERTY(int rangeIndex2 READ rangeIndex2 WRITE setRangeIndex2 NOTIFY rangeIndicesChanged)
    Q_PROPERTY(ui::controlPoint::LuminosityMaskPresetsModel* model READ model CONSTANT)

public:
    explicit LuminosityMaskPresetsController(QObject* parent = nullptr);

    // Selects the zones whose ends match the mask's four levels, rounded to whole levels;
    // nothing when no run matches.
    Q_INVOKABLE void selectRangeIndexesFromValue(double first, double second, double third, double fourth);
    // A click on a zone; with Shift it extends the run, or inside the run
    // selects the zone alone.
    Q_INVOKABLE void handleMouse(int modifiers, int index);
    // The first two levels of the run's lowest zone and the last two of its
    // highest; empty without a selection.
    Q_INVOKABLE QVariantList calculateMaskParams() const;
    Q_INVOKABLE void resetRange();

    int rangeIndex1() const { return first; }
    int rangeIndex2() const { return last; }
    void setRangeIndex1(int index);
    void setRangeIndex2(int index);
    LuminosityMaskPresetsModel* model() { return &zones; }

Q_SIGNALS:
    void rangeIndicesChanged();

private:
    LuminosityMaskPresetsModel zones;
    int first = -1;
    int last = -1;
};

} // namespace ui::controlPoint
