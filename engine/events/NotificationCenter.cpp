/*
 * Keeps observers in one list, in order of registration, and calls those that match a posted name.
 * Each entry is a shared record, so a post can work from its own snapshot while callbacks change
 * the list. Removal goes through removeIf(), which flags the record as well as dropping it; the
 * flag is how a running post learns of it.
 */
#include "engine/events/NotificationCenter.h"

#include "engine/base/Log.h"

namespace ze {

namespace {
NotificationCenter* g_center = nullptr;
}

NotificationCenter* NotificationCenter::getInstance()
{
    if (!g_center)
        g_center = new NotificationCenter();
    return g_center;
}

void NotificationCenter::destroyInstance()
{
    delete g_center;
    g_center = nullptr;
}

void NotificationCenter::addObserver(const void* target, const std::function<void(Ref*)>& callback,
                                     const std::string& name, Ref* sender)
{
    if (!target || !callback) {
        log("NotificationCenter: observer of \"%s\" needs a target and a callback", name.c_str());
        return;
    }
    for (const auto& observer : m_observers) {
        // The sender is part of the key: a target may observe one name once per sender, and once
        // more with no filter.
        if (observer->target == target && observer->name == name && observer->sender == sender) {
            log("NotificationCenter: the target already observes \"%s\"", name.c_str());
            return;
        }
    }
    m_observers.push_back(std::make_shared<Observer>(Observer{target, callback, name, sender}));
}

template <typename Predicate>
int NotificationCenter::removeIf(Predicate predicate)
{
    int removed = 0;
    std::erase_if(m_observers, [&](const std::shared_ptr<Observer>& observer) {
        if (!predicate(*observer))
            return false;
        // A post in progress may still hold this record in its snapshot; the flag stops it from
        // calling the callback.
        observer->removed = true;
        ++removed;
        return true;
    });
    return removed;
}

void NotificationCenter::removeObserver(const void* target, const std::string& name)
{
    // The sender is not compared, so every registration of the target for this name goes at once.
    removeIf([&](const Observer& observer) { return observer.target == target && observer.name == name; });
}

int NotificationCenter::removeAllObservers(const void* target)
{
    return removeIf([target](const Observer& observer) { return observer.target == target; });
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const
{
    for (const auto& observer : m_observers)
        if (observer->target == target && observer->name == name)
            return true;
    return false;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object)
{
    // Holding the shared pointers keeps a callback alive even if its observer removes itself while
    // running.
    std::vector<std::shared_ptr<Observer>> observers;
    for (const auto& observer : m_observers)
        if (observer->name == name && (!observer->sender || observer->sender == object))
            observers.push_back(observer);
    for (const auto& observer : observers) {
        if (!observer->removed)
            observer->callback(object);
    }
}

}  // namespace ze
