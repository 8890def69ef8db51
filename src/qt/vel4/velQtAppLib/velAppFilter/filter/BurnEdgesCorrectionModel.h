#pragma once

#include "filter/CorrectionModelDescription.h"

#include <orv/Value.h>

#include <QAbstractListModel>
#include <QString>
#include <map>

namespace ui {

// The sliders of the burned edges: the rows are those of the selected edge;
// the values of all four edges are kept, in the engine's range.
class BurnEdgesCorrectionModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int selectedSideIndex READ selectedSideIndex NOTIFY selectedSideIndexChanged)

public:
    // The edge's name (translatable in the context "BurnEdge"), its button's
    // position and its sliders.
    using SideInfo = CorrectionModelDescription::BurnEdgeSide;
    using Sides = std::map<QString, SideInfo>;

    BurnEdgesCorrectionModel(Sides sides, const QString& initialSide);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QString modelName() const;
    int selectedSideIndex() const;

    // A role of a row of the named edge; invalid, with a warning, for a row
    // it does not have.
    QVariant fieldOf(const QString& side, unsigned row, int role) const;
    // A value in the slider's range, clamped to it; false when there is no
    // such edge or row.
    bool setFloatData(const QString& side, int row, double value);
    // False for an edge that does not exist.
    bool selectSide(const QString& side);
    void selectInitialSide();
    // Engine values by parameter name; values outside the engine's range
    // are clamped, values that are not numbers left out.
    void setParameters(const Orv::IReadableDictionary& dictionary);
    Orv::Dictionary getParameters() const { return values; }
    void reset();

Q_SIGNALS:
    void selectedSideIndexChanged();

private:
    QVariant field(const QString& side, const VelParameterInfo& parameter, int role) const;
    void setDefaults();
    // Makes the edge the selected one and tells the views its rows changed.
    void switchTo(Sides::const_iterator side);
    int selectedRowCount() const;

    Sides sides;
    QString initialSide;
    Sides::const_iterator selectedSide;
    Orv::Dictionary values;
};

} // namespace ui
