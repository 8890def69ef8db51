/*
 * Holds the table that gives a decoration's history command its label and unit, and the lookup
 * that lets a caller's own name replace the label. CenterDecorationController reads the table
 * directly and refuses an id that has no row, while decorationHistoryLabel falls back to the
 * caller's name. A new command used by a decoration therefore needs a row here before its gesture
 * can open an edit.
 */
#include "decoration/DecorationHistoryLabels.h"

#include "history/HistoryCommandController.h"

#include <QDebug>

namespace ui::filter::decoration {

namespace {

using C = ui::history::HistoryCommandController;

// These must stay above the table: objects in one source file are initialised in the order of
// their definitions, and the table copies both strings while it is being built.
const QString kPercent = QStringLiteral("%");
const QString kDegrees = QStringLiteral("\u00B0");

} // namespace

// Keys are the command ids as plain int, so callers holding the enum convert it first. If an id is
// listed twice, the first row stays and the later one is ignored without an error. NONE has a row
// too, with an empty label, so a lookup of it succeeds.
const std::map<int, std::pair<QString, QString>> kDecorationHistoryLabels{
    {C::NONE, {QString(), QString()}},
    {C::CENTER_POSITION, {QStringLiteral("Center Position"), QString()}},
    {C::PROTECT_CENTER, {QStringLiteral("Protect Center"), kPercent}},
    {C::TRANSITION, {QStringLiteral("Transition"), kPercent}},
    {C::ROTATION, {QStringLiteral("Rotation"), kDegrees}},
    {C::EXPOSURE_SCALE, {QStringLiteral("Exposure Scale"), kPercent}},
    {C::ROTATE_STRENGTH, {QStringLiteral("Rotate Strength"), kDegrees}},
    {C::BLUR_POINT, {QStringLiteral("Center Position Blur Point"), QString()}},
    {C::RESET_PROTECT_CENTER, {QStringLiteral("Reset Protect Center"), kPercent}},
    {C::RESET_TRANSITION, {QStringLiteral("Reset Transition"), kPercent}},
    {C::RESET_ROTATION, {QStringLiteral("Reset Rotation"), QString()}},
    {C::LENS_VIGNETTE_SIZE, {QStringLiteral("Size"), kPercent}},
    {C::EXPOSURE_ROTATION, {QStringLiteral("Exposure Rotation"), kDegrees}},
    {C::ZOOM_STRENGTH, {QStringLiteral("Zoom Strength"), kPercent}},
    {C::BLUR_MAIN_ANGLE_STRENGTH, {QStringLiteral("Main Angle/Strength"), kPercent}},
    {C::SCALE_SUBIMAGE, {QStringLiteral("Scale Subimage"), kPercent}},
    {C::POSITON_SUBIMAGE, {QStringLiteral("Position Subimage"), QString()}},
    {C::REMOVE_SECOND_EXPOSURE, {QStringLiteral("Remove Second Exposure"), QString()}},
    {C::ADD_SECOND_EXPOSURE, {QStringLiteral("Add Second Exposure"), QString()}},
    {C::RESET_CENTER_POSITION, {QStringLiteral("Reset Center Position"), QString()}},
    {C::RESET_BLUR_MAIN_ANGLE_STRENGTH, {QStringLiteral("Reset Main Angle/Strength"), kPercent}},
    {C::RESET_SCALE_SUBIMAGE, {QStringLiteral("Reset Scale of Subimage"), QString()}},
    {C::RESET_LENS_VIGNETTE_SIZE, {QStringLiteral("Reset Size"), kPercent}},
    {C::RESET_EXPOSURE_SCALE, {QStringLiteral("Reset Exposure Scale"), kPercent}},
    {C::RESET_EXPOSURE_ROTATION, {QStringLiteral("Reset Exposure Rotation"), kDegrees}},
    {C::RESET_ROTATE_STRENGTH, {QStringLiteral("Reset Rotate Strength"), kDegrees}},
    {C::RESET_ZOOM_STRENGTH, {QStringLiteral("Reset Zoom Strength"), kPercent}},
    {C::RESET_SUBIMAGE_POSITION, {QStringLiteral("Reset Subimage Position"), QString()}},
    {C::RESET_SUBIMAGE_ROTATION, {QStringLiteral("Reset Rotation of Subimage"), QString()}},
    {C::SUBIMAGE_ROTATION, {QStringLiteral("Rotate Subimage"), kDegrees}},
    {C::BLUR_POINT_ANGLE_STRENGTH, {QStringLiteral("Angle/Strength Blur Point"), kPercent}},
    {C::RESET_BLUR_POINT_ANGLE_STRENGTH, {QStringLiteral("Reset Angle/Strength Blur Point"), kPercent}},
};

std::pair<QString, QString> decorationHistoryLabel(int commandId, const QString& name)
{
    // find leaves the end iterator to test for, where at would throw on an unknown id.
    const auto row = kDecorationHistoryLabels.find(commandId);
    if (row == kDecorationHistoryLabels.end()) {
        qWarning().noquote() << QStringLiteral("No history label for decoration command %1 (%2)").arg(commandId).arg(name);
        return {name, QString()};
    }
    // Only the label can be replaced: ROTATION with the name "Tilt" gives "Tilt" and the degree
    // sign, and with an empty name "Rotation" and the same sign.
    return {name.isEmpty() ? row->second.first : name, row->second.second};
}

} // namespace ui::filter::decoration
