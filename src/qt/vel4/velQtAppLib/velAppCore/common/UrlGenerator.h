#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

class QQmlEngine;

namespace ui {

// The help, shop and user-guide links of the maker's redirect service.
class UrlGenerator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QJsonObject helpLinks READ helpLinks WRITE setHelpLinks NOTIFY helpLinksChanged)
    Q_PROPERTY(QString userGuideNondestrutive READ userGuideNondestrutive CONSTANT)
    Q_PROPERTY(QString shop READ shop CONSTANT)

public:
    // Takes the place of %1 in every address: the product generation.
    static const QString kProductCode;

    explicit UrlGenerator(const QJsonDocument& correctionConfig);

    QJsonObject helpLinks() const { return links; }
    void setHelpLinks(const QJsonObject& value);
    QString userGuideNondestrutive() const;
    QString shop() const;
    // Opens the address in the system's browser when it is an https page of
    // the help site; anything else is logged and dropped, since the links
    // pass through translations and settings that others may write.
    Q_INVOKABLE bool openHelpLink(const QString& url) const;
    void registerContextProperty(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void helpLinksChanged();

private:
    QJsonObject links;
};

// The redirect service's address of a path that holds the product placeholder %1.
QString redirectUrl(const char* path);
// Whether the address is an https page of the redirect service's host.
bool isHelpSiteUrl(const QUrl& url);

} // namespace ui
