#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace ui::switchToApp {

// The "Switch to" menu: the applications of the suite, the running one
// hidden, and those that cannot be started hidden for good.
class AppsModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Whether the named application can be started; without one, all can.
    using Startable = std::function<bool(const QString& appName)>;

    struct AppInfo {
        QString name;      // the application's full name, equal to its display name
        QString shortName; // also the base name of its logo file
        bool isHidden = false;
    };

    enum Roles { NameRole = Qt::UserRole + 1, LogoRole, IsHiddenRole };

    explicit AppsModel(QObject* parent = nullptr, const Startable& startable = {});

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Registers the singleton "AppsModel" of the module "VelZuradezudi" 1.0;
    // the application controller links each new model to its host control.
    static void registerQmlSingleton(Startable startable, std::function<void(AppsModel&)> onCreated = {});

public Q_SLOTS:
    void updateAppShow(QString appName, bool show);

private:
    void setHidden(const QString& appName, bool hidden);

    std::vector<AppInfo> apps;
    QStringList unstartable;
};

// The applications of the suite in the order of the menu.
extern const std::array<AppsModel::AppInfo, 8> kApplications;

} // namespace ui::switchToApp
