/*
 * Carries a feed message between its three forms: the fields in memory, an INI file and the object
 * that QML reads. Feed dates are kept as text and parsed to UTC, so messages from different zones
 * compare correctly; the file stores the text and the date is worked out again on loading. The
 * provider holds a single message object and overwrites it in place, then signals, so QML keeps
 * one pointer throughout.
 */
#include "inapp/InAppMessageDescription.h"

#include <QDebug>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSettings>

#include <map>
#include <settings/SettingsFiles.h>

// QObject cannot be copied, so the base starts fresh without a parent and the assignment below
// fills in the fields.
InAppMessageDescription::InAppMessageDescription(const InAppMessageDescription& other) : QObject()
{
    *this = other;
}

// QObject's own part of the target (parent, connections, address) stays as it was, which is what
// lets the provider refill its message while QML holds it. No signal is emitted here.
InAppMessageDescription& InAppMessageDescription::operator=(const InAppMessageDescription& other)
{
    m_caption = other.m_caption;
    m_messageText = other.m_messageText;
    m_link = other.m_link;
    m_dateText = other.m_dateText;
    m_date = other.m_date;
    m_iconUrl = other.m_iconUrl;
    m_importance = other.m_importance;
    return *this;
}

void InAppMessageDescription::setDateText(const QString& text)
{
    m_dateText = text;
    m_date = fromRssStringToDateTime(text);
}

InAppMessageDescription InAppMessageDescription::deserializeFromFile(const QString& path)
{
    const QSettings file(settings::settingsFileOrStandIn(path), QSettings::IniFormat);
    InAppMessageDescription message;
    message.m_caption = file.value(QStringLiteral("Caption")).toString();
    message.m_messageText = file.value(QStringLiteral("Text")).toString();
    message.m_link = file.value(QStringLiteral("Link")).toString();
    // Goes through the setter so that the parsed date always matches the text.
    message.setDateText(file.value(QStringLiteral("Date")).toString());
    // A number outside the enum must not be cast: 7 becomes medium, while a missing key reads as
    // 0, which is high.
    const int importance = file.value(QStringLiteral("Importance"), 0).toInt();
    message.m_importance = importance >= IMPORTANCE_HIGH && importance <= IMPORTANCE_LOW
                               ? static_cast<ImportanceLevel>(importance)
                               : IMPORTANCE_MEDIUM;
    return message;
}

void InAppMessageDescription::serializeToFile(const QString& path) const
{
    QSettings file(settings::settingsFileOrStandIn(path), QSettings::IniFormat);
    // Clearing first leaves no key of an earlier message behind. The icon's address is not
    // written, so a restored message has none.
    file.clear();
    file.setValue(QStringLiteral("Caption"), m_caption);
    file.setValue(QStringLiteral("Text"), m_messageText);
    file.setValue(QStringLiteral("Link"), m_link);
    file.setValue(QStringLiteral("Importance"), int(m_importance));
    // Lets a close of the message restored from this file stick.
    file.setValue(QStringLiteral("Date"), m_dateText);
}

QDateTime InAppMessageDescription::fromRssStringToDateTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(?:(Mon|Tue|Wed|Thu|Fri|Sat|Sun),\s*)?(\d{1,2})\s+(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\s+(\d{4})\s+(\d{2}):(\d{2})(?::(\d{2}))?\s+([+-]\d{4}|[A-Z]{1,3})\s*$)"));
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Hours east of UTC of the zone names that RFC 822 knows.
    static const std::map<QString, int> zones = {
        {"UT", 0},   {"UTC", 0},  {"GMT", 0},  {"Z", 0},    {"EST", -5}, {"EDT", -4},
        {"CST", -6}, {"CDT", -5}, {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7},
    };
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    // The month's list position is zero-based: "Jun" is found at 5 and becomes 6. The pattern
    // admits impossible days such as 31 Feb, so validity is checked afterwards.
    const QDate day(match.captured(4).toInt(), int(months.indexOf(match.captured(3))) + 1, match.captured(2).toInt());
    // Left-out seconds are captured as empty text, which converts to 0.
    const QTime time(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(7).toInt());
    if (!day.isValid() || !time.isValid())
        return {};
    const QString zone = match.captured(8);
    int offsetSeconds = 0;
    if (zone.startsWith(QLatin1Char('+')) || zone.startsWith(QLatin1Char('-'))) {
        const int hours = zone.mid(1, 2).toInt();
        const int minutes = zone.mid(3, 2).toInt();
        if (minutes > 59)
            return {};
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    } else {
        const auto known = zones.find(zone);
        if (known == zones.end())
            return {};
        offsetSeconds = known->second * 3600;
    }
    // East of UTC is ahead, so the offset is subtracted: "10 Jun 2025 01:30 -0330" has an offset
    // of -12600 seconds and becomes 05:00 UTC.
    return QDateTime(day, time, Qt::UTC).addSecs(-offsetSeconds);
}

InAppMessageDescription::ImportanceLevel StringToLevel(const QString& category)
{
    if (category == QLatin1String("High"))
        return InAppMessageDescription::IMPORTANCE_HIGH;
    if (category == QLatin1String("Medium"))
        return InAppMessageDescription::IMPORTANCE_MEDIUM;
    if (category == QLatin1String("Low"))
        return InAppMessageDescription::IMPORTANCE_LOW;
    qWarning() << "Message importance level parcing error, using default";
    return InAppMessageDescription::IMPORTANCE_MEDIUM;
}

void InAppMessageProvider::updateLastMessage(const InAppMessageDescription& message)
{
    m_message = message;
    // Emitted after the copy, because the pointer never changes and the signal alone tells
    // bindings to read the fields again.
    Q_EMIT onMessageChanged(&m_message);
}

void InAppMessageProvider::registerProperties(QQmlApplicationEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
    qRegisterMetaType<InAppMessageDescription*>();
    // The message is a member of the provider, so the QML engine must never delete it.
    QQmlEngine::setObjectOwnership(&m_message, QQmlEngine::CppOwnership);
}
