/*
 * Swaps in a Qt message handler that stores messages in a process-wide list, queried under the
 * same mutex; the earlier handler gets none of them until destruction puts it back.
 */
#pragma once

#include <QString>
#include <QtGlobal>
#include <mutex>
#include <utility>
#include <vector>

namespace testsupport {

// Records the Qt messages written while it lives.
class QtMessageCapture {
public:
    QtMessageCapture()
    {
        std::lock_guard lock(s_mutex);
        // The static list outlives each object, so entries of an earlier capture would otherwise
        // still match.
        s_messages.clear();
        // Qt takes a plain function pointer, so the lambda can capture nothing and writes to
        // static members.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            std::lock_guard lock(s_mutex);
            s_messages.emplace_back(type, text);
        });
    }
    ~QtMessageCapture() { qInstallMessageHandler(m_previous); }
    QtMessageCapture(const QtMessageCapture&) = delete;
    QtMessageCapture& operator=(const QtMessageCapture&) = delete;

    bool contains(QtMsgType type, const QString& part) const
    {
        std::lock_guard lock(s_mutex);
        for (const auto& [t, text] : s_messages) {
            if (t == type && text.contains(part))
                return true;
        }
        return false;
    }
    bool empty() const
    {
        std::lock_guard lock(s_mutex);
        return s_messages.empty();
    }
    std::vector<std::pair<QtMsgType, QString>> messages() const
    {
        std::lock_guard lock(s_mutex);
        // The copy is made while the lock is held, so callers can walk it as other threads log.
        return s_messages;
    }

private:
    static inline std::mutex s_mutex;
    static inline std::vector<std::pair<QtMsgType, QString>> s_messages;
    QtMessageHandler m_previous = nullptr;
};

} // namespace testsupport
