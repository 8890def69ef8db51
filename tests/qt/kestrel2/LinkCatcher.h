#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace palettetest {

// Opened links land here instead of in a browser or a document viewer.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace palettetest
