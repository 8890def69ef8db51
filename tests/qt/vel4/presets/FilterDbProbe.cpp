// A second application of the suite on the shared filter database:
//   filter_db_probe <database folder> <installation folder> <application type> [create <category name>]
// Creates the category when asked, then prints the application's categories
// and dynamic filters as the database gives them, one a line.
#include "common/db/Controller.h"

#include <QCoreApplication>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace common::db;

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "create") == 0))
        return 2;
    const Controller db(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]));
    const auto type = static_cast<ApplicationType>(std::atoi(argv[3]));
    if (argc == 6 && !db.createCategory(type, QString::fromUtf8(argv[5]), false))
        return 3;

    QObject receiver;
    std::optional<std::vector<category::Data>> categories;
    std::optional<std::vector<filter::Info>> filters;
    db.categories(type, &receiver, [&](std::optional<std::vector<category::Data>>&& rows) { categories = std::move(rows); });
    // Answers come in call order: the filters last.
    db.filters(type, &receiver, [&](std::optional<std::vector<filter::Info>>&& rows) {
        filters = std::move(rows);
        QCoreApplication::quit();
    });
    app.exec();
    if (!categories || !filters)
        return 4;

    QMap<int, QString> names;
    QStringList lines;
    for (const category::Data& c : *categories) {
        names.insert(c.id, c.name);
        lines << QStringLiteral("category %1 favorite=%2 hidden=%3").arg(c.name, flag(c.isFavorite), flag(c.isHidden));
    }
    for (const filter::Info& f : *filters) {
        QStringList linked;
        for (int id : f.categoryIds)
            linked << names.value(id);
        linked.sort();
        QStringList presets;
        for (const filter::PresetInfo& p : f.presets)
            presets << QStringLiteral("%1:%2%3").arg(p.uiName, flag(p.isFavorite), flag(p.isDefault));
        lines << QStringLiteral("filter %1 favorite=%2 used=%3 categories=%4 presets=%5")
                     .arg(f.engineKey, flag(f.isFavorite), flag(f.lastUseTime != 0), linked.join(','),
                          presets.join(','));
    }
    std::fputs(qPrintable(lines.join('\n') + '\n'), stdout);
    return 0;
}
