#include "hdrMerge/MergeCorrectionDescription.h"

#include "hdrMerge/MergeCorrectionKeys.h"

#include <QDebug>
#include <QJsonArray>
#include <algorithm>

namespace ui::hdr {

namespace {

QJsonObject readGroup(const QJsonObject& group, MergeCorrectionDescription& d)
{
    QJsonObject layout;
    for (auto member = group.begin(); member != group.end(); ++member) {
        const QJsonObject entry = member.value().toObject();
        if (!entry.value(kInternalModelKey).toBool(false)) {
            layout.insert(member.key(), readGroup(entry, d));
            continue;
        }
        d.corrections.try_emplace(member.key(), MergeCorrectionDescription::Correction{
                                                    member.key(), VelParameterInfo::fromJson(entry),
                                                    entry.value(kEnablePaletteKey).toString(),
                                                    entry.value(kDefaultValueKey).toBool(true)});
        layout.insert(member.key(), QJsonValue());
    }
    return layout;
}

} // namespace

MergeCorrectionDescription MergeCorrectionDescription::read(const QJsonObject& document)
{
    MergeCorrectionDescription d;
    for (const QJsonValue key : document.value(kEngineOnKeysKey).toArray())
        d.engineOnKeys.push_back(key.toString().toStdString());
    d.correctionsTemplate = readGroup(document.value(kCorrectionsKey).toObject(), d);
    return d;
}

std::optional<vel::plugin::common::Interval> exposureRange(const std::vector<double>& exposureValues)
{
    if (exposureValues.empty()) {
        qWarning() << "No images loaded. Can't update Exposure slider range";
        return std::nullopt;
    }
    if (exposureValues.size() < 2)
        return vel::plugin::common::Interval{-2, 2};
    const auto [lowest, highest] = std::minmax_element(exposureValues.begin(), exposureValues.end());
    if (!(*highest > *lowest))
        return vel::plugin::common::Interval{-2, 2};
    return vel::plugin::common::Interval{*lowest, *highest};
}

} // namespace ui::hdr
