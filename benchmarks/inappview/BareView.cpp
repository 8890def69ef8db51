// The floor that the web engine sets for the in-app message window: a bare
// WebEngineView in a window of its own that loads the same offline page and
// prints "loaded" once the load has succeeded.
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickView>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/benchmarks/inappview/BareView.qml")));
    view.resize(904, 638);
    view.show();
    return application.exec();
}
