#pragma once

#include "filter/colorRanges/ColorRangesModel.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QQmlEngine;
class IVelCorrectionController;

namespace ui::history {
class HistoryCommandBase;
class HistoryCommandController;
} // namespace ui::history

namespace ui::colorRanges {

// The user's edits of the colour ranges, each one undo step: adding,
// removing and colouring a range at once, a slider drag from its first move
// to its release.
class ColorRangesController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int minimumNumber READ minimumNumber CONSTANT)
    Q_PROPERTY(int maximumNumber READ maximumNumber CONSTANT)

public:
    ColorRangesController(const QJsonObject& configuration,
                          std::shared_ptr<ui::history::HistoryCommandController> history,
                          std::unique_ptr<ColorRangesModel> model);
    ~ColorRangesController() override;

    // Over the "ColorRangesParams" of an application's correction model.
    static std::unique_ptr<ColorRangesController>
    fromCorrectionModel(const QJsonDocument& correctionModel,
                        std::shared_ptr<ui::history::HistoryCommandController> history);

    int minimumNumber() const { return minimum; }
    int maximumNumber() const { return maximum; }

    Q_INVOKABLE void setSliderValue(int sliderIndex, double value, int colorRangeIndex);
    Q_INVOKABLE void setColor(const QColor& color, int index);
    // Records the slider drag in progress.
    Q_INVOKABLE void storeHistoryCommand();
    Q_INVOKABLE void addColorRange();
    Q_INVOKABLE void removeColorRange(int index);
    // The initial ranges of the current mode, without history.
    Q_INVOKABLE void resetModel();

    Orv::Dictionary getData() const { return model->getData(); }
    void setValuesFromDictionary(const Orv::IReadableDictionary& dictionary) { model->setValuesFromDictionary(dictionary); }
    // name: this controller; "ColorRangesModel": its model.
    void registerContextProperties(QQmlEngine* engine, const QString& name);
    void setCorrectionController(std::weak_ptr<IVelCorrectionController> controller);
    ColorRangesModel* getModel() const { return model.get(); }

Q_SIGNALS:
    void dataChanged();

private:
    Orv::Dictionary snapshot() const;
    std::unique_ptr<ui::history::HistoryCommandBase> makeCommand(const Orv::Dictionary& after,
                                                                 const Orv::Dictionary& before) const;
    // One step around an edit of the model; none when the edit was refused.
    void recordEdit(const std::function<bool()>& edit);

    std::unique_ptr<ColorRangesModel> model;
    std::shared_ptr<ui::history::HistoryCommandController> history;
    std::unique_ptr<ui::history::HistoryCommandBase> pendingCommand;
    std::weak_ptr<IVelCorrectionController> correctionController;
    int minimum = 0;
    int maximum = 0;
};

} // namespace ui::colorRanges
