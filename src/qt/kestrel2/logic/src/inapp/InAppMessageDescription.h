#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QQmlApplicationEngine;

// One message of the maker's in-app feed, as the palette's strip shows it.
class InAppMessageDescription : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString iconUrl READ iconUrl CONSTANT)
    Q_PROPERTY(QString messageText READ messageText CONSTANT)
    Q_PROPERTY(QString link READ link CONSTANT)
    Q_PROPERTY(ImportanceLevel importance READ importance CONSTANT)

public:
    enum ImportanceLevel { IMPORTANCE_HIGH = 0, IMPORTANCE_MEDIUM = 1, IMPORTANCE_LOW = 2 };
    Q_ENUM(ImportanceLevel)

    explicit InAppMessageDescription(QObject* parent = nullptr) : QObject(parent) {}
    // Copies the message, never the parent.
    InAppMessageDescription(const InAppMessageDescription& other);
    InAppMessageDescription& operator=(const InAppMessageDescription& other);

    // The message file: "Caption", "Text", "Link", "Importance" and the
    // feed's date text "Date"; missing keys read as empty, importance 0.
    static InAppMessageDescription deserializeFromFile(const QString& path);
    void serializeToFile(const QString& path) const;

    // An RFC 822 date as feeds write it ("Tue, 10 Jun 2025 04:00:00 +0200",
    // also "GMT" and the other zone names, the weekday and the seconds
    // optional), in UTC; invalid when it is not one.
    static QDateTime fromRssStringToDateTime(const QString& text);

    QString caption() const { return m_caption; }
    QString messageText() const { return m_messageText; }
    QString link() const { return m_link; }
    QString dateText() const { return m_dateText; }
    QDateTime date() const { return m_date; }
    QString iconUrl() const { return m_iconUrl; }
    ImportanceLevel importance() const { return m_importance; }

    void setCaption(const QString& caption) { m_caption = caption; }
    void setMessageText(const QString& text) { m_messageText = text; }
    void setLink(const QString& link) { m_link = link; }
    // Sets the date text and its reading.
    void setDateText(const QString& text);
    void setIconUrl(const QString& url) { m_iconUrl = url; }
    void setImportance(ImportanceLevel importance) { m_importance = importance; }

private:
    QString m_caption;
    QString m_messageText;
    QString m_link;
    QString m_dateText;
    QDateTime m_date;
    QString m_iconUrl;
    ImportanceLevel m_importance = IMPORTANCE_HIGH;
};

// "High", "Medium" or "Low" exactly; anything else is medium, with a warning.
InAppMessageDescription::ImportanceLevel StringToLevel(const QString& category);

// The message the strip shows; one object for the provider's whole life.
class InAppMessageProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(InAppMessageDescription* message READ message NOTIFY onMessageChanged)

public:
    explicit InAppMessageProvider(QObject* parent = nullptr) : QObject(parent) {}

    InAppMessageDescription* message() { return &m_message; }
    void updateLastMessage(const InAppMessageDescription& message);
    void registerProperties(QQmlApplicationEngine& engine, const QString& name);

Q_SIGNALS:
    void onMessageChanged(InAppMessageDescription* message);

private:
    InAppMessageDescription m_message;
};
