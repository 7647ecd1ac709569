/*
 * Holds one process-wide observer and passes it each reported input; while none is set, report()
 * does nothing.
 */
#include "engine/events/InputTap.h"

#include <utility>

namespace ze {

namespace {
std::function<void(const InputEvent&)>& observer()
{
    static std::function<void(const InputEvent&)> instance;
    return instance;
}
}  // namespace

void InputTap::setObserver(std::function<void(const InputEvent&)> tap)
{
    observer() = std::move(tap);
}

void InputTap::report(const InputEvent& event)
{
    if (observer())
        observer()(event);
}

}  // namespace ze
