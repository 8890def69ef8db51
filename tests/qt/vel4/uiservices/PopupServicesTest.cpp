#include "TestEnvironment.h"

#include <common/CheckForUpdate.h>
#include <common/CheckboxPopup.h>
#include <common/DBUtils.h>
#include <common/KeyboardState.h>
#include <checkforupdate/CheckForUpdate.h>
#include <settings/LegacyConfigFormat.h>
#include <testsupport/QtMessageCapture.h>
#include <velControls/PopupController.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using ui::velControls::PopupController;

void clearPopups()
{
    while (PopupController::instance().takeNext()) {
    }
}

// --- keyboard state

void key(QEvent::Type type, bool autoRepeat)
{
    QKeyEvent event(type, Qt::Key_Shift, Qt::NoModifier, QString(), autoRepeat);
    ui::KeyboardState::instance().processEvent(&event);
}

TEST(KeyboardState, HeldKeyGivesThreeChanges)
{
    auto& state = ui::KeyboardState::instance();
    QSignalSpy spy(&state, &ui::KeyboardState::stateChanged);
    key(QEvent::KeyRelease, false); // never pressed
    EXPECT_EQ(spy.count(), 0);
    key(QEvent::KeyPress, false);
    for (int i = 0; i < 5; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    EXPECT_EQ(state.state(Qt::Key_Shift), (ui::KeyState{true, true}));
    key(QEvent::KeyRelease, false);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][1].value<ui::KeyState>(), (ui::KeyState{true, false}));
    EXPECT_EQ(spy[1][1].value<ui::KeyState>(), (ui::KeyState{true, true}));
    EXPECT_EQ(spy[2][1].value<ui::KeyState>(), ui::KeyState());
    EXPECT_EQ(spy[2][2].value<ui::KeyState>(), (ui::KeyState{true, true}));
    EXPECT_EQ(state.state(Qt::Key_Shift), ui::KeyState());
    std::ostringstream printed;
    printed << ui::KeyState{true, false};
    EXPECT_EQ(printed.str(), "pressed: 1; held: 0");
}

// --- popup views

TEST(PopupContentView, StandardContentIsTheBasicControlsPopup)
{
    const ui::velControls::PopupContent content(QStringLiteral("Title"), QStringLiteral("Text"), {"OK"}, {}, QString());
    EXPECT_EQ(content.url(), "qrc:/velControls/res/qml/VelControls/VelPopup.qml");
}

// --- check-box popup

TEST(CheckboxPopup, CallbacksSeeTheCheckBox)
{
    bool seen = false;
    ui::common::CheckboxPopup popup(0, "Title", "Subject", "Text", "key", {"Yes", "No"},
                                    {[&seen](ui::common::CheckboxPopup* p) { seen = p->checkBoxValue(); }},
                                    "Remember my choice for the next time.", QString(), false, true, {});
    EXPECT_EQ(popup.url(), "qrc:/app/res/qml/VelPopups/VelCheckBoxPopup.qml");
    EXPECT_TRUE(popup.showAgain());
    QSignalSpy spy(&popup, &ui::common::CheckboxPopup::checkBoxValueChanged);
    popup.setCheckBoxValue(true);
    EXPECT_EQ(spy.count(), 0);
    popup.buttonClicked(0);
    EXPECT_TRUE(seen);
    popup.buttonClicked(1); // no callback given
}

// --- auxiliary database

class AuxDatabase : public testing::Test {
protected:
    void SetUp() override { clearPopups(); }
    void TearDown() override
    {
        QSqlDatabase::removeDatabase(name);
        clearPopups();
    }
    QString folder() const
    {
        return QString::fromStdString(vuz::toUtf8(vuz::getVelPluginDataLocation("hdrlumo", vuz::PluginVersion::V4)));
    }
    QString name = QStringLiteral("resolution");
    QString statement = QStringLiteral("CREATE TABLE IF NOT EXISTS printers (name TEXT, dpi INTEGER)");
};

TEST_F(AuxDatabase, CreatesFolderFileAndTable)
{
    QDir(folder()).removeRecursively();
    {
        QSqlDatabase db = ui::common::db::getDb(name, statement, QString());
        ASSERT_TRUE(db.isOpen());
        EXPECT_TRUE(QFileInfo::exists(folder() + "/resolution.sqlite"));
        QSqlQuery insert(db);
        EXPECT_TRUE(insert.exec("INSERT INTO printers VALUES ('a', 300)"));
        db.close();
    }
    QSqlDatabase again = ui::common::db::getDb(name, statement, QString());
    QSqlQuery select(again);
    ASSERT_TRUE(select.exec("SELECT dpi FROM printers") && select.next());
    EXPECT_EQ(select.value(0).toInt(), 300);
    EXPECT_EQ(PopupController::instance().pendingCount(), 0u);
    again.close();
}

