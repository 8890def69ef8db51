/*
 * Checks a message feed on a timer, shows the newest message the user has not closed, and keeps it
 * on disk so that it can be shown again when a check brings nothing. Downloads run on a task queue
 * and post their results back to the control's own thread, where the settings, the provider and
 * the cache files are handled. The message appears first with a default icon, and a downloaded
 * icon replaces it later if the same message is still visible. Closing a message stores its date,
 * which later checks use as a lower limit.
 */
#include "inapp/InAppMessageControl.h"

#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"
#include "wrappers/wxStandardPaths.h"

#include <common/TaskQueue.h>
#include <mixpanel/HttpClient.h>

#include <QDebug>
#include <QDesktopServices>
#include <QDomDocument>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr const char* kHighIcon = "qrc:/kestrel2/logic/res/images/icon-in-app-message-high.svg";
constexpr const char* kOtherIcon = "qrc:/kestrel2/logic/res/images/icon-in-app-message-medium-or-low.svg";
constexpr const char* kLastDateDisplayed = "lastDateDisplayed";
constexpr const char* kLastDateClosed = "lastDateClosed";

// Where an https address leads: the authority and the path with its query.
// Nothing for any other scheme, or an address that does not parse.
struct HttpsTarget {
    std::string authority;
    std::string path;
    std::string query;
};

// Serves as the gate for the feed, the icon and the link alike. QUrl gives the scheme in lower
// case, so an address written with HTTPS passes too.
std::optional<HttpsTarget> httpsTarget(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
        !url.userInfo().isEmpty())
        return std::nullopt;
    QString authority = url.host(QUrl::FullyEncoded);
    // QUrl returns an IPv6 host without its brackets. They are put back here, because the colons
    // of the host would otherwise run into the port: host h with colons and port 8443 becomes
    // [h]:8443.
    if (authority.contains(QLatin1Char(':')))
        authority = QLatin1Char('[') + authority + QLatin1Char(']');
    // QUrl reports -1 when the address names no port; the authority then carries none.
    if (url.port() != -1)
        authority += QLatin1Char(':') + QString::number(url.port());
    HttpsTarget target{authority.toStdString(), url.path(QUrl::FullyEncoded).toStdString(),
                       url.query(QUrl::FullyEncoded).toStdString()};
    // A request needs a path, so an address that ends after its host asks for "/".
    if (target.path.empty())
        target.path = "/";
    if (!vel::http::isValidAuthority(target.authority))
        return std::nullopt;
    return target;
}

QDomElement child(const QDomElement& parent, const char* name)
{
    return parent.firstChildElement(QString::fromLatin1(name));
}

// Every "item" below the element, at any depth, in document order.
void collectItems(const QDomElement& parent, std::vector<QDomElement>& items)
{
    for (QDomElement element = parent.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (element.tagName() == QLatin1String("item"))
            items.push_back(element);
        collectItems(element, items);
    }
}

struct FeedItem {
    InAppMessageDescription message;
    QString iconSource;
};

// Missing child elements read as empty texts, so an item is accepted here without a title, link or
// category.
FeedItem parseItemTag(const QDomElement& item)
{
    FeedItem read;
    InAppMessageDescription& message = read.message;
    message.setDateText(child(item, "pubDate").text());
    message.setCaption(child(item, "title").text());
    message.setImportance(StringToLevel(child(item, "category").text()));
    const QString description = child(item, "description").text();
    QDomDocument fragment;
    // The description may hold several top-level nodes or bare text, which is no XML document by
    // itself; the added root makes it one. The text "New pack" followed by an img element gives
    // the message text "New pack" and that element's src as icon source. A description that is not
    // well formed is shown as it stands, without an icon of its own.
    if (fragment.setContent(QStringLiteral("<root>") + description + QStringLiteral("</root>"))) {
        message.setMessageText(fragment.documentElement().text());
        read.iconSource = fragment.documentElement().firstChildElement(QStringLiteral("img")).attribute(
            QStringLiteral("src"));
    } else {
        message.setMessageText(description);
    }
    message.setLink(child(item, "link").text());
    return read;
}

} // namespace

vel::http::Options InAppMessageControl::downloadOptions() const
{
    auto options = vel::http::Options::configured();
    // The feed, its icons and its links are https only, also on this machine.
    options.plainHttpToLoopback = false;
    // The lambda holds its own share of the flag, so a transfer can still read it independently of
    // the control's members.
    options.shouldStop = [stopping = m_stopping] { return stopping->load(); };
    return options;
}

