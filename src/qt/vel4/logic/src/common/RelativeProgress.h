#pragma once

#include "orv/Progress.h"

#include <memory>

namespace vel::plugin::logic {

// One stage of an operation: a full run of this progress (0 to 1) adds
// `weight` to the parent. Cancellation is the parent's.
class RelativeProgress : public Orv::Progress {
public:
    // An empty parent is replaced by a fresh progress of its own. Throws
    // std::runtime_error for a weight that is negative, NaN or below the
    // machine epsilon.
    RelativeProgress(std::shared_ptr<Orv::Progress> parent, double weight);
    ~RelativeProgress() override;

    void Cancel() override;
    const Orv::Testable* GetCancellationTest() const override;
    bool TestCancel() const override;
    void AddCurrentProgress(double amount) override;

private:
    std::shared_ptr<Orv::Progress> parent;
    double weight;
};

} // namespace vel::plugin::logic
