/*
 * Gives the font families the interface asks for something to be drawn with when the system lacks
 * them. registerFonts loads a file per missing family, and substituteMissingFamily adds only a
 * name mapping and loads nothing. The two share Qt's process-wide substitution table, so the
 * loading step has to run first.
 */
#include "common/ApplicationFonts.h"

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

// Loads the file; a family that the file does not hold resolves to the
// file's own family.
bool addFontFile(const QString& family, const QString& file)
{
    // A negative id means Qt could not load the file; it becomes an empty list, so both kinds of
    // failure leave by the same return.
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (loaded.isEmpty())
        return false;
    if (!isInstalled(loaded, family))
        QFont::insertSubstitution(family, loaded.front());
    return true;
}

} // namespace

const FontTable kApplicationFonts{{QStringLiteral("Segoe UI"), QStringLiteral(":/app/res/fonts/Segoe UI.ttf")}};
const QString kControlsFontFamily = QStringLiteral("HelveticaNeue");

int registerFonts(const FontTable& table, const QString& fallbackFile)
{
    // Read once, before the loop, so families added by earlier entries are not seen by later ones.
    const QStringList families = QFontDatabase::families();
    int added = 0;
    for (const auto& [family, file] : table) {
        if (isInstalled(families, family))
            continue;
        // A file that exists but does not load also falls through to the fallback.
        if (QFile::exists(file) && addFontFile(family, file)) {
            ++added;
        } else if (addFontFile(family, fallbackFile)) {
            ++added;
        } else {
            qWarning() << "Font" << family << "is missing and the fallback font" << fallbackFile << "cannot be loaded";
        }
    }
    return added;
}

void substituteMissingFamily(const QString& family, const QString& standIn)
{
    if (isInstalled(QFontDatabase::families(), family))
        return;
    // A family registered from another's file resolves through its substitute.
    const QStringList standIns = QFont::substitutes(standIn);
    QFont::insertSubstitutions(family, standIns.isEmpty() ? QStringList{standIn} : standIns);
}

void registerApplicationFonts()
{
    registerFonts(kApplicationFonts, kFallbackFontFile);
    substituteMissingFamily(kControlsFontFamily, kApplicationFonts.begin()->first);
}

} // namespace ui
