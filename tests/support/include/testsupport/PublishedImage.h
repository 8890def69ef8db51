#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>

namespace testsupport {

// The image a view bound to the address ("image://<provider>/<id>") would
// load from the engine's image providers; null when none serves it.
inline QImage publishedImage(QQmlEngine& engine, const QString& url)
{
    const QUrl address(url);
    auto* images = dynamic_cast<QQuickImageProvider*>(engine.imageProvider(address.host()));
    if (!images)
        return {};
    QSize size;
    return images->requestImage(address.path().mid(1), &size, {});
}

} // namespace testsupport
