#pragma once

// An application of the suite as a run configures it, in place of its
// executable: its type, plug-in name, correction model and history
// categories, under a display name of the run's own.

#include "common/ApplicationConfiguration.h"

#include <QString>
#include <QVersionNumber>
#include <map>
#include <utility>

namespace benchsupport {

class BenchApplication final : public ui::common::ApplicationConfiguration::IConfig {
public:
    using ApplicationType = ui::common::ApplicationConfiguration::ApplicationType;

    // The model file of ":/app/res/correctionModels"; the history folder of
    // ":/app/res/history", none when empty.
    BenchApplication(ApplicationType type, QString appId, QString displayName, QString modelFile,
                     QString historyFolder = {})
        : t(type), id(std::move(appId)), name(std::move(displayName)), model(std::move(modelFile)),
          history(std::move(historyFolder))
    {
    }
    ApplicationType type() const override { return t; }
    QString appId() const override { return id; }
    QString appDisplayName() const override { return name; }
    QString appShortName() const override { return QStringLiteral("Bench"); }
    QVersionNumber productVersion() const override { return QVersionNumber(7, 0, 4); }
    QString correctionModelPath() const override { return QStringLiteral(":/app/res/correctionModels/") + model; }
    QString logoIcon() const override { return {}; }
    QString splashBackground() const override { return {}; }
    QString rightPanelURI() const override { return {}; }
    QString leftPanelURI() const override { return left; }
    // The left panel the main window loads; none unless set.
    void setLeftPanelURI(QString url) { left = std::move(url); }
    QString historyCategoriesPath() const override
    {
        return history.isEmpty() ? QString()
                                 : QStringLiteral(":/app/res/history/%1/HistoryCategories.json").arg(history);
    }
    const std::map<int, QString>& legacyProductNames() const override
    {
        static const std::map<int, QString> none;
        return none;
    }

private:
    ApplicationType t;
    QString id;
    QString name;
    QString model;
    QString history;
    QString left;
};

} // namespace benchsupport
