#include "common/RelativeProgress.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vel::plugin::logic {

RelativeProgress::RelativeProgress(std::shared_ptr<Orv::Progress> parentProgress, double stageWeight)
    : Orv::Progress(nullptr),
      parent(parentProgress ? std::move(parentProgress) : std::make_shared<Orv::Progress>()),
      weight(stageWeight)
{
    if (!(weight >= 0.0 && std::abs(weight) >= std::numeric_limits<double>::epsilon()))
        throw std::runtime_error("Incorrect parameters provided to RelativeProgress");
}

RelativeProgress::~RelativeProgress() = default;

void RelativeProgress::Cancel()
{
    parent->Cancel();
}

const Orv::Testable* RelativeProgress::GetCancellationTest() const
{
    return parent->GetCancellationTest();
}

bool RelativeProgress::TestCancel() const
{
    return parent->TestCancel();
}

void RelativeProgress::AddCurrentProgress(double amount)
{
    Orv::Progress::AddCurrentProgress(amount);
    parent->AddCurrentProgress(amount * weight);
}

} // namespace vel::plugin::logic
