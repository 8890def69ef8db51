#include "checkforupdate/CheckForUpdate.h"

#include <QDateTime>
#include <QDebug>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVersionNumber>

namespace vel::checkforupdate {

namespace {

constexpr std::int64_t kDaySeconds = 86400;
constexpr std::int64_t kForcedAfterSeconds = 5184000;

QUrl serviceUrl(const QString& server)
{
    QUrl url = QUrl::fromUserInput(server.contains(QStringLiteral("://")) ? server : QStringLiteral("https://") + server);
    const QHostAddress host(url.host());
    const bool loopback = !host.isNull() && host.isLoopback();
    // Anything but the loopback test service goes over TLS.
    if (url.scheme() != QStringLiteral("https") && !(url.scheme() == QStringLiteral("http") && loopback))
        return {};
    url.setPath(QStringLiteral("/checkforupdate"));
    return url;
}

} // namespace

bool checkTimestampForUpdate(std::int64_t& lastCheck, bool enabled)
{
    qInfo().noquote() << QStringLiteral("Last check for update: %1").arg(lastCheck);
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const std::int64_t passed = now - lastCheck;
    const bool due = (passed > kDaySeconds && enabled) || passed > kForcedAfterSeconds;
    if (due)
        lastCheck = now;
    return due;
}

bool requestCheckForUpdate(const std::string& server, const std::string& currentVersion, std::string& downloadUrl,
                           std::string& newVersion, const RequestLimits& limits)
{
    downloadUrl.clear();
    newVersion.clear();
    QUrl url = serviceUrl(QString::fromStdString(server));
    if (!url.isValid()) {
        qWarning() << "Update service address refused:" << QString::fromStdString(server);
        return false;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version"), QString::fromStdString(currentVersion));
    url.setQuery(query);

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(limits.inactivity.count()));
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // The inactivity time-out alone lets a trickling answer go on for ever,
    // and an endless one would fill the memory.
    QString refusal;
    const auto refuse = [&](const QString& why) {
        if (!refusal.isEmpty())
            return;
        refusal = why;
        reply->abort();
    };
    const auto tooLong = QStringLiteral("answer longer than %1 bytes").arg(limits.maxAnswerBytes);
    QTimer deadline;
    deadline.setSingleShot(true);
    // Destroyed first, so that no late signal reaches the captured locals.
    QObject scope;
    QObject::connect(&deadline, &QTimer::timeout, &scope, [&] {
        refuse(QStringLiteral("no complete answer within %1 ms").arg(limits.overall.count()));
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &scope, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxAnswerBytes)
            refuse(tooLong);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &scope, [&](qint64 received, qint64) {
        if (received > limits.maxAnswerBytes)
            refuse(tooLong);
    });
    deadline.start(static_cast<int>(limits.overall.count()));
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();

    const QByteArray body = refusal.isEmpty() ? reply->readAll() : QByteArray();
    const bool failed = !refusal.isEmpty() || reply->error() != QNetworkReply::NoError;
    if (failed)
        qWarning().noquote() << "Update check failed:" << (refusal.isEmpty() ? reply->errorString() : refusal);
    reply->deleteLater();
    if (failed)
        return false;

    QJsonParseError parseError;
    const QJsonDocument answer = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !answer.isObject()) {
        qWarning() << "Update service answer is not a JSON object";
        return false;
    }
    const QString offeredUrl = answer.object().value(QStringLiteral("downloadURL")).toString();
    const QString offeredVersion = answer.object().value(QStringLiteral("newVersion")).toString();
    const QUrl download(offeredUrl, QUrl::StrictMode);
    const bool newer = QVersionNumber::fromString(offeredVersion) >
                       QVersionNumber::fromString(QString::fromStdString(currentVersion));
    // Only a newer version at an https address is offered for download.
    if (!offeredUrl.isEmpty() && !offeredVersion.isEmpty() && newer && download.isValid() &&
        download.scheme() == QStringLiteral("https") && !download.host().isEmpty()) {
        downloadUrl = offeredUrl.toStdString();
        newVersion = offeredVersion.toStdString();
    } else if (!offeredUrl.isEmpty()) {
        qInfo() << "Update offer not taken:" << offeredVersion << offeredUrl;
    }
    return true;
}

} // namespace vel::checkforupdate
