/*
 * Changes the count in place and deletes the object at zero; the count is a plain integer, so
 * callers on several threads need locking.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace ze {

Ref::~Ref() = default;

void Ref::retain()
{
    assert(m_referenceCount > 0 && "retain on a released object");
    ++m_referenceCount;
}

void Ref::release()
{
    assert(m_referenceCount > 0 && "release on a released object");
    if (--m_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().addObject(this);
    return this;
}

}  // namespace ze
