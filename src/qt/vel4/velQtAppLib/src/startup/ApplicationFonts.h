#pragma once

#include <QString>
#include <map>

namespace ui {

// Family name -> resource path of the font file that supplies it.
using FontTable = std::map<QString, QString>;

// The fonts the user interface is drawn with.
extern const FontTable kApplicationFonts;

// The free font installed with the system that stands in for a family whose
// file cannot be shipped in the resources.
inline const QString kFallbackFontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Adds every font of the table whose family the font database does not know
// (ignoring case): its resource file, or the fallback font file when the
// resource is absent or unreadable. A file that holds another family stands
// in for the table's family. Returns how many were added.
int registerFonts(const FontTable& table, const QString& fallbackFile);

// registerFonts for the application's table and the fallback font.
void registerApplicationFonts();

} // namespace ui
