/*
 * Supplies the in-app window with its page address and display mode. The address is a property
 * bound to the offline flag, so switching the flag is enough to move the window between the online
 * and the bundled page. Both addresses pass through the same language mapping. The display mode is
 * a copy of the stored setting, and changes are written through to it.
 */
#include "iav/Backend.h"

#include "iav/ViewSettings.h"

#include <common/ApplicationConfiguration.h>
#include <mixpanel/ServiceConfiguration.h>

#include <QDebug>
#include <QProperty>
#include <QStringList>
#include <map>

namespace iav {

struct BackendPrivate {
    // The mode is read from the settings once; from then on setDisplayMode updates this copy and
    // the store together.
    explicit BackendPrivate(ViewSettings& settings) : settings(settings), displayMode(settings.displayMode()) {}

    QProperty<bool> offline{false};
    QProperty<QUrl> url;
    ViewSettings& settings;
    DisplayMode::Enum displayMode;
};

QString mapLanguageCode(const QString& code)
{
    static const std::map<QString, QString> table{
        {QStringLiteral("cn"), QStringLiteral("zh")},
        {QStringLiteral("gb"), QStringLiteral("en")},
        {QStringLiteral("jp"), QStringLiteral("ja")},
        {QStringLiteral("us"), QStringLiteral("en")},
    };
    const auto found = table.find(code);
    return found == table.end() ? code : found->second;
}

Backend::Backend(ViewSettings& settings, QObject* parent)
    : QObject(parent), d(std::make_unique<BackendPrivate>(settings))
{
    // Reading the offline property inside the binding is what registers the dependency: when the
    // flag changes, the address is computed again with the language then current.
    d->url.setBinding([this] {
        const bool offline = d->offline.value();
        const QString language = ui::common::ApplicationConfiguration::instance().currentLanguage();
        const QUrl selected(offline ? offlineUrl(language) : onlineUrl(language), QUrl::TolerantMode);
        qDebug() << "selected url:" << selected;
        return selected;
    });
}

Backend::~Backend() = default;

bool Backend::offline() const
{
    return d->offline.value();
}

void Backend::setOffline(bool offline)
{
    // Setting a value directly also removes any binding placed on the property through
    // bindableOffline.
    d->offline.setValue(offline);
}

QBindable<bool> Backend::bindableOffline()
{
    return QBindable<bool>(&d->offline);
}

QUrl Backend::url() const
{
    return d->url.value();
}

QBindable<QUrl> Backend::bindableUrl()
{
    return QBindable<QUrl>(&d->url);
}

DisplayMode::Enum Backend::displayMode() const
{
    return d->displayMode;
}

void Backend::setDisplayMode(DisplayMode::Enum mode)
{
    if (mode == d->displayMode)
        return;
    d->displayMode = mode;
    d->settings.setDisplayMode(mode);
    Q_EMIT displayModeChanged();
}

void Backend::close()
{
    Q_EMIT closeRequested();
}

namespace {

// The platform whose pages the in-app message service gives.
QString platformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("win");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("mac");
#else
    return QStringLiteral("linux");
#endif
}

} // namespace

QString Backend::onlineUrl(const QString& language)
{
    const auto services = vel::services::ServiceConfiguration::read();
    const QString base = QString::fromStdString(vel::http::baseUrl(services.inAppServer, services.network));
    // All placeholders are filled in a single arg call, so a percent sign in an inserted value is
    // not taken for another placeholder. Languages are not limited here: "es" is sent as it is.
    return QStringLiteral("%1/velcollection/redirect/?product=velcollection&language=%2&version=%3&platform=%4")
        .arg(base, mapLanguageCode(language), ui::common::ApplicationConfiguration::instance().getVersion(),
             platformName());
}

QString Backend::offlineUrl(const QString& language)
{
    static const QStringList pages{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr"),
                                   QStringLiteral("ja"), QStringLiteral("zh")};
    QString page = mapLanguageCode(language);
    // The check follows the mapping, so "jp" becomes "ja" and finds its page, while "es" has none
    // in the list and falls back to "en".
    if (!pages.contains(page))
        page = QStringLiteral("en");
    return QStringLiteral("qrc:/res/offline_webpages/iav_vel/%1.html").arg(page);
}

} // namespace iav
