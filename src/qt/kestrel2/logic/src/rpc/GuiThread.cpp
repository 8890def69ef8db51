/*
 * Queues work for the context's thread, dropping it once the context is gone.
 */
#include "rpc/GuiThread.h"

void GuiThread::post(std::function<void()> work) const
{
    if (QObject* context = m_context.data())
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}
