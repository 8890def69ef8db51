#pragma once

#include <QObject>
#include <QUrl>

namespace inappview {

// Opens the addresses that the page sends outside in the desktop's browser:
// only http and https, since the page comes from the network and any other
// scheme could start a local handler.
class ExternalLinks : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // False, with a log line, for an address that is not opened.
    Q_INVOKABLE bool open(const QUrl& url);
};

} // namespace inappview
