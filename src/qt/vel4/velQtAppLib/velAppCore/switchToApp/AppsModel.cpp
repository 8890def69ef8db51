/*
 * Offers a fixed table of applications to QML as a flat list. Every model works on its own copy,
 * whose rows keep their number and order; only the hidden flags change, first in the constructor
 * and later through updateAppShow. Rows are found by full name, and views hear of a change through
 * dataChanged.
 */
#include "switchToApp/AppsModel.h"

#include "common/ApplicationConfiguration.h"

#include <QQmlEngine>

namespace ui::switchToApp {

const std::array<AppsModel::AppInfo, 8> kApplications{{
    {QStringLiteral("colorlumo"), QStringLiteral("Color Lumo"), false},
    {QStringLiteral("silverlumo"), QStringLiteral("Duvuro Lumo"), false},
    {QStringLiteral("analoglumo"), QStringLiteral("Zozura Lumo"), false},
    {QStringLiteral("tamberapp"), QStringLiteral("Tamber"), false},
    {QStringLiteral("quellapp"), QStringLiteral("Quell"), false},
    {QStringLiteral("veradoreza"), QStringLiteral("Voruduzorari"), false},
    {QStringLiteral("sharpenout"), QStringLiteral("Zaduzuvov Iravur"), false},
    {QStringLiteral("hdrlumo"), QStringLiteral("HDR Lumo"), false},
}};

namespace {

// The short name fills the gap: "quellapp" gives "qrc:/app/res/images/logo/quellapp.svg".
const QString kLogoFormat = QStringLiteral("qrc:/app/res/images/logo/%1.svg");

} // namespace

AppsModel::AppsModel(QObject* parent, const Startable& startable)
    : QAbstractListModel(parent), apps(kApplications.begin(), kApplications.end())
{
    setHidden(ui::common::ApplicationConfiguration::instance().appFullName(), true);
    for (AppInfo& app : apps) {
        if (startable && !startable(app.name)) {
            // Remembered so that a later updateAppShow cannot bring the entry back. The flag is
            // set directly, as no view can be connected during construction.
            unstartable << app.name;
            app.isHidden = true;
        }
    }
}

int AppsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(apps.size());
}

QVariant AppsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(apps.size()))
        return {};
    const AppInfo& app = apps[index.row()];
    switch (role) {
    case NameRole:
        return app.name;
    case LogoRole:
        return kLogoFormat.arg(app.shortName);
    case IsHiddenRole:
        return app.isHidden;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppsModel::roleNames() const
{
    return {{NameRole, "name"}, {LogoRole, "logo"}, {IsHiddenRole, "isHidden"}};
}

void AppsModel::updateAppShow(QString appName, bool show)
{
    if (!unstartable.contains(appName))
        setHidden(appName, !show);
}

void AppsModel::setHidden(const QString& appName, bool hidden)
{
    const auto found =
        std::find_if(apps.begin(), apps.end(), [&appName](const AppInfo& app) { return app.name == appName; });
    // An unknown name is ignored, and an unchanged flag sends no signal.
    if (found == apps.end() || found->isHidden == hidden)
        return;
    found->isHidden = hidden;
    const QModelIndex changed = index(static_cast<int>(found - apps.begin()));
    // The empty role list tells views that any role may have changed.
    Q_EMIT dataChanged(changed, changed, {});
}

void AppsModel::registerQmlSingleton(Startable startable, std::function<void(AppsModel&)> onCreated)
{
    // The factory runs when an engine first needs the singleton, possibly long after this call,
    // hence the captures by value.
    qmlRegisterSingletonType<AppsModel>("VelZuradezudi", 1, 0, "AppsModel",
                                        [startable, onCreated](QQmlEngine*, QJSEngine*) -> QObject* {
                                            // Created without a parent because the QML engine
                                            // takes ownership of the returned object.
                                            auto* model = new AppsModel(nullptr, startable);
                                            if (onCreated)
                                                onCreated(*model);
                                            return model;
                                        });
}

} // namespace ui::switchToApp
