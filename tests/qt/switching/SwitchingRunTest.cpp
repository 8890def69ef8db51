// "Switch to" in the black-and-white application, as a person does it, in a
// window on an X server of the test's own: a Python script types an edit
// into a slider's field and clicks Switch to > tamberapp > OK. The edited
// photograph replaces the one opened, the application ends, and tamberapp,
// found from where the black-and-white application runs, opens its window
// on that photograph: in the build tree and in an installation root laid out
// by cmake --install. A tamberapp taken away while the application runs is
// told and nothing is written; one missing from the start is not offered.
#include "AutomatedRun.h"

#include <testsupport/QmlLogFaults.h>
#include <testsupport/RunProgram.h>
#include <testsupport/ScreenGrab.h>
#include <testsupport/TestRoot.h>
#include <testsupport/WindowContent.h>
#include <testsupport/XServer.h>

#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace startuptest;

namespace switching_test {
namespace {

struct Case {
    const char* name;
    bool installed;
    // What the script sees after choosing tamberapp: "switched", "told" or "unlisted".
    const char* expect;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

const Case kCases[] = {
    {"BuildTree", false, "switched"},
    {"InstalledRoot", true, "switched"},
    {"InstalledRootLosingTheNextApplication", true, "told"},
    {"InstalledRootWithoutTheNextApplication", true, "unlisted"},
};

// The running processes of that program file on the display.
std::vector<pid_t> processesOf(const fs::path& program, const std::string& display)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code unreadable;
        if (fs::read_symlink(entry.path() / "exe", unreadable) != program)
            continue;
        const std::string environment = testsupport::readBytes(entry.path() / "environ");
        if (environment.find(std::string("DISPLAY=") + display + '\0') != std::string::npos)
            found.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return found;
}

// The largest shown window of the process (its main window), with its place
// on the screen; empty when it has none.
struct ShownWindow {
    std::string id;
    std::string title;
    QRect place;
};

ShownWindow shownWindowOf(pid_t pid, const fs::path& scratch)
{
    const std::string xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool")).toStdString();
    const auto ask = [&](const std::vector<std::string>& args) {
        return testsupport::runProgram(xdotool, args, scratch).out;
    };
    static const std::regex place(R"(Position: (\d+),(\d+)[\s\S]*Geometry: (\d+)x(\d+))");
    ShownWindow largest;
    std::istringstream ids(ask({"search", "--onlyvisible", "--pid", std::to_string(pid)}));
    for (std::string id; std::getline(ids, id);) {
        std::smatch match;
        const std::string geometry = ask({"getwindowgeometry", id});
        if (!std::regex_search(geometry, match, place))
            continue;
        const QRect at(std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4]));
        if (at.width() * at.height() > largest.place.width() * largest.place.height())
            largest = {id, {}, at};
    }
    if (!largest.id.empty()) {
        largest.title = ask({"getwindowname", largest.id});
        while (!largest.title.empty() && largest.title.back() == '\n')
            largest.title.pop_back();
    }
    return largest;
}

// Whether the area shows a black-and-white photograph: many grey levels,
// hardly any colour.
bool showsGreyPhotograph(const QImage& picture, const QRect& area)
{
    if (picture.isNull() || !picture.rect().contains(area))
        return false;
    int coloured = 0;
    int looked = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2, ++looked) {
            const QColor c = picture.pixelColor(x, y);
            coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 12;
        }
    return testsupport::greyLevels(picture, area) > 40 && coloured * 100 < looked;
}

// The middle of a window, where the preview shows the photograph.
QRect middleOf(const QRect& window)
{
    return {window.x() + window.width() * 3 / 10, window.y() + window.height() * 3 / 10, window.width() * 3 / 10,
            window.height() * 4 / 10};
}

class Switching : public PhotographRunTest<Case> {
protected:
    Switching() : PhotographRunTest("switching-0123456789", VZSAMPLES_PATH) {}
};

