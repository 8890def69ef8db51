#pragma once

// The per-pixel passes come in two forms: the plain scalar loops, which are
// the reference, and vector kernels compiled for every instruction set and
// chosen at run time for the machine. Renders use the vector kernels unless
// a test asks for the reference.
namespace Orv::render {

bool vectorKernels();
void setVectorKernels(bool on);

} // namespace Orv::render
