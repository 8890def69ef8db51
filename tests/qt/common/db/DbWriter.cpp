// A second application of the suite writing to the shared database:
//   db_writer <database folder> <installation folder> <count> <name prefix>
// Adds count presets (each linked to two categories) and prints "wrote <n>"
// after each one.
#include "common/db/Controller.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    using common::db::ApplicationType;
    common::db::Controller db(argv[1], argv[2]);
    const QString prefix = argv[4];
    const long count = std::atol(argv[3]);
    const auto first = db.categoryId(ApplicationType::ZRTRPS, "Essentials");
    const auto second = db.categoryId(ApplicationType::ZRTRPS, "Portrait");
    if (!first || !second)
        return 3;
    int failures = 0;
    for (long i = 0; i < count; ++i) {
        common::db::preset::Data preset;
        preset.name = prefix + QString::number(i);
        preset.source = common::db::preset::Custom;
        preset.dictionary = {{"index", i}, {"padding", std::string(200, 'p')}};
        preset.categoryIds = {*first, *second};
        if (!db.addPreset(preset, ApplicationType::ZRTRPS))
            ++failures;
        std::printf("wrote %ld\n", i + 1);
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
