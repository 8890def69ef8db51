/*
 * Moves a cursor through the model's files and tells listeners in two stages: the index at once,
 * the file to load when the timed action fires. Steps and new series meet in setCurrentFile, which
 * ignores a file equal to the remembered one; synchronized is false between a delayed step and its
 * announcement.
 */
#include "image/FilesNavigator.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui::image {

FilesNavigator::FilesNavigator(QObject* parent)
    : QObject(parent), delayedNotification(kAnnouncementDelayMs, false, [this] { announceDelayed(); })
{
}

void FilesNavigator::setFiles(const std::vector<QUrl>& files)
{
    const int oldCount = model.rowCount();
    // Forgotten first, so that reopening the same file is not taken for a repeat and is announced
    // again. An empty series then announces no file.
    current = QUrl();
    // What the old series was about to announce is not loaded after the new one.
    delayedNotification.stop();
    if (!synchronized) {
        synchronized = true;
        Q_EMIT areIndexAndFileSynchronizedChanged();
    }
    model.setFiles(files);
    if (oldCount != static_cast<int>(files.size()))
        Q_EMIT filesCountChanged();
    setCurrentFile(model.currentFile(), false);
}

void FilesNavigator::nextFile()
{
    setCurrentFile(model.nextFile(), true);
}

void FilesNavigator::prevFile()
{
    setCurrentFile(model.prevFile(), true);
}

void FilesNavigator::setCurrentFile(const QUrl& file, bool delayed)
{
    if (file == current)
        return;
    current = file;
    Q_EMIT currentIndexChanged();
    if (!delayed) {
        Q_EMIT currentFileChanged();
        return;
    }
    synchronized = false;
    Q_EMIT areIndexAndFileSynchronizedChanged();
    delayedNotification.trigger();
}

void FilesNavigator::announceDelayed()
{
    Q_EMIT currentFileChanged();
    synchronized = true;
    Q_EMIT areIndexAndFileSynchronizedChanged();
}

void FilesNavigator::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

} // namespace ui::image
