#pragma once

#include "filter/VelParameterInfo.h"

#include <QJsonObject>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui::hdr {

// What the merge-correction document describes: the engine keys switched on
// in every merge, and one correction per object marked as a model.
struct MergeCorrectionDescription {
    struct Correction {
        QString name;
        std::vector<VelParameterInfo> parameters;
        // The engine key of the correction's switch; empty: none.
        QString enableKey;
        bool defaultEnabled = true;
    };

    // Never throws: missing members read as empty.
    static MergeCorrectionDescription read(const QJsonObject& document);

    std::vector<std::string> engineOnKeys;
    // By name; a second correction of a name is discarded.
    std::map<QString, Correction> corrections;
    // The tree of "Corrections" with each correction as a null member.
    QJsonObject correctionsTemplate;
};

// The range of the merge's exposure slider for the inputs' exposure values:
// lowest to highest, or -2 to 2 for one input or equal values; none, with a
// warning, without inputs.
std::optional<vel::plugin::common::Interval> exposureRange(const std::vector<double>& exposureValues);

} // namespace ui::hdr
