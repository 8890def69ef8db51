/*
 * Prepares the machine state that the palette's tests run against: folders and descriptor files, a
 * registry value that names the install root, a settings file and a writable SQLite database. The
 * database's path from installUserDatabase is what the two row helpers take, and both hand their
 * SQL to one function that opens a connection for each statement. The event-serving wait stands
 * apart and shares no state with the rest.
 */
#include "PaletteFixture.h"

#include <os/Registry.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <atomic>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace palettetest {

InstallTree::InstallTree(const testsupport::TestRoot& root) : m_root(root.path() / "install")
{
    // Creating the deepest folder also creates the product folder above it, so descriptors can be
    // written next to it.
    fs::create_directories(baseFolder());
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // write is reported and the construction goes on.
    EXPECT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine,
                                         "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\Locations", "0_Path",
                                         m_root.string() + "/", os::registry::WriteMode::CreateKey));
}

fs::path InstallTree::writeDescriptor(const std::string& relativePath, const std::string& xml) const
{
    const fs::path file = productFolder() / relativePath;
    testsupport::writeBytes(file, xml);
    return file;
}

void InstallTree::installShippedDescriptors() const
{
    for (const auto& entry : fs::directory_iterator(SHIPPED_DESCRIPTORS)) {
        if (entry.path().extension() != ".config")
            continue;
        // The stem names the folder as well: "plain.config" goes to "plain/plain.config".
        // copy_file has no overwrite option here, so a second install into the same tree throws.
        const std::string product = entry.path().stem().string();
        fs::create_directories(productFolder() / product);
        fs::copy_file(entry.path(), productFolder() / product / entry.path().filename());
    }
}

std::string descriptor(const std::string& twirler, const std::string& head)
{
    return "<?xml version=\"1.0\"?><kestrel>" + head + "<localization><language>en</language><twirler>" + twirler +
           "</twirler></localization></kestrel>";
}

void refuseMessageFeed(const testsupport::TestRoot& root)
{
    testsupport::writeBytes(root.configHome() / "Vel Zuradezudi 7" / "Vel Zuradezudi 7 Palette.conf",
                            "[General]\nmessageFeedUrl=https://127.0.0.1:1/feed.xml\n");
}

bool eventually(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // serving an event.
    while (!condition()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

fs::path installUserDatabase()
{
    // XDG_DATA_HOME has to be set by now, as the database's path is built from it.
    const char* data = std::getenv("XDG_DATA_HOME");
    const fs::path folder = fs::path(data) / "Orv" / "Vel Zuradezudi 7";
    fs::create_directories(folder);
    const fs::path database = folder / "data.db";
    fs::copy_file(VZ_SEED_DATABASE, database, fs::copy_options::overwrite_existing);
    // The copy can take over a read-only mode from the seed; owner read and write are added so
    // that rows can be inserted.
    fs::permissions(database, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    return database;
}

namespace {

void execute(const fs::path& database, const QString& statement, const QVariantList& values)
{
    // Each call gets its own connection name, because adding a connection under a name in use
    // replaces the earlier one.
    static std::atomic<int> next{0};
    const QString name = QStringLiteral("palettetest-%1").arg(next++);
    {
        // The inner block destroys the query and the database handle before removeDatabase, which
        // needs a connection that nothing uses any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromStdString(database.string()));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.prepare(statement));
        for (const QVariant& value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

void addPreset(const fs::path& database, int applicationId, const std::string& name, bool favorite)
{
    execute(database,
            QStringLiteral("INSERT INTO Presets (name, applicationId, dictionary, source, isFavorite) "
                           "VALUES (?, ?, '{}', 1, ?)"),
            {QString::fromStdString(name), applicationId, favorite ? 1 : 0});
}

void addDynamicFilter(const fs::path& database, int applicationId, const std::string& name,
                      const std::string& engineKey, bool favorite)
{
    execute(database,
            QStringLiteral("INSERT INTO DynamicFilters (name, engineKey, applicationId, isFavorite) VALUES (?, ?, ?, ?)"),
            {QString::fromStdString(name), QString::fromStdString(engineKey), applicationId, favorite ? 1 : 0});
}

} // namespace palettetest
