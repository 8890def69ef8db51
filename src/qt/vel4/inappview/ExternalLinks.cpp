/*
 * Hands a web address to the desktop, and logs and refuses an invalid address or another scheme
 * such as file.
 */
#include "ExternalLinks.h"

#include <QDebug>
#include <QDesktopServices>

namespace inappview {

bool ExternalLinks::open(const QUrl& url)
{
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning().noquote() << "not opened outside, only http and https are:" << url.toString();
        return false;
    }
    qInfo().noquote() << "opening outside:" << url.toString();
    return QDesktopServices::openUrl(url);
}

} // namespace inappview