InAppMessageControl::InAppMessageControl(const QString& feedUrl, std::shared_ptr<KestrelSettings> settings,
                                         std::shared_ptr<StatisticsSender> statistics, QObject* parent)
    : QObject(parent)
    , m_feedUrl(feedUrl)
    , m_settings(std::move(settings))
    , m_statistics(std::move(statistics))
    , m_messageFilePath(wrappers::wxStandardPathsBase::GetStoredMessageFilePath().toQString())
    , m_iconFilePath(wrappers::wxStandardPathsBase::GetStoredIconFilePath().toQString())
    , m_stopping(std::make_shared<std::atomic<bool>>(false))
    , m_downloads(std::make_unique<common::TaskQueue>())
{
    const int interval = m_settings ? m_settings->value(QStringLiteral("interval"), kDefaultInterval).toInt()
                                    : kDefaultInterval;
    // Zero, a negative number or a setting that is not a number (toInt gives 0) falls back to the
    // default. The timer's first check comes one full interval after construction.
    m_checkTimer.setInterval(interval > 0 ? interval : kDefaultInterval);
    connect(&m_checkTimer, &QTimer::timeout, this, &InAppMessageControl::readLastMessage);
    m_checkTimer.start();
}

InAppMessageControl::~InAppMessageControl()
{
    *m_stopping = true;
    // The flag is raised before this call so that a transfer in progress can see it and give up
    // while the queue is being stopped.
    m_downloads->stopQueue();
}

// The engine does not take ownership of the control. Call this before loading QML that uses these
// names or imports the type.
void InAppMessageControl::registerProperties(QQmlApplicationEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
    m_provider.registerProperties(engine, QStringLiteral("inAppMessageProvider"));
    qmlRegisterType<InAppMessageDescription>("InAppMessageDescription", 1, 0, "ImportanceLevel");
}

// Changes only where later reads and writes go; existing files are not moved.
void InAppMessageControl::setCachePath(const QString& messageFile, const QString& iconFile)
{
    m_messageFilePath = messageFile;
    m_iconFilePath = iconFile;
}

void InAppMessageControl::readLastMessage()
{
    const auto target = httpsTarget(m_feedUrl);
    if (!target) {
        qWarning().noquote() << "The in-app message feed" << m_feedUrl << "is no https address; it is not fetched";
        // Takes the same way as a failed download, so the saved message is still shown and
        // feedChecked still emitted.
        onFeed(false, {});
        return;
    }
    const auto options = downloadOptions();
    // The task works on copies of the target and options and uses the control only to post the
    // result. The queued call runs onFeed on the control's thread, so the members need no lock.
    m_downloads->enqueue([this, target = *target, options] {
        std::string text;
        const bool fetched = vel::http::get(target.authority, target.path, target.query, {}, text, options);
        QMetaObject::invokeMethod(
            this, [this, fetched, text = QByteArray::fromStdString(text)] { onFeed(fetched, text); },
            Qt::QueuedConnection);
    });
}

void InAppMessageControl::onFeed(bool fetched, const QByteArray& text)
{
    QByteArray feed = text;
    const int declarationEnd = int(feed.indexOf("?>"));
    // Drops everything up to and including the first "?>", so the parser starts after the XML
    // declaration.
    if (declarationEnd >= 0)
        feed.remove(0, declarationEnd + 2);
    // parseXml also returns false for a readable feed without a qualifying item, so the saved
    // message appears then as well.
    if (!fetched || !parseXml(feed))
        displaySavedMessage();
    Q_EMIT feedChecked();
}

bool InAppMessageControl::parseXml(const QByteArray& feed)
{
    const QDateTime closed = settingByKeyToQDate(QLatin1String(kLastDateClosed));
    const QDateTime displayed = settingByKeyToQDate(QLatin1String(kLastDateDisplayed));
    QDomDocument document;
    if (!document.setContent(feed, false))
        return false;
    std::vector<QDomElement> items;
    // The search starts inside the root's first child element, which is the channel in an RSS
    // feed.
    collectItems(document.documentElement().firstChildElement(), items);

    std::vector<FeedItem> qualifying;
    for (const QDomElement& item : items) {
        const QDateTime date = InAppMessageDescription::fromRssStringToDateTime(child(item, "pubDate").text());
        // An item must be later than the closed date but may equal the displayed one, so an
        // unclosed message is shown again after a restart. With day 5 both closed and displayed,
        // an item of day 5 is skipped and one of day 6 qualifies. An unset limit is an invalid
        // date and excludes nothing.
        if (!date.isValid() || (closed.isValid() && !(closed < date)) || (displayed.isValid() && date < displayed))
            continue;
        qualifying.push_back(parseItemTag(item));
    }
    if (qualifying.empty())
        return false;
    // Newest first; among equal dates the one earlier in the feed stays in front.
    std::stable_sort(qualifying.begin(), qualifying.end(), [](const FeedItem& a, const FeedItem& b) {
        return b.message.date() < a.message.date();
    });

    // Only the message shown needs its icon; until it has come, the default one.
    FeedItem& newest = qualifying.front();
    assignDefaultIconMessageDependingOnImportance(newest.message);
    // The provider is updated before the visibility changes, so a handler of visibleChanged
    // already finds the new message.
    m_provider.updateLastMessage(newest.message);
    setVisible(true);
    m_currentMessageDate = newest.message.dateText();
    newest.message.serializeToFile(m_messageFilePath);
    if (m_settings)
        m_settings->setValue(QLatin1String(kLastDateDisplayed), m_currentMessageDate);
    // The stored icon belongs to the previous message. If it stayed and the new download failed,
    // displaySavedMessage would pair it with the new message.
    QFile::remove(m_iconFilePath);
    if (!newest.iconSource.isEmpty())
        loadIconFromUrl(newest.iconSource, m_currentMessageDate);
    return true;
}

