/*
 * Checks how common::VelApplication passes on exit codes and stores properties, both through
 * direct calls and by name through Qt's meta-object system. The fixture builds a fresh application
 * for each test before any timer or loop needs it. Exit requests come from zero-delay timers,
 * which fire only once an event loop runs, so the request always meets a running loop.
 */
#include <common/VelApplication.h>

#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class VelApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // The variable must be set before this, as Qt picks its platform plugin while a GUI
        // application is constructed. The final 0 above keeps a value already in the environment.
        m_app = std::make_unique<common::VelApplication>();
    }

    std::unique_ptr<common::VelApplication> m_app;
};

TEST_F(VelApplicationTest, ExitAnnouncesTheCodeBeforeTheLoopReturnsIt)
{
    std::vector<int> announced;
    bool loopRunningAtSignal = false;
    // The application's exit leaves every event loop of the thread, so this
    // loop shows whether the request came before or after the signal.
    QEventLoop loop;
    QObject::connect(m_app.get(), &common::VelApplication::exitRequested, [&](int code) {
        announced.push_back(code);
        // An event loop stops counting as running once it is told to exit, so true here means the
        // signal came first.
        loopRunningAtSignal = loop.isRunning();
    });
    QTimer::singleShot(0, m_app.get(), [&] { m_app->exit(3); });
    EXPECT_EQ(loop.exec(), 3);
    EXPECT_EQ(announced, std::vector<int>{3});
    EXPECT_TRUE(loopRunningAtSignal);
}

TEST_F(VelApplicationTest, QmlCanCallExitAndSetPropertyByName)
{
    std::vector<int> announced;
    QObject::connect(m_app.get(), &common::VelApplication::exitRequested, [&](int code) { announced.push_back(code); });
    QTimer::singleShot(0, m_app.get(), [&] { QMetaObject::invokeMethod(m_app.get(), "exit", Q_ARG(int, 7)); });
    EXPECT_EQ(m_app->exec(), 7);
    // With no argument given, the lookup by name needs a variant of exit that takes none; the
    // expected code is then 0.
    QTimer::singleShot(0, m_app.get(), [&] { QMetaObject::invokeMethod(m_app.get(), "exit"); });
    EXPECT_EQ(m_app->exec(), 0);
    EXPECT_EQ(announced, (std::vector<int>{7, 0}));

    bool accepted = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(m_app.get(), "setProperty", Q_RETURN_ARG(bool, accepted),
                                          Q_ARG(QString, QStringLiteral("objectName")),
                                          Q_ARG(QVariant, QStringLiteral("vel"))));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(m_app->objectName(), QStringLiteral("vel"));
}

TEST_F(VelApplicationTest, UndeclaredPropertyIsKeptAsADynamicOne)
{
    // False is no failure here: Qt also returns it when a value is stored as a dynamic property,
    // as the next two checks confirm.
    EXPECT_FALSE(m_app->setProperty(QStringLiteral("notDeclared"), 5));
    EXPECT_EQ(m_app->property("notDeclared"), QVariant(5));
    EXPECT_TRUE(m_app->dynamicPropertyNames().contains("notDeclared"));
}

TEST_F(VelApplicationTest, StartsWithoutACommandLine)
{
    // Qt's list normally starts with the program name, so it is empty only when the application
    // was given no arguments at all.
    EXPECT_TRUE(QCoreApplication::arguments().isEmpty());
}

} // namespace
