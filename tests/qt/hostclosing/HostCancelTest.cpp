// A host run of each application executable with its window, the host
// plug-in's server played by the launcher, closed by the footer's Cancel as
// a person clicks it: without an edit the run ends at once, without the
// question about losing changes (with nothing to lose, a person learns to
// click the question away); after an edit it asks, and its Cancel keeps the
// run and the edit.
#include "ProcessTools.h"

#include <testsupport/TestRoot.h>

#include <uiautomation/RpcClient.h>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace startuptest;
using namespace Qt::Literals::StringLiterals;

namespace hostclosing_test {
namespace {

struct ApplicationProgram {
    const char* name;
    const char* program;
};

void PrintTo(const ApplicationProgram& application, std::ostream* out)
{
    *out << application.name;
}

const ApplicationProgram kApplications[] = {APPLICATIONS};

const QString kToken = u"host-closing-0123456789"_s;
const QString kWindow = u"ApplicationWindow"_s;
const QString kPopup = u"PopupWindow"_s;
const QString kCancel = u"ApplicationWindow/hostCancelButton"_s;
const QString kQuestion = u"If you close the application all changes will be lost. Do you want to continue?"_s;

// A run of the application for the launcher's host, its window ready for clicks.
class HostRun {
public:
    explicit HostRun(const ApplicationProgram& application)
    {
        home.setEnv("VZ_AUTOMATION_TOKEN", kToken.toStdString());
        home.setEnv("VZ_AUTOMATION_DIR", home.path().string());
        launcher = std::make_unique<ChildProcess>(
            QStringLiteral(HOST_LAUNCHER),
            QStringList{u"--showUI"_s, u"1"_s, QString::fromLatin1(application.program), u"--hostType=1"_s,
                        u"--hostName=Adobe Photoshop"_s, u"--test"_s, u"--testPort=0"_s},
            home.path() / "launcher.txt");
        const quint16 port = automationPort([this] { return logs(); });
        if (port != 0)
            client = std::make_unique<spix::RpcClient>(port, kToken);
    }
    ~HostRun()
    {
        if (launcher->process().state() != QProcess::NotRunning && client)
            client->call(u"quit"_s);
        launcher->waitForEnd();
    }

    std::string logs() const
    {
        std::string text;
        for (const fs::path& file : findFiles(home.path(), ".log"))
            text += testsupport::readBytes(file);
        return text;
    }
    // What a call answers; nothing on a fault or without an answer.
    QVariant ask(const QString& method, const QVariantList& params = {}) const
    {
        const auto answer = client ? client->call(method, params) : std::nullopt;
        return answer && !answer->isFault ? answer->value : QVariant();
    }
    bool shown(const QString& item) const { return ask(u"existsAndVisible"_s, {item}) == QVariant(true); }
    QString text(const QString& item, const QString& property = u"text"_s) const
    {
        return ask(u"getStringProperty"_s, {item, property}).toString();
    }
    // The host's picture in, the window finished and the footer's buttons taking clicks.
    bool ready() const
    {
        return client && waitUntil(
                             [&] {
                                 return text(kWindow, u"finished"_s) == u"true"_s &&
                                        text(kCancel, u"enabled"_s) == u"true"_s;
                             },
                             300s);
    }
    // Watches until the run has ended (true) or the question came (false).
    bool endsWithoutAsking()
    {
        bool asked = false;
        const bool ended = waitUntil(
            [&] {
                asked = asked || shown(kPopup);
                return asked || launcher->process().waitForFinished(200);
            },
            600s);
        return ended && !asked;
    }

    testsupport::TestRoot home;
    std::unique_ptr<ChildProcess> launcher;
    std::unique_ptr<spix::RpcClient> client;
};

class HostCancel : public testing::TestWithParam<ApplicationProgram> {};

TEST_P(HostCancel, WithoutAnEditTheRunEndsWithoutTheQuestion)
{
    HostRun run(GetParam());
    ASSERT_TRUE(run.ready()) << run.logs();
    ASSERT_FALSE(run.shown(kPopup)) << run.text(kPopup + u"/textLabel"_s).toStdString();
    ASSERT_EQ(run.ask(u"mouseClick"_s, {kCancel}), QVariant(true));
    EXPECT_TRUE(run.endsWithoutAsking()) << run.text(kPopup + u"/textLabel"_s).toStdString();
    EXPECT_NE(run.logs().find("Plugin processing is Canceled"), std::string::npos) << run.logs();
}

INSTANTIATE_TEST_SUITE_P(EachApplication, HostCancel, testing::ValuesIn(kApplications),
                         [](const testing::TestParamInfo<ApplicationProgram>& info) {
                             return std::string(info.param.name);
                         });

// The film-effects application, which starts with a filter of its own on
// the stack: a value typed into a slider's field is an edit to ask about.
TEST(HostCancelAfterAnEdit, AsksAndItsCancelKeepsTheRunAndTheEdit)
{
    const ApplicationProgram* analog = nullptr;
    for (const ApplicationProgram& application : kApplications)
        if (std::string(application.name) == "analoglumo")
            analog = &application;
    ASSERT_NE(analog, nullptr);
    HostRun run(*analog);
    ASSERT_TRUE(run.ready()) << run.logs();
    const QString field = kWindow + u"/globalAdjustmentsWidgetSliderTamberWarmth/Warmth_Label"_s;
    ASSERT_TRUE(waitUntil([&] { return run.shown(field); }, 120s)) << run.logs();
    // As a person does: a click into the field, the number typed, Return.
    ASSERT_EQ(run.ask(u"mouseClick"_s, {field}), QVariant(true));
    ASSERT_EQ(run.ask(u"inputText"_s, {field, u"40\n"_s}), QVariant(true));
    ASSERT_TRUE(waitUntil([&] { return run.text(field).startsWith(u"40"_s); }, 60s)) << run.text(field).toStdString();

    ASSERT_EQ(run.ask(u"mouseClick"_s, {kCancel}), QVariant(true));
    ASSERT_TRUE(waitUntil([&] { return run.shown(kPopup); }, 60s)) << "Cancel after an edit did not ask";
    EXPECT_TRUE(run.text(kPopup + u"/textLabel"_s).contains(kQuestion))
        << run.text(kPopup + u"/textLabel"_s).toStdString();
    EXPECT_EQ(run.text(kPopup + u"/button1"_s), u"Cancel"_s);
    ASSERT_EQ(run.ask(u"mouseClick"_s, {kPopup + u"/button1"_s}), QVariant(true));
    ASSERT_TRUE(waitUntil([&] { return !run.shown(kPopup); }, 60s));
    EXPECT_EQ(run.launcher->process().state(), QProcess::Running);
    EXPECT_TRUE(run.text(field).startsWith(u"40"_s)) << run.text(field).toStdString();

    // Asked again, "Close without saving" ends the run.
    ASSERT_TRUE(waitUntil([&] { return run.text(kCancel, u"enabled"_s) == u"true"_s; }, 60s));
    ASSERT_EQ(run.ask(u"mouseClick"_s, {kCancel}), QVariant(true));
    ASSERT_TRUE(waitUntil([&] { return run.shown(kPopup); }, 60s));
    EXPECT_EQ(run.text(kPopup + u"/button0"_s), u"Close without saving"_s);
    ASSERT_EQ(run.ask(u"mouseClick"_s, {kPopup + u"/button0"_s}), QVariant(true));
    EXPECT_TRUE(run.launcher->waitForEnd());
}

} // namespace
} // namespace hostclosing_test
