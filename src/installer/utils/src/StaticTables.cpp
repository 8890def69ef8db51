/*
 * Holds the fixed lists, maps and patterns that the rest of the installer helper looks names up
 * in. Each accessor builds its table on the first call and then hands out a reference to the same
 * constant object, so a table may be built from another without regard to start-up order:
 * blockingAppsPattern draws on suiteExecutables, which draws on productList. In the two language
 * lists the position of an entry is its meaning, so entries can't be reordered freely.
 */
#include "StaticTables.h"

namespace setup {
namespace {

// Finds text such as title = "Abc", with the closing comma included. The value may be empty but
// can hold neither a quote nor a comma, so title = "A, B", is not found. The key enters the
// pattern unescaped and must be free of special characters.
QRegularExpression templateLinePattern(const QString& key)
{
    return QRegularExpression(key + QStringLiteral(" = \"[^\",]*\","));
}

} // namespace

// Agrees with languageCodes only for positions 0 to 11. From there on they differ: 14 is ja here
// but zh-TW there, so an index of one must not be used in the other.
const QStringList& languageTable()
{
    static const QStringList table = {"de", "en_GB", "en_US", "es", "es_419", "fr", "it", "nl", "pl",
                                      "pt_BR", "ru", "tr", "th", "ko_KR", "ja", "zh_CN", "zh_TW"};
    return table;
}

const QStringList& languageCodes()
{
    static const QStringList codes = {"de", "en-GB", "en", "es", "es-419", "fr", "it", "nl", "pl",
                                      "pt", "ru", "tr", "ja", "zh-CN", "zh-TW", "ko", "th"};
    return codes;
}

// Has entries for five languages only. Key 12 is ja and 13 is zh-CN, by the order of
// languageCodes; an index such as 3 has no entry, which a caller has to expect.
const QMap<int, QString>& languageLcids()
{
    static const QMap<int, QString> lcids = {{0, "1031"}, {1, "1033"}, {5, "1036"}, {12, "1041"}, {13, "2052"}};
    return lcids;
}

// Together with languageOnlyLocales this covers languageTable, each entry in exactly one of the
// two sets. A locale added to the table needs a place in one of them.
const QSet<QString>& fullLocales()
{
    static const QSet<QString> locales = {"en_GB", "en_US", "es_419", "pt_BR", "ko_KR", "zh_CN", "zh_TW"};
    return locales;
}

const QSet<QString>& languageOnlyLocales()
{
    static const QSet<QString> locales = {"de", "es", "fr", "it", "ja", "nl", "pl", "ru", "th", "tr"};
    return locales;
}

const QSet<QString>& knownExecutables()
{
    static const QSet<QString> names = {"analoglumo", "colorlumo", "Quell2", "quellapp", "HDR Lumo Pro 2",
                                        "hdrlumo", "Vel 7 Perspective", "ZRT3OS", "ZRT3RPS", "sharpenout",
                                        "veradoreza", "silverlumo", "tamberapp"};
    return names;
}

// Not every name in knownExecutables has an entry: Quell2 and HDR Lumo Pro 2 are absent, and
// value() gives an empty string for them.
const QMap<QString, QString>& executableProductNames()
{
    static const QMap<QString, QString> names = {
        {"ZRT3RPS", "Whetline 3 RAW Voruduzorari"}, {"ZRT3OS", "Whetline 3 Output Razodivaz"},
        {"analoglumo", "analoglumo"}, {"colorlumo", "colorlumo"}, {"quellapp", "quellapp"},
        {"hdrlumo", "hdrlumo"}, {"sharpenout", "sharpenout"}, {"veradoreza", "veradoreza"},
        {"silverlumo", "silverlumo"}, {"tamberapp", "tamberapp"}, {"Vel 7 Perspective", "Vel 7 Perspective"}};
    return names;
}

const QMap<FileKind, QString>& fileMaskKinds()
{
    // Executables have no suffix here: the mask takes every file of their
    // folder that is executable (see PathUtils).
    static const QMap<FileKind, QString> masks = {
        {FileKind::FilterPlugin, "*" VZ_FILTER_PLUGIN_SUFFIX},
        {FileKind::AutomationPlugin, "*" VZ_AUTOMATION_PLUGIN_SUFFIX},
        {FileKind::Executable, "*"},
        {FileKind::Config, "*.config"},    {FileKind::Cfg, "*.cfg"},              {FileKind::Jpeg, "*.jpg"},
        {FileKind::Link, "*.lnk"}};
    return masks;
}

// The keys are text, so the map runs in text order and not by release: 100.0 comes before 12.0,
// and 12.0 before 60.0.
const QMap<QString, QString>& photoshopVersionNames()
{
    static const QMap<QString, QString> names = {
        {"12.0", "Photoshop CS5 (64-Bit)"},       {"60.0", "Photoshop CS6 (64-Bit)"},
        {"70.0", "Photoshop CC (64-Bit)"},        {"80.0", "Photoshop CC 2014 (64-Bit)"},
        {"90.0", "Photoshop CC 2015 (64-Bit)"},   {"100.0", "Photoshop CC 2015.5 (64-Bit)"},
        {"110.0", "Photoshop CC 2017 (64-Bit)"},  {"120.0", "Photoshop CC 2018 (64-Bit)"},
        {"130.0", "Photoshop CC 2019 (64-Bit)"},  {"140.0", "Photoshop CC 2020 (64-Bit)"},
        {"150.0", "Photoshop CC 2021 (64-Bit)"},  {"160.0", "Photoshop CC 2022 (64-Bit)"},
        {"170.0", "Photoshop CC 2023 (64-Bit)"}};
    return names;
}

const QRegularExpression& externalEditorPathPattern()
{
    static const QRegularExpression pattern = templateLinePattern("externalEditorFullPath");
    return pattern;
}

const QRegularExpression& internalNamePattern()
{
    static const QRegularExpression pattern = templateLinePattern("internalName");
    return pattern;
}

const QRegularExpression& titlePattern()
{
    static const QRegularExpression pattern = templateLinePattern("title");
    return pattern;
}

// Starts from a copy, so the three helper programs don't end up in productList.
const QStringList& suiteExecutables()
{
    static const QStringList names = QStringList(productList())
                                     << "VelZuradezudi7RezoverIvu" << "inappview" << "paramsextractor";
    return names;
}

const QRegularExpression& blockingAppsPattern()
{
    // The programs of earlier installations and the hosts, wherever their
    // names hold one of these, then the suite's own under their whole names
    // on this system (a test program named after one is none of them): an
    // update replaces them all.
    static const QRegularExpression pattern(
        "ColorLumoPro|ZozuraLumoPro|Tamber|ZRT3|ZRT4|Quell|Perspective|DuvuroLumoPro|HDRLumoPro|Photoshop|Lightroom|^(?:"
        + suiteExecutables().join('|') + ")$");
    return pattern;
}

// Has an entry for each product in productList. The uninstaller skips a product without one,
// because an empty name would point at the collection's whole data folder.
const QMap<QString, QString>& applicationDataFolders()
{
    static const QMap<QString, QString> folders = {
        {"hdrlumo", "HDR Lumo"},      {"colorlumo", "Color Lumo"}, {"silverlumo", "Duvuro Lumo"},
        {"analoglumo", "Zozura Lumo"}, {"tamberapp", "Tamber"},     {"quellapp", "Quell"},
        {"veradoreza", "Voruduzorari"}, {"sharpenout", "Zaduzuvov Iravur"}};
    return folders;
}

// A name added here also becomes one of suiteExecutables and so blocks an installation while it
// runs; its data folder has to be entered in applicationDataFolders separately.
const QStringList& productList()
{
    static const QStringList products = {"tamberapp", "silverlumo", "colorlumo", "analoglumo",
                                         "hdrlumo",   "quellapp",   "veradoreza", "sharpenout"};
    return products;
}

} // namespace setup