TEST_F(AuxDatabase, UnreadableFileIsMovedAsideAndTheUserTold)
{
    QDir().mkpath(folder());
    const QString path = folder() + "/resolution_bad.sqlite";
    testsupport::writeBytes(path.toStdString(), std::string(4096, 'x'));
    testsupport::QtMessageCapture capture;
    QSqlDatabase db = ui::common::db::getDb(name, statement, "_bad");
    ASSERT_TRUE(db.isOpen());
    QSqlQuery select(db);
    EXPECT_TRUE(select.exec("SELECT count(*) FROM printers"));
    const QStringList aside = QDir(folder()).entryList({"resolution_bad.sqlite.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(testsupport::readBytes((folder() + "/" + aside[0]).toStdString()), std::string(4096, 'x'));
    auto popup = PopupController::instance().takeNext();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title(), "Database error");
    EXPECT_EQ(popup->popupId(), "DB_ERROR_POPUP_ID");
    db.close();
}

// --- update check

// A one-answer HTTP service on the loopback address.
class UpdateService {
public:
    UpdateService()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                if (!request.contains("\r\n\r\n"))
                    return;
                ++requests;
                socket->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
        settings::legacy::writeSharedConfigValue(settings::legacy::sharedConfigSettings(), "Checkforupdate/Server",
                                                 QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    }

    QTcpServer server;
    QByteArray status = "200 OK";
    QByteArray body;
    QByteArray request;
    int requests = 0;
};

class UpdateCheck : public testing::Test {
protected:
    void SetUp() override
    {
        clearPopups();
        setConfig("Checkforupdate/IsEnabled", true);
        setConfig("Checkforupdate/LastCheck", "0");
    }
    void TearDown() override { clearPopups(); }
    static void setConfig(const QString& key, const QVariant& value)
    {
        settings::legacy::writeSharedConfigValue(settings::legacy::sharedConfigSettings(), key, value);
    }
    static QString config(const QString& key)
    {
        return settings::legacy::readSharedConfigValue(settings::legacy::sharedConfigSettings(), key).toString();
    }
    UpdateService service;
};

TEST_F(UpdateCheck, AnswersDriveThePopups)
{
    struct Case {
        QByteArray status;
        QByteArray body;
        const char* subject;
        int buttons;
    };
    const Case cases[] = {
        {"200 OK", R"({"downloadURL":"https://dl.orv.example/vz.tar","newVersion":"7.1.0"})",
         "A New version of Vel Zuradezudi is available!", 2},
        {"200 OK", R"({"newVersion":"7.1.0"})", "You're up-to-date!", 1},
        {"200 OK", R"({"downloadURL":"http://dl.orv.example/vz.tar","newVersion":"7.1.0"})", "You're up-to-date!", 1},
        {"200 OK", R"({"downloadURL":"file:///usr/bin/xterm","newVersion":"7.1.0"})", "You're up-to-date!", 1},
        {"200 OK", R"({"downloadURL":"https://dl.orv.example/old.tar","newVersion":"7.0.4"})", "You're up-to-date!", 1},
        {"200 OK", "{not json", "Request failed", 1},
        {"500 Internal Server Error", "<html>error</html>", "Request failed", 1},
    };
    for (const auto& c : cases) {
        service.status = c.status;
        service.body = c.body;
        service.request.clear();
        ui::checkForUpdate(true);
        auto popup = PopupController::instance().takeNext();
        ASSERT_TRUE(popup) << c.body.toStdString();
        EXPECT_EQ(popup->subject(), c.subject) << c.body.toStdString();
        EXPECT_EQ(popup->title(), "Updating Vel Zuradezudi");
        EXPECT_EQ(popup->buttons().size(), c.buttons);
        EXPECT_FALSE(popup->showAgain());
        EXPECT_TRUE(service.request.contains("version=7.0.4"));
    }
}

TEST_F(UpdateCheck, NewVersionText)
{
    service.body = R"({"downloadURL":"https://dl.orv.example/vz.tar","newVersion":"7.1.0"})";
    ui::checkForUpdate(false);
    auto popup = PopupController::instance().takeNext();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->text(), "Vel Zuradezudi 7.1.0 is now available - you have 7.0.4. Would you like to download it now?");
    EXPECT_EQ(popup->buttons(), (QStringList{"Install now", "Later"}));
    EXPECT_NEAR(config("Checkforupdate/LastCheck").toLongLong(), QDateTime::currentSecsSinceEpoch(), 5);
}

TEST_F(UpdateCheck, AutomaticCheckIsQuietAndDue)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    service.body = R"({"newVersion":""})";
    setConfig("Checkforupdate/IsEnabled", false);
    setConfig("Checkforupdate/LastCheck", QString::number(now - 30 * 86400));
    ui::checkForUpdate(false);
    EXPECT_EQ(service.requests, 0);
    setConfig("Checkforupdate/LastCheck", QString::number(now - 61 * 86400));
    ui::checkForUpdate(false);
    EXPECT_EQ(service.requests, 1);
    EXPECT_EQ(PopupController::instance().pendingCount(), 0u); // up to date: no popup unasked

    setConfig("Checkforupdate/IsEnabled", true);
    setConfig("Checkforupdate/LastCheck", "0");
    service.server.close();
    ui::checkForUpdate(false);
    EXPECT_EQ(PopupController::instance().pendingCount(), 0u);
    EXPECT_EQ(config("Checkforupdate/LastCheck"), "0");
    ui::checkForUpdate(true);
    auto popup = PopupController::instance().takeNext();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->subject(), "Request failed");
}

TEST(UpdateRequest, PlainHttpOnlyToLoopback)
{
    std::string url, version;
    testsupport::QtMessageCapture capture;
    EXPECT_FALSE(vel::checkforupdate::requestCheckForUpdate("http://updates.orv.example", "7.0.4", url, version));
    EXPECT_TRUE(capture.contains(QtWarningMsg, "Update service address refused"));
}

} // namespace
