/*
 * Runs one query on the shipped SQLite database over a short-lived named connection and returns
 * the rows as copied values, which stay usable after the connection is gone.
 */
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <gtest/gtest.h>

#include <vector>

namespace descriptions_test {

// The rows of a query on the shipped filter database, each as its columns.
inline std::vector<QVariantList> shippedRows(const QString& sql)
{
    std::vector<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "shipped");
        db.setDatabaseName(VZ_SEED_DATABASE);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            rows.push_back(row);
        }
    }
    // Has to follow the block above, whose end destroys db and query; Qt warns when a connection
    // is removed while still in use.
    QSqlDatabase::removeDatabase("shipped");
    return rows;
}

} // namespace descriptions_test
