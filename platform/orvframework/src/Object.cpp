#include "orv/Object.h"

namespace Orv {

void Object::Retain() const
{
    m_references.fetch_add(1, std::memory_order_relaxed);
}

void Object::Release() const
{
    // acq_rel: the destroying thread must see every write made through the
    // references released before.
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int Object::RetainCount() const
{
    return m_references.load(std::memory_order_relaxed);
}

} // namespace Orv
