#include "filter/PointerReleaseWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <utility>

PointerReleaseWatch::PointerReleaseWatch(std::function<void()> released_) : released(std::move(released_))
{
    // Events are filtered on the application's thread only.
    QCoreApplication* application = QCoreApplication::instance();
    if (application && application->thread() == QThread::currentThread())
        application->installEventFilter(this);
}

PointerReleaseWatch::~PointerReleaseWatch()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool PointerReleaseWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The window's own delivery: the items inside it get the event again.
    if ((type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd || type == QEvent::TabletRelease) &&
        watched->isWindowType())
        QMetaObject::invokeMethod(this, [this] { released(); }, Qt::QueuedConnection);
    return false;
}
