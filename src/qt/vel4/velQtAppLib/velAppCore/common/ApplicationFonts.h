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

// The basic controls' family on every system but Windows, where they use the
// table's; a font of neither can be shipped.
extern const QString kControlsFontFamily;

// Draws a family that the font database does not know with the stand-in
// family (through the stand-in's own substitute, when it has one).
void substituteMissingFamily(const QString& family, const QString& standIn);

// registerFonts for the application's table and the fallback font; the
// controls' family is drawn with the table's font.
void registerApplicationFonts();

} // namespace ui
