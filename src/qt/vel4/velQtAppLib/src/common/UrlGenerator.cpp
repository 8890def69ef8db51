/*
 * Builds the product's web links from configured or fixed sources: each source text is first
 * looked up for a translation, which may replace the address, and then has its placeholder filled
 * with the product code.
 */
#include "common/UrlGenerator.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui {

namespace {

constexpr const char* kContext = "ui::UrlGenerator";

} // namespace

const QString UrlGenerator::kProductCode = QStringLiteral("Vel7");

QString redirectUrl(const char* path)
{
    // The host part ends in a slash, so the path's leading one is cut off; a path without it would
    // lose its first letter.
    return QStringLiteral("https://www.orv.example/") + QString::fromUtf8(path).mid(1);
}

UrlGenerator::UrlGenerator(const QJsonDocument& correctionConfig)
{
    // A missing section yields an empty object, so the links are then empty.
    const QJsonObject helpMenu =
        correctionConfig.object().value(QStringLiteral("urls")).toObject().value(QStringLiteral("helpMenu")).toObject();
    for (auto it = helpMenu.begin(); it != helpMenu.end(); ++it) {
        const QByteArray source = it.value().toString().toUtf8();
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
    const QByteArray source = redirectUrl("/en/redirect/%1/userguide/non-destructive").toUtf8();
    // Another context than kContext: translations are found by context and source text together.
    return QCoreApplication::translate("ui::image::ImageContainerUIController", source.constData()).arg(kProductCode);
}

QString UrlGenerator::shop() const
{
    const QByteArray source = redirectUrl("/en/redirect/%1/shop").toUtf8();
    return QCoreApplication::translate(kContext, source.constData()).arg(kProductCode);
}

void UrlGenerator::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

} // namespace ui
