#pragma once

#include "filter/BurnEdgesCorrectionModel.h"

#include <orv/Value.h>

#include <QObject>
#include <QString>
#include <QVariant>

class QQmlEngine;

namespace ui {

// The burned edges as QML and the correction controller reach them.
class IBurnEdgesController : public QObject {
    Q_OBJECT

public:
    virtual QVariant getParameterFieldById(const QString& sideModelName, unsigned row, int role) = 0;
    virtual Orv::Dictionary getParameters() = 0;
    // Back to the edge selected at first (each image starts there).
    virtual void resetSelectedSide() = 0;
    virtual void registerQMLProperties(QQmlEngine& engine, const QString& name) = 0;
    virtual void reset() = 0;
    virtual void setParameters(const Orv::Dictionary& parameters) = 0;
    // A value of a slider of an edge, in the slider's range.
    Q_INVOKABLE virtual void setValue(int idx, double value, const QString& modelName) = 0;
    Q_INVOKABLE virtual void selectSide(const QString& sideModelName) = 0;
    // The corrections key of the edges' values.
    Q_INVOKABLE virtual QString burnEdgesKey() const = 0;

Q_SIGNALS:
    // A slider value changed: the preview is out of date.
    void valueChanged();
};

class BurnEdgesController : public IBurnEdgesController {
public:
    explicit BurnEdgesController(BurnEdgesCorrectionModel::Sides sides);

    QVariant getParameterFieldById(const QString& sideModelName, unsigned row, int role) override;
    Orv::Dictionary getParameters() override { return model.getParameters(); }
    void resetSelectedSide() override;
    void registerQMLProperties(QQmlEngine& engine, const QString& name) override;
    void reset() override;
    void setParameters(const Orv::Dictionary& parameters) override;
    void setValue(int idx, double value, const QString& modelName) override;
    void selectSide(const QString& sideModelName) override;
    QString burnEdgesKey() const override;

    BurnEdgesCorrectionModel& correctionModel() { return model; }

private:
    BurnEdgesCorrectionModel model;
};

// What applications without burned edges have: every operation does nothing.
class BurnEdgesDummyController : public IBurnEdgesController {
public:
    QVariant getParameterFieldById(const QString&, unsigned, int) override { return {}; }
    Orv::Dictionary getParameters() override { return {}; }
    void resetSelectedSide() override {}
    void registerQMLProperties(QQmlEngine&, const QString&) override {}
    void reset() override {}
    void setParameters(const Orv::Dictionary&) override {}
    void setValue(int, double, const QString&) override {}
    void selectSide(const QString&) override {}
    QString burnEdgesKey() const override;
};

} // namespace ui
