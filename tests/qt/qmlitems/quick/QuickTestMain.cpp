// Qt Quick Test runner for the native QML items: every tst_*.qml file of
// this folder, with the application's types registered as it registers them.
#include "ui/UiController.h"

#include <QObject>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine*) { ui::UiController::registerCommonQmlTypes(); }
};

QUICK_TEST_MAIN_WITH_SETUP(qmlitems, Setup)

#include "QuickTestMain.moc"
