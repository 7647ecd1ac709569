#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ze {

class Ref;

// Named notifications between parts of the game that do not know each other. An observer is a
// (target, name) pair; a sender filter limits it to notifications posted with that object.
// Observers may add or remove observers (themselves included) while being notified: a post
// reaches the observers present when it started, minus those removed meanwhile.
class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    static void destroyInstance();

    // A second observer for the same target, name and sender is refused (logged).
    void addObserver(const void* target, const std::function<void(Ref*)>& callback, const std::string& name,
                     Ref* sender = nullptr);
    void removeObserver(const void* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(const void* target);
    bool hasObserver(const void* target, const std::string& name) const;

    // Calls every observer of name whose sender filter is unset or equals object.
    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        const void* target;
        std::function<void(Ref*)> callback;
        std::string name;
        Ref* sender;
        bool removed = false;
    };

    template <typename Predicate>
    int removeIf(Predicate predicate);

    std::vector<std::shared_ptr<Observer>> m_observers;
};

}  // namespace ze
