#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QString>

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
    void registerContextProperty(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void helpLinksChanged();

private:
    QJsonObject links;
};

// The redirect service's address of a path that holds the product placeholder %1.
QString redirectUrl(const char* path);

} // namespace ui
