/*
 * Builds the help, shop and user-guide addresses: a source address is translated first, then the
 * product code replaces its %1. The help links come from the configuration given to the
 * constructor and can be replaced later as a whole, so openHelpLink checks an address when it is
 * opened, wherever it came from.
 */
#include "common/UrlGenerator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui {

namespace {

constexpr const char* kContext = "ui::UrlGenerator";
const QString kHelpSite = QStringLiteral("https://www.orv.example/");

} // namespace

const QString UrlGenerator::kProductCode = QStringLiteral("Vel7");

QString redirectUrl(const char* path)
{
    // The site's address ends in a slash and the path begins with one, so the path's first
    // character is dropped.
    return kHelpSite + QString::fromUtf8(path).mid(1);
}

bool isHelpSiteUrl(const QUrl& url)
{
    const QUrl site(kHelpSite);
    // QUrl gives port -1 when the address names none, so an explicit port is refused even if it is
    // the default one.
    return url.isValid() && url.scheme() == site.scheme() && url.host() == site.host() && url.port() == -1 &&
           url.userInfo().isEmpty();
}

UrlGenerator::UrlGenerator(const QJsonDocument& correctionConfig)
{
    const QJsonObject helpMenu =
        correctionConfig.object().value(QStringLiteral("urls")).toObject().value(QStringLiteral("helpMenu")).toObject();
    for (auto it = helpMenu.begin(); it != helpMenu.end(); ++it) {
        const QByteArray source = it.value().toString().toUtf8();
        // The text with %1 still in it is the key of the translation; putting the product code in
        // first would miss the entry.
        links.insert(it.key(), QCoreApplication::translate(kContext, source.constData()).arg(kProductCode));
    }
}

void UrlGenerator::setHelpLinks(const QJsonObject& value)
{
    if (links == value)
        return;
    links = value;
    Q_EMIT helpLinksChanged();
}

QString UrlGenerator::userGuideNondestrutive() const
{
    // This address is looked up in another context than kContext, and a translation is found only
    // under its own context.
    const QByteArray source = redirectUrl("/en/redirect/%1/userguide/non-destructive").toUtf8();
    return QCoreApplication::translate("ui::image::ImageContainerUIController", source.constData()).arg(kProductCode);
}

QString UrlGenerator::shop() const
{
    const QByteArray source = redirectUrl("/en/redirect/%1/shop").toUtf8();
    return QCoreApplication::translate(kContext, source.constData()).arg(kProductCode);
}

bool UrlGenerator::openHelpLink(const QString& url) const
{
    if (url.isEmpty())
        return false;
    const QUrl address(url, QUrl::StrictMode);
    if (!isHelpSiteUrl(address)) {
        qWarning().noquote() << "Help link refused, not a page of the help site:" << url;
        return false;
    }
    return QDesktopServices::openUrl(address);
}

void UrlGenerator::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

} // namespace ui