TEST_P(Switching, TheNextApplicationOpensOnTheWrittenPhotographOrNothingIsWritten)
{
    const Case& c = GetParam();
    fs::path silverlumo = SILVERLUMO_PATH;
    fs::path tamberapp = TAMBERAPP_PATH;
    if (c.installed) {
        const fs::path installed = root.path() / "installed";
        testsupport::placeInstallationRoot(VZ_INSTALLATION_ROOT, installed);
        silverlumo = installed / "bin" / "silverlumo";
        tamberapp = installed / "bin" / "tamberapp";
        if (std::string(c.expect) == "unlisted")
            fs::remove(tamberapp);
    }
    const std::string original = testsupport::readBytes(photo);
    // The next application shows on the X server too: it takes the platform from its environment.
    QProcessEnvironment onScreen;
    onScreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ASSERT_TRUE(
        run->start(QString::fromStdString(silverlumo.string()), {QString::fromStdString(photo.string())}, onScreen))
        << run->log() << run->errors();
    const std::string pid = std::to_string(run->application().pid());
    std::vector<std::string> arguments{"--app", "silverlumo", "--photo", photo.string(), "--pid", pid};
    arguments.insert(arguments.end(), {"--close-tool", VZXCLOSE_PATH, "--next", "tamberapp", "--expect", c.expect});
    if (std::string(c.expect) == "told")
        arguments.insert(arguments.end(), {"--remove", tamberapp.string()});
    const auto script = run->drive(PYTHON3, DRIVE_SCRIPT, arguments);
    EXPECT_EQ(script.exitCode, 0) << script.out << script.err;
    if (script.exitCode != 0)
        run->application().terminate();
    // Its end takes the sanitizer's leak scan, minutes on a busy machine.
    ASSERT_TRUE(run->application().waitForEnd(600s)) << "the application did not end";
    EXPECT_EQ(run->application().process().exitCode(), 0) << run->errors();

    if (std::string(c.expect) != "switched") {
        EXPECT_NE(script.out.find("kept"), std::string::npos) << script.out;
        EXPECT_EQ(testsupport::readBytes(photo), original);
        EXPECT_TRUE(processesOf(tamberapp, run->display()).empty());
    } else {
        EXPECT_NE(script.out.find("switched"), std::string::npos) << script.out;
        const std::string written = testsupport::readBytes(photo);
        EXPECT_NE(written, original);
        const QImage writtenPicture = QImage::fromData(QByteArray::fromStdString(written), "JPEG");
        EXPECT_TRUE(showsGreyPhotograph(writtenPicture, writtenPicture.rect()));
        // The next application, found where this one runs, on the display of the test.
        std::vector<pid_t> started;
        ASSERT_TRUE(waitUntil([&] { return !(started = processesOf(tamberapp, run->display())).empty(); }, 60s))
            << tamberapp << " was not started";
        ASSERT_EQ(started.size(), 1u);
        const pid_t next = started.front();
        const std::vector<std::string> command = commandLineOf(next);
        EXPECT_EQ(std::vector<std::string>(command.begin() + 1, command.end()),
                  (std::vector<std::string>{"--hostType=0", "--hostName=Standalone", photo.string()}));
        ShownWindow window;
        const bool shown = waitUntil(
            [&] {
                window = shownWindowOf(next, root.path());
                return !window.id.empty() &&
                       showsGreyPhotograph(testsupport::grabScreen(run->display()), middleOf(window.place));
            },
            300s);
        if (!window.id.empty())
            testsupport::grabScreen(run->display())
                .copy(window.place)
                .save(QString::fromStdString(
                    (fs::path(SHOTS_COPY) / ("switching-" + std::string(c.name) + ".png")).string()));
        EXPECT_TRUE(shown) << "tamberapp shows no window on the photograph";
        EXPECT_EQ(window.title, "tamberapp");
        // Closed as a person closes it: nothing was edited there, so it just ends.
        if (!window.id.empty())
            EXPECT_EQ(testsupport::runProgram(VZXCLOSE_PATH, {window.id}, root.path()).exitCode, 0);
        const bool ended = waitUntil([&] { return !processExists(next); }, 300s);
        EXPECT_TRUE(ended) << "tamberapp did not end when its window was closed";
        if (!ended)
            ::kill(next, SIGKILL);
    }
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(run->log() + run->errors())), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, Switching, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace switching_test
