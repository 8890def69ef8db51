/*
 * Binds the edge sliders to QML and to the correction code, handing nearly every call on to one
 * BurnEdgesCorrectionModel that it owns. Only a slider move accepted by setValue emits
 * valueChanged; setParameters, reset and the edge selections change the model without it, so their
 * callers ask for a render themselves if they need one.
 */
#include "filter/BurnEdgesController.h"

#include "filter/BurnEdgesKeys.h"

#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>
#include <cmath>

namespace ui {

BurnEdgesController::BurnEdgesController(BurnEdgesCorrectionModel::Sides sides)
    : model(std::move(sides), kInitialBurnEdgesSide)
{
}

QVariant BurnEdgesController::getParameterFieldById(const QString& sideModelName, unsigned row, int role)
{
    return model.fieldOf(sideModelName, row, role);
}

void BurnEdgesController::resetSelectedSide()
{
    qDebug() << "resetSelectedSide";
    model.selectInitialSide();
}

void BurnEdgesController::registerQMLProperties(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
    engine.rootContext()->setContextProperty(QStringLiteral("BurnEdgesCorrectionModel"), &model);
}

void BurnEdgesController::reset()
{
    qDebug() << "reset";
    model.reset();
}

void BurnEdgesController::setParameters(const Orv::Dictionary& parameters)
{
    qDebug() << "setParameters";
    model.setParameters(parameters);
}

void BurnEdgesController::setValue(int idx, double value, const QString& modelName)
{
    // Only the selected edge can be read through data(), so a value for another edge is stored and
    // signalled without this comparison. A row the selected edge lacks gives an invalid QVariant
    // and ends here quietly.
    if (modelName == model.modelName()) {
        // The selected edge: a move that changes nothing renders nothing.
        const QVariant current = model.data(model.index(idx, 0), 257);
        if (!current.isValid() || std::abs(current.toDouble() - value) < 1e-6)
            return;
    }
    if (model.setFloatData(modelName, idx, value))
        Q_EMIT valueChanged();
}

void BurnEdgesController::selectSide(const QString& sideModelName)
{
    qDebug().noquote() << "selectSide" << sideModelName;
    model.selectSide(sideModelName);
}

QString BurnEdgesController::burnEdgesKey() const
{
    return kBurnEdgesKey;
}

QString BurnEdgesDummyController::burnEdgesKey() const
{
    return kDummyBurnEdgesKey;
}

} // namespace ui