void InAppMessageControl::loadIconFromUrl(const QString& address, const QString& dateText)
{
    const auto target = httpsTarget(address);
    if (!target) {
        qWarning().noquote() << "The in-app message's icon" << address << "is no https address; it is not fetched";
        return;
    }
    const auto options = downloadOptions();
    // The date text travels with the download as the mark by which onIcon recognises the message
    // it was fetched for.
    m_downloads->enqueue([this, target = *target, options, dateText] {
        std::vector<std::uint8_t> bytes;
        const bool fetched = vel::http::get(target.authority, target.path, target.query, {}, bytes, options);
        // Copies the bytes, so they outlive the task's vector.
        QByteArray icon(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        QMetaObject::invokeMethod(
            this, [this, dateText, fetched, icon] { onIcon(dateText, fetched, icon); }, Qt::QueuedConnection);
    });
}

void InAppMessageControl::onIcon(const QString& dateText, bool fetched, const QByteArray& bytes)
{
    // A message closed or replaced meanwhile keeps what it shows.
    if (!fetched || !m_visible || dateText != m_currentMessageDate)
        return;
    QFile file(m_iconFilePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        qWarning().noquote() << "The in-app message's icon could not be stored in" << m_iconFilePath;
        return;
    }
    // Closing writes out buffered data before the file's URL is handed on.
    file.close();
    InAppMessageDescription message(*m_provider.message());
    message.setIconUrl(QUrl::fromLocalFile(m_iconFilePath).toString());
    m_provider.updateLastMessage(message);
}

void InAppMessageControl::displaySavedMessage()
{
    if (!QFile::exists(m_messageFilePath))
        return;
    InAppMessageDescription message = InAppMessageDescription::deserializeFromFile(m_messageFilePath);
    // The presence of the icon file decides, not the icon saved with the message: that one was
    // written before the download finished.
    if (QFile::exists(m_iconFilePath))
        message.setIconUrl(QUrl::fromLocalFile(m_iconFilePath).toString());
    else
        assignDefaultIconMessageDependingOnImportance(message);
    m_provider.updateLastMessage(message);
    setVisible(true);
}

void InAppMessageControl::closeMessage(bool sendStatistics)
{
    // A message restored from the file was not shown by a check of this run;
    // its own date is the one closed.
    const QString closedDate =
        m_currentMessageDate.isEmpty() ? m_provider.message()->dateText() : m_currentMessageDate;
    // parseXml accepts only items later than this date, so the closed message does not return with
    // the next check.
    if (m_settings)
        m_settings->setValue(QLatin1String(kLastDateClosed), closedDate);
    // Without the stored file, displaySavedMessage has nothing to bring back. The provider keeps
    // its message, whose caption is still read below.
    clearLastSavedMessage();
    setVisible(false);
    if (sendStatistics && m_statistics)
        m_statistics->sendInAppMessageEvent(false, m_provider.message()->caption());
}

void InAppMessageControl::openUrlInMessage()
{
    const QString link = m_provider.message()->link();
    const QUrl url(link, QUrl::StrictMode);
    // Only the check matters here, its parts are not used. It keeps other schemes, such as local
    // files, from reaching the desktop's URL handler.
    if (!httpsTarget(link)) {
        qWarning().noquote() << "The in-app message's link" << link << "is no https address; it is not opened";
        return;
    }
    QDesktopServices::openUrl(url);
    if (m_statistics)
        m_statistics->sendInAppMessageEvent(true, m_provider.message()->caption());
}

QDateTime InAppMessageControl::settingByKeyToQDate(const QString& key) const
{
    if (!m_settings)
        return {};
    const QString text = m_settings->value(key, QString()).toString();
    if (text.isEmpty())
        return {};
    const QDateTime date = InAppMessageDescription::fromRssStringToDateTime(text);
    // An unreadable date is cleared from the settings, and the invalid result sets no limit in
    // parseXml.
    if (!date.isValid())
        m_settings->setValue(key, QString());
    return date;
}

void InAppMessageControl::clearLastSavedMessage()
{
    if (QFile::exists(m_messageFilePath))
        QFile::remove(m_messageFilePath);
    if (QFile::exists(m_iconFilePath))
        QFile::remove(m_iconFilePath);
}

void InAppMessageControl::assignDefaultIconMessageDependingOnImportance(InAppMessageDescription& message)
{
    message.setIconUrl(QString::fromLatin1(message.importance() == InAppMessageDescription::IMPORTANCE_HIGH
                                               ? kHighIcon
                                               : kOtherIcon));
}

void InAppMessageControl::setVisible(bool visible)
{
    // Replacing a message that is already visible therefore emits no visibleChanged; that change
    // reaches the view through the provider.
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged(visible);
}
