/*
 * Makes the families of a font table resolvable by trying three sources in turn. A family the
 * database already lists is left alone, an existing resource file is added next, and last the
 * fallback file is loaded and substituted under the family's name.
 */
#include "startup/ApplicationFonts.h"

#include <QDebug>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace ui {

namespace {

bool isInstalled(const QStringList& families, const QString& family)
{
    return families.contains(family, Qt::CaseInsensitive);
}

// Loads the fallback file and lets the family resolve to what it holds.
bool addFallback(const QString& family, const QString& fallbackFile)
{
    // The id is -1 when the file cannot be loaded, so families are looked up only for a valid id.
    const int id = QFontDatabase::addApplicationFont(fallbackFile);
    const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (loaded.isEmpty()) {
        qWarning() << "Font" << family << "is missing and the fallback font" << fallbackFile << "cannot be loaded";
        return false;
    }
    QFont::insertSubstitution(family, loaded.front());
    return true;
}

} // namespace

const FontTable kApplicationFonts{{QStringLiteral("Segoe UI"), QStringLiteral(":/app/res/fonts/Segoe UI.ttf")}};

int registerFonts(const FontTable& table, const QString& fallbackFile)
{
    // Read once before the loop, so fonts added for earlier rows do not count as installed.
    const QStringList families = QFontDatabase::families();
    int added = 0;
    for (const auto& [family, file] : table) {
        if (isInstalled(families, family))
            continue;
        if (QFile::exists(file)) {
            QFontDatabase::addApplicationFont(file);
            ++added;
        } else if (addFallback(family, fallbackFile)) {
            ++added;
        }
    }
    return added;
}

void registerApplicationFonts()
{
    registerFonts(kApplicationFonts, kFallbackFontFile);
}

} // namespace ui
