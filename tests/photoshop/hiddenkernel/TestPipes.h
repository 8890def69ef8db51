#pragma once

#include <string>
#include <vector>

#include "FilterComponent.h"
#include "ModePixelBlocks.h"
#include "RGB32Frame.h"

namespace hiddenkernel_test {

// Adds its amount to channel 0; records every Process in a shared log and
// counts the living definitions.
class AddPipe : public KERNEL::cPipe {
public:
    AddPipe(std::string name, int32_t amount, std::vector<std::string>& log, int& live, int mx = 0, int my = 0)
        : amount(amount), name_(std::move(name)), log_(log), live_(live), mx_(mx), my_(my)
    {
        ++live_;
    }
    ~AddPipe() override { --live_; }

    void DeclareParameters(KERNEL::__cFilterComponent__* node) override
    {
        node->AddScriptParameter(&amount);
        node->AddIntParameter(&hidden);
    }
    void GetMargin(int32_t& x, int32_t& y) override { x = mx_, y = my_; }
    bool IsEnabled() override { return enabled; }
    void Process(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output) override
    {
        log_.push_back(name_);
        seenInner = input->inner;
        KERNEL::ForEachPixel(*input, *output, [this](const KERNEL::cPixel& from, const KERNEL::cPixel& to) {
            to.SetSample(0, from.Sample(0) + amount);
        });
    }

    int32_t amount;
    int32_t hidden = 0;
    bool enabled = true;
    KERNEL::cRect seenInner;

private:
    std::string name_;
    std::vector<std::string>& log_;
    int& live_;
    int mx_, my_;
};

} // namespace hiddenkernel_test
