/*
 * Turns warning codes into translated texts in a fixed order of importance. The priority table
 * does two jobs: it decides which codes are known and how they are sorted. The text key is then
 * built from the prefix and the code, so one code can have a different wording for the series list
 * and for the tooltip. A new code needs a row in the table and a catalogue line for each prefix.
 */
#include "hdrMerge/MergeWarnings.h"

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>
#include <map>
#include <vector>

namespace ui {

namespace {

// Must match the context in the catalogue lines below, which repeat it as a literal because the
// translation tool reads the source text and does not evaluate constants. It is also the context
// of the model's own tr calls.
constexpr const char* kContext = "ui::hdr::MergeInputImagesModel";

// The keys are built from the codes; these lines keep them in the catalogue.
[[maybe_unused]] constexpr const char* kCatalogueKeys[] = {
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/InconsistentLayout"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/InconsistentLayout"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/EvOrderNotEqualToBrightness"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/EvOrderNotEqualToBrightness"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/LargeEvDistance"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/LargeEvDistance"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/ExtremeDarkBrightImages"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/ExtremeDarkBrightImages"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/FlashUsed"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/FlashUsed"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/EvDuplication"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/EvDuplication"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/EvMissing"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/EvMissing"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/InconsistentFileExtension"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/InconsistentFileExtension"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/DifferentColorProfiles"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/DifferentColorProfiles"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/InconsistentBitDepth"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/InconsistentBitDepth"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/DifferentSize"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/DifferentSize"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/NoColorProfile"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/NoColorProfile"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningList/LowAlignmentConfidence"),
    QT_TRANSLATE_NOOP("ui::hdr::MergeInputImagesModel", "ImageWarningTooltip/LowAlignmentConfidence"),
};

// Lower numbers come first. Keep them distinct: std::sort does not preserve the order of equal
// elements, so two codes with one number would have no defined order.
const std::map<std::string, int>& priorities()
{
    static const std::map<std::string, int> table{
        {"InconsistentLayout", 0},     {"EvOrderNotEqualToBrightness", 1}, {"LargeEvDistance", 2},
        {"ExtremeDarkBrightImages", 3}, {"FlashUsed", 4},                  {"EvDuplication", 5},
        {"EvMissing", 6},              {"InconsistentFileExtension", 7},   {"DifferentColorProfiles", 8},
        {"InconsistentBitDepth", 9},   {"DifferentSize", 10},              {"NoColorProfile", 11},
        {"LowAlignmentConfidence", 12},
    };
    return table;
}

} // namespace

// Empty input gives an empty list. An unknown code is skipped and the remaining ones are still
// translated.
QStringList translateWarnings(const std::set<std::string>& codes, const std::string& prefix)
{
    const auto& table = priorities();
    std::vector<std::string> known;
    for (const std::string& code : codes) {
        // This filter has to run before the sort, whose comparison uses at() and would throw for a
        // code missing from the table.
        if (table.count(code) == 0) {
            qCritical() << "Unknown warning:" << code.c_str();
            continue;
        }
        known.push_back(code);
    }
    // The set delivers the codes alphabetically, so EvMissing (6) arrives before FlashUsed (4);
    // after sorting, FlashUsed leads.
    std::sort(known.begin(), known.end(),
              [&table](const std::string& a, const std::string& b) { return table.at(a) < table.at(b); });
    QStringList texts;
    // For the list prefix and FlashUsed the key is "ImageWarningList/FlashUsed". Without a
    // matching translation, Qt returns the key itself, which would then be shown.
    for (const std::string& code : known)
        texts << QCoreApplication::translate(kContext, (prefix + "/" + code).c_str());
    return texts;
}

} // namespace ui
