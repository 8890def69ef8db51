#pragma once

#include <QByteArray>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <utility>
#include <vector>

namespace qmlitems_test {

// A QML document shown in a window of its own, with the application's
// native types and the popup queue known to its engine.
class QmlScene {
public:
    // Context properties are set before the document is created.
    explicit QmlScene(const QByteArray& document, const std::vector<std::pair<QString, QObject*>>& properties = {});
    ~QmlScene();

    bool ok() const { return m_root != nullptr; }
    const QString& errors() const { return m_errors; }
    QQuickWindow& window() { return m_window; }
    // For image providers, which may join after the document is created.
    QQmlEngine& engine() { return m_engine; }
    QQuickItem* root() const { return m_root; }
    // The first item of that object name in the visual tree.
    QQuickItem* item(const QString& objectName) const;
    // A point of an item in window coordinates.
    QPoint at(const QQuickItem* item, QPointF local) const;

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    QQuickItem* m_root = nullptr;
    QString m_errors;
};

} // namespace qmlitems_test
