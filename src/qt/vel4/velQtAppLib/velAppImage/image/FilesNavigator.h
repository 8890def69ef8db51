#pragma once

#include "common/TimedAction.h"
#include "image/FilesNavigatorModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <vector>

class QQmlEngine;

namespace ui::image {

// Steps through the images opened together. The index shown follows every
// step at once; the file to load is announced once the steps have paused
// for 600 ms.
class FilesNavigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int filesCount READ filesCount NOTIFY filesCountChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool areIndexAndFileSynchronized READ areIndexAndFileSynchronized NOTIFY
                   areIndexAndFileSynchronizedChanged)

public:
    static constexpr int kAnnouncementDelayMs = 600;

    explicit FilesNavigator(QObject* parent = nullptr);

    Q_INVOKABLE void nextFile();
    Q_INVOKABLE void prevFile();

    // A new series: its first file is announced at once, and a step of the
    // old series still waiting is dropped.
    void setFiles(const std::vector<QUrl>& files);
    QUrl currentFile() const { return current; }
    const std::vector<QUrl>& files() const { return model.elems(); }
    int filesCount() const { return model.rowCount(); }
    int currentIndex() const { return model.currentIndex(); }
    bool areIndexAndFileSynchronized() const { return synchronized; }
    void registerContextProperty(QQmlEngine& engine, const QString& name);

Q_SIGNALS:
    void filesCountChanged();
    // The file to load.
    void currentFileChanged();
    void currentIndexChanged();
    void areIndexAndFileSynchronizedChanged();

private:
    void setCurrentFile(const QUrl& file, bool delayed);
    void announceDelayed();

    FilesNavigatorModel model;
    QUrl current;
    common::TimedAction delayedNotification;
    bool synchronized = true;
};

} // namespace ui::image
