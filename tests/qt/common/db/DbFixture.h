#pragma once

#include "common/db/Controller.h"
#include "testsupport/QtMessageCapture.h"
#include "testsupport/TestRoot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace dbtest {

namespace fs = std::filesystem;

// Processes events until done() holds; false when it does not come.
inline bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A reply operation's value, waited for on the test thread.
template <typename T>
struct Reply {
    std::optional<T> value;
    QObject receiver;

    std::function<void(T)> byValue()
    {
        return [this](T v) { value = std::move(v); };
    }
    std::function<void(T&&)> byRvalue()
    {
        return [this](T&& v) { value = std::move(v); };
    }
    T get()
    {
        EXPECT_TRUE(waitUntil([this] { return value.has_value(); })) << "no reply";
        return value.value_or(T{});
    }
};

// A second connection of the test's own, to look at the file directly.
class Peek {
public:
    explicit Peek(const fs::path& file) : m_name(QUuid::createUuid().toString())
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        db.setDatabaseName(QString::fromStdString(file.string()));
        db.open();
    }
    ~Peek()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // The first column of the first row; an invalid value when there is none.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(sql) || !query.next())
            return {};
        return query.value(0);
    }
    bool exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(sql);
    }

private:
    QString m_name;
};

// A per-user database folder and an installation folder holding the tests' seed.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(installFolder());
        fs::copy_file(VZ_SEED_DATABASE, installFolder() / "data.db");
    }

    fs::path dbFolder() const { return root.dataHome() / "Orv" / "Vel Zuradezudi 7"; }
    fs::path installFolder() const { return root.path() / "install"; }
    fs::path userFile() const { return dbFolder() / "data.db"; }
    fs::path backupFolder() const { return dbFolder() / "dbBackups"; }

    std::unique_ptr<common::db::Controller> makeController()
    {
        return std::make_unique<common::db::Controller>(QString::fromStdString(dbFolder().string()),
                                                        QString::fromStdString(installFolder().string()));
    }
    common::db::Controller& controller()
    {
        if (!m_controller)
            m_controller = makeController();
        return *m_controller;
    }
    void closeController() { m_controller.reset(); }

    // Files of the backup folder whose names end with the suffix.
    int backupCount(const std::string& suffix) const
    {
        int count = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(backupFolder(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++count;
        }
        return count;
    }

    testsupport::TestRoot root;
    testsupport::QtMessageCapture messages;

private:
    std::unique_ptr<common::db::Controller> m_controller;
};

} // namespace dbtest
