#pragma once

#include "FilterComponent.h"

namespace KERNEL {

// A fixed linear integer opponent-colour transform of working-mode blocks:
// L in channel 0, two colour differences centred on 32767 in channels 1, 2.
class cRGB2LAB : public cPipe {
public:
    void DeclareParameters(__cFilterComponent__*) override {}
    void Process(cPixelBlock* input, cPixelBlock* output) override;
};

// The approximate inverse of cRGB2LAB.
class cLAB2RGB : public cPipe {
public:
    void DeclareParameters(__cFilterComponent__*) override {}
    void Process(cPixelBlock* input, cPixelBlock* output) override;
};

} // namespace KERNEL
