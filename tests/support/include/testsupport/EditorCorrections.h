#pragma once

// A correction controller whose corrections are what the editors under test
// write: each part fills its entry of the snapshot and reads it back when a
// state is applied, as the correction controller does with its editors.

#include "filter/VelCorrectionController.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class EditorCorrections : public VelCorrectionController {
public:
    struct Part {
        std::function<Orv::Dictionary()> write;
        std::function<void(const Orv::Dictionary&)> read;
    };

    void addPart(const std::string& key, Part part) { parts[key] = std::move(part); }

    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString&, bool) override
    {
        requests.emplace_back(request.localParametersMode, request.forDisplay);
        return state();
    }
    void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress>, bool) override
    {
        applied.push_back(corrections);
        for (const auto& [key, part] : parts)
            part.read(corrections.GetValueForKey(key).AsDictionary());
    }
    void getCurrentCorrections(Orv::Dictionary& out, const std::string&) override { out = state(); }
    Orv::Dictionary getEngineParameters(bool) override { return state(); }
    QString getAppliedFilterName() const override { return {}; }
    Orv::Dictionary convertToEngineParameters(Orv::Dictionary corrections) override { return corrections; }
    QVariant getParameterFieldById(const QString&, unsigned, int) override { return {}; }

    // The current corrections, as a snapshot gives them.
    Orv::Dictionary state() const
    {
        Orv::Dictionary corrections;
        for (const auto& [key, part] : parts)
            corrections.SetValueForKey(key, Orv::Value(part.write()));
        return corrections;
    }

    // (local-parameters mode, rasterization) of every snapshot asked for.
    std::vector<std::pair<int, int>> requests;
    std::vector<Orv::Dictionary> applied;

private:
    std::map<std::string, Part> parts;
};

} // namespace testsupport
