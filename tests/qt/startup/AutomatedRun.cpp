/*
 * Runs an application on an X server of the test's own and hands a Python script the address to
 * drive it by. The constructor prepares the environment, start launches the program and learns its
 * port from the logs below the root, and drive passes that port on, so they are needed in this
 * order. The free functions gather those logs and make the JPEG file that a test opens.
 */
#include "AutomatedRun.h"

namespace fs = std::filesystem;

namespace startuptest {

std::string logsOf(const fs::path& folder, const std::string& logPrefix)
{
    std::string text;
    // An empty prefix matches each name, so PhotographRunTest, which passes "", reads all the .log
    // files below the root.
    for (const fs::path& file : findFiles(folder, ".log"))
        if (file.filename().string().rfind(logPrefix, 0) == 0)
            text += testsupport::readBytes(file);
    return text;
}

void PrintTo(const ApplicationProgram& application, std::ostream* out)
{
    *out << application.name;
}

fs::path generatedPhoto(const std::string& generator, const fs::path& folder, const std::string& size)
{
    const auto made = testsupport::runProgram(
        generator, {"--out", folder.string(), "--size", size, "--format", "jpeg", "--depth", "8"}, folder.parent_path());
    // The generator's own naming: size "600x400" gives "sample-600x400-8bit.jpg". Both a zero exit
    // code and the file itself are required, else the path is empty.
    const fs::path photo = folder / ("sample-" + size + "-8bit.jpg");
    return made.exitCode == 0 && fs::exists(photo) ? photo : fs::path();
}

fs::path photoWithoutNotice(testsupport::TestRoot& root, const std::string& generator, const fs::path& folder)
{
    // The setting has to be on disk before the application starts and reads its configuration.
    testsupport::writeBytes(root.configHome() / "Orv" / "Vel Zuradezudi 7.conf", "[General]\nshowJpegOrTiff=false\n");
    const fs::path made = generatedPhoto(generator, folder, "600x400");
    if (made.empty())
        return {};
    const fs::path photo = folder / "photo.jpg";
    fs::rename(made, photo);
    return photo;
}

// Screen "1280x800" becomes "1280x800x24", with the colour depth last. m_application is declared
// after m_server and so is destroyed first: the application ends while its display still exists.
AutomatedRun::AutomatedRun(testsupport::TestRoot& root, std::string token, std::string logPrefix,
                           const std::string& screen)
    : m_root(root),
      m_token(std::move(token)),
      m_logPrefix(std::move(logPrefix)),
      m_server({"-screen", "0", screen + "x24"}),
      m_shots(root.path() / "shots")
{
    fs::create_directories(m_shots);
    // ChildProcess copies the environment when it is constructed, so these must be set before
    // start.
    m_root.setEnv("DISPLAY", m_server.display());
    m_root.setEnv("QT_XCB_GL_INTEGRATION", "none");
    m_root.setEnv("VZ_AUTOMATION_TOKEN", m_token);
    m_root.setEnv("VZ_AUTOMATION_DIR", m_shots.string());
}

bool AutomatedRun::start(const QString& program, const QStringList& arguments, const QProcessEnvironment& overrides)
{
    // The platform argument wins over the QT_QPA_PLATFORM=offscreen that ChildProcess sets, which
    // would leave the X server without a window.
    const QStringList all = QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--test"),
                                        QStringLiteral("--testPort=0")} +
                            arguments;
    const fs::path name = fs::path(program.toStdString()).filename();
    m_application =
        std::make_unique<ChildProcess>(program, all, fs::path(), m_root.path() / (name.string() + ".err"), overrides);
    // The log is read afresh at each poll; port 0 means that none was announced in time.
    m_port = automationPort([this] { return log(); });
    return m_port != 0;
}

testsupport::RunResult AutomatedRun::drive(const std::string& python, const std::string& script,
                                           const std::vector<std::string>& arguments) const
{
    std::vector<std::string> all{script, "--url", "http://127.0.0.1:" + std::to_string(m_port) + "/" + m_token,
                                 "--folder", m_shots.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return testsupport::runProgram(python, all, m_root.path());
}

std::string AutomatedRun::errors() const
{
    // Nothing was started yet, so there is no file; otherwise its name is rebuilt just as start
    // built it, the program's file name plus ".err".
    if (!m_application)
        return {};
    return testsupport::readBytes(m_root.path() /
                                  (fs::path(m_application->process().program().toStdString()).filename().string() + ".err"));
}

} // namespace startuptest
