#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>

namespace testsupport {

// Records, while it lives, the messages that report a fault of the views
// (a warning or an error naming a QML source or a QML type, the type's name
// either first or after its location, as "<Unknown File>: QML StateGroup:
// ..." for an object made without a source, a text argument
// that its format does not take, or a layer's sample count that the
// renderer lacks), and hands every message on as before. A test that
// drives a window fails on any of them.
class QmlWarningWatch {
public:
    QmlWarningWatch()
    {
        std::lock_guard lock(s_mutex);
        s_faults.clear();
        m_previous = qInstallMessageHandler(&QmlWarningWatch::handle);
        s_previous = m_previous;
    }
    ~QmlWarningWatch()
    {
        std::lock_guard lock(s_mutex);
        qInstallMessageHandler(m_previous);
        s_previous = nullptr;
    }
    QmlWarningWatch(const QmlWarningWatch&) = delete;
    QmlWarningWatch& operator=(const QmlWarningWatch&) = delete;

    static bool isFault(QtMsgType type, const QString& text)
    {
        return type != QtDebugMsg && type != QtInfoMsg &&
               (text.contains(QLatin1String(".qml")) || text.contains(QLatin1String("QString::arg")) ||
                text.startsWith(QLatin1String("QML ")) || text.contains(QLatin1String(": QML ")) ||
                text.contains(QLatin1String("unsupported sample count")));
    }
    QStringList faults() const
    {
        std::lock_guard lock(s_mutex);
        return s_faults;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        QtMessageHandler previous = nullptr;
        {
            std::lock_guard lock(s_mutex);
            if (isFault(type, text))
                s_faults << text;
            previous = s_previous;
        }
        if (previous)
            previous(type, context, text);
    }

    static inline std::mutex s_mutex;
    static inline QStringList s_faults;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous = nullptr;
};

} // namespace testsupport
