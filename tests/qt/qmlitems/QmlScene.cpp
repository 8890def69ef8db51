/*
 * Builds a QML item tree from source text and shows it in a window for tests to drive. The
 * constructor registers types and context properties, creates the root item, sizes the window to
 * it and waits for exposure. A failure leaves its text in m_errors and, if no root item came out,
 * a null m_root. Lookups by object name then start from that root.
 */
#include "QmlScene.h"

#include "ui/UiController.h"

#include <velControls/PopupController.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QTest>

namespace qmlitems_test {

QmlScene::QmlScene(const QByteArray& document, const std::vector<std::pair<QString, QObject*>>& properties)
{
    // Registers once per process, however many scenes are made.
    static const bool registered = [] {
        ui::UiController::registerCommonQmlTypes();
        return true;
    }();
    (void)registered;
    ui::velControls::PopupController::instance().registerContextProperty(&m_engine, QStringLiteral("PopupController"));
    for (const auto& [name, object] : properties)
        m_engine.rootContext()->setContextProperty(name, object);
    QQmlComponent component(&m_engine);
    component.setData(document, QUrl(QStringLiteral("qrc:/qmlitems/Scene.qml")));
    // A root that is no QQuickItem also ends as null, possibly with no error text.
    m_root = qobject_cast<QQuickItem*>(component.create());
    if (!m_root) {
        for (const QQmlError& error : component.errors())
            m_errors += error.toString() + '\n';
        return;
    }
    m_window.resize(qMax(1, int(m_root->width())), qMax(1, int(m_root->height())));
    m_root->setParentItem(m_window.contentItem());
    m_window.show();
    if (!QTest::qWaitForWindowExposed(&m_window))
        m_errors = QStringLiteral("window not exposed");
}

QmlScene::~QmlScene()
{
    // The window's content item is only the visual parent and doesn't own the root.
    delete m_root;
}

namespace {

QQuickItem* findItem(QQuickItem* item, const QString& objectName)
{
    if (!item || item->objectName() == objectName)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickItem* QmlScene::item(const QString& objectName) const
{
    return findItem(m_root, objectName);
}

QPoint QmlScene::at(const QQuickItem* item, QPointF local) const
{
    return item->mapToScene(local).toPoint();
}

} // namespace qmlitems_test
