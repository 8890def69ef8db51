#pragma once

// Where each window of the application stood as it showed, by its object
// name: a window that shows in one place and is moved at once after flashes
// in the wrong one, which its later geometry no longer tells.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWindow>

#include <map>
#include <optional>

namespace testsupport {

class ShownPlaces : public QObject {
public:
    ShownPlaces() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShownPlaces() override { QCoreApplication::instance()->removeEventFilter(this); }
    ShownPlaces(const ShownPlaces&) = delete;
    ShownPlaces& operator=(const ShownPlaces&) = delete;

    std::optional<QRect> of(const char* name) const
    {
        const auto found = m_places.find(QString::fromLatin1(name));
        return found == m_places.end() ? std::nullopt : std::optional<QRect>(found->second);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* window = qobject_cast<QWindow*>(watched))
                m_places[window->objectName()] = window->geometry();
        }
        return false;
    }

private:
    std::map<QString, QRect> m_places;
};

} // namespace testsupport
