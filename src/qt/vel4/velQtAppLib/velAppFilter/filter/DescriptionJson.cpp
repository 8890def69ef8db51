/*
 * Reads single members of JSON descriptions, with fallbacks for what is missing, and checks the
 * addresses they give. The text and number readers rely on Qt's lenient conversions, so a member
 * of the wrong type reads as empty or zero. Addresses are checked in two strengths:
 * withinResources() admits relative names, while resourceFilePath() wants a full resource path.
 */
#include "filter/DescriptionJson.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>

namespace ui::dynamicFilter::json {

namespace {

// A relative background image is one of the shared module's images.
const QString kImagesBaseUrl = QStringLiteral("qrc:/app/res/images/");
const QString kResourceScheme = QStringLiteral("qrc");
const QString kResourcePrefix = QStringLiteral(":/");

bool withinResources(const QString& address)
{
    if (address.startsWith(kResourcePrefix))
        return true;
    const QUrl url(address, QUrl::TolerantMode);
    // An address such as "//host/a.png" has no scheme but names a host, so the scheme test below
    // would let it through.
    if (!url.isValid() || !url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    return url.scheme().isEmpty() || url.scheme() == kResourceScheme;
}

} // namespace

QString text(const QJsonObject& object, const QString& key)
{
    return object.value(key).toString();
}

std::string utf8Text(const QJsonObject& object, const QString& key)
{
    return text(object, key).toStdString();
}

QString translated(const QJsonObject& object, const QString& key)
{
    const QByteArray source = object.value(key).toString().toLocal8Bit();
    return source.isEmpty() ? QString() : QCoreApplication::translate("VelCorrectionController", source.constData());
}

std::string utf8Translated(const QJsonObject& object, const QString& key)
{
    return translated(object, key).toStdString();
}

std::optional<Interval> range(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray() || value.toArray().size() != 2)
        return std::nullopt;
    const QJsonArray bounds = value.toArray();
    // A bound that is not a number reads as 0.
    return Interval(bounds.at(0).toDouble(0), bounds.at(1).toDouble(0));
}

bool neutralAtAnEnd(const Interval& interval)
{
    // Taking the smaller and larger bound makes this work for reversed ranges too: for 100 to 0, a
    // neutral point of 50 is inside and one of 100 is at an end.
    return interval.middle <= std::min(interval.min, interval.max) ||
           interval.middle >= std::max(interval.min, interval.max);
}

std::optional<double> optionalNumber(const QJsonObject& object, const QString& key)
{
    if (!object.contains(key))
        return std::nullopt;
    return object.value(key).toDouble(0);
}

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString resourceImageUrl(const QString& address)
{
    if (address.isEmpty() || withinResources(address))
        return address;
    qWarning().noquote() << "Refused an image address outside the application's resources:" << address;
    return {};
}

QString backgroundImageUrl(const QString& value)
{
    const QUrl url(value, QUrl::TolerantMode);
    // An empty value must leave here as well, or it would turn into the bare base address of the
    // images.
    if (url.isEmpty() || !url.isRelative() || !url.host().isEmpty())
        return resourceImageUrl(value);
    return kImagesBaseUrl + url.toString();
}

std::optional<QString> resourceFilePath(const QString& path)
{
    if (path.startsWith(kResourcePrefix))
        return path;
    const QUrl url(path, QUrl::TolerantMode);
    // "qrc:/cfg/a.json" becomes ":/cfg/a.json", the form that QFile opens. A relative name has no
    // scheme and is refused here.
    if (url.scheme() == kResourceScheme && url.host().isEmpty() && url.path().startsWith(QLatin1Char('/')))
        return QLatin1Char(':') + url.path();
    qWarning().noquote() << "Refused a configuration file outside the application's resources:" << path;
    return std::nullopt;
}

} // namespace ui::dynamicFilter::json
