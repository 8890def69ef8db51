#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The per-pixel passes come in two forms: the plain scalar loops, which are
// the reference, and vector kernels compiled for every instruction set and
// chosen at run time for the machine. Renders use the vector kernels unless
// a test asks for the reference.
namespace Orv::render {

bool vectorKernels();
void setVectorKernels(bool on);

// The instruction sets the vector kernels are compiled for that this machine
// runs, best first, with their names; tests run the kernels of each in turn
// by restricting the choice to one of them (0 lifts the restriction).
std::vector<std::int64_t> vectorTargets();
std::string vectorTargetName(std::int64_t target);
void restrictVectorTargets(std::int64_t target);

} // namespace Orv::render
