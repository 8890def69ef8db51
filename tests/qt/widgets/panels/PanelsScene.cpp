/*
 * Builds what the panel tests share: a restart of the application inside one test, a lookup of
 * items by their QML type, and the key of a section's stored state. The restart tears down window,
 * engine and controller and builds them again on the same settings file, optionally under another
 * display name. Since the key starts with the current display name, a key taken after such a
 * restart differs from one taken before.
 */
#include "PanelsScene.h"

#include "ControllerServices.h"

#include <common/CommandLineParser.h>

#include <QCoreApplication>
#include <QGuiApplication>

namespace widgets_test {

// Moves nothing, from 0 to 0, but never ends, so an animation is running at all times.
const QByteArray kClockKeeper = R"(
    Item { NumberAnimation on x { from: 0; to: 0; duration: 1000; loops: Animation.Infinite } })";

namespace {

using IConfig = ui::common::ApplicationConfiguration::IConfig;

// The tests' configuration of the application under another display name.
class RenamedConfig final : public IConfig {
public:
    // Shares ownership of the wrapped configuration, which must outlive this one:
    // legacyProductNames hands out a reference into it. All calls but the display name go through
    // to it.
    RenamedConfig(std::shared_ptr<IConfig> base_, QString name_) : base(std::move(base_)), name(std::move(name_)) {}
    ui::common::ApplicationConfiguration::ApplicationType type() const override { return base->type(); }
    QString appId() const override { return base->appId(); }
    QString appDisplayName() const override { return name; }
    QString appShortName() const override { return base->appShortName(); }
    QVersionNumber productVersion() const override { return base->productVersion(); }
    QString correctionModelPath() const override { return base->correctionModelPath(); }
    QString logoIcon() const override { return base->logoIcon(); }
    QString splashBackground() const override { return base->splashBackground(); }
    QString rightPanelURI() const override { return base->rightPanelURI(); }
    QString leftPanelURI() const override { return base->leftPanelURI(); }
    QString historyCategoriesPath() const override { return base->historyCategoriesPath(); }
    const std::map<int, QString>& legacyProductNames() const override { return base->legacyProductNames(); }
    QString luminanceParamsPath() const override { return base->luminanceParamsPath(); }
    QString textureFolderName() const override { return base->textureFolderName(); }
    QString shadersFolderName() const override { return base->shadersFolderName(); }
    QString hdrMergeConfigPath() const override { return base->hdrMergeConfigPath(); }

private:
    std::shared_ptr<IConfig> base;
    QString name;
};

}

void PanelsFixture::restart(const QString& displayName)
{
    // The type is read before the teardown, as the configuration is set anew from it below.
    const auto type = ui::common::ApplicationConfiguration::instance().type();
    window.reset();
    // Tasks stop first, then the engine goes before the controller that had set it up. Sync then
    // writes pending values to the file that the new store reads.
    controller->stopTasks();
    engine.reset();
    controller.reset();
    store->sync();
    const QString file = store->fileName();
    store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    const auto& application = corrections_test::applicationOf(type);
    if (displayName.isEmpty())
        corrections_test::configureApplication(application);
    else
        ui::common::ApplicationConfiguration::instance().init(
            std::make_shared<RenamedConfig>(corrections_test::makeConfig(application), displayName));
    controller = std::make_unique<ui::UiController>(*store, *database);
    engine = std::make_unique<QQmlApplicationEngine>();
    ui::CommandLineParser commandLine(QCoreApplication::arguments());
    controller->init(commandLine, *engine);
}

QQuickItem* findByQmlType(QQuickItem* root, const char* typeName)
{
    if (!root)
        return nullptr;
    // The engine names classes made from QML files like Name_QMLTYPE_3 or Name_QML_7; this prefix
    // matches both.
    const QByteArray prefix = QByteArray(typeName) + "_QML";
    // Depth first, each child before its own children; the root itself is not tested. Superclasses
    // are walked because an instance that adds properties gets a class of its own.
    for (QQuickItem* child : root->childItems()) {
        for (const QMetaObject* meta = child->metaObject(); meta; meta = meta->superClass()) {
            if (QByteArray(meta->className()).startsWith(prefix))
                return child;
        }
        if (QQuickItem* found = findByQmlType(child, typeName))
            return found;
    }
    return nullptr;
}

QString PanelsFixture::sectionKey(const QString& objectName)
{
    return QGuiApplication::applicationDisplayName() + QLatin1Char('/') + objectName;
}

} // namespace widgets_test
