#pragma once

#include <string>

#include "engine/events/Event.h"

namespace ze {

// A named event the game raises itself; userData is whatever the sender passes along.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), m_name(std::move(name)), m_userData(userData) {}
    const std::string& getEventName() const { return m_name; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

private:
    std::string m_name;
    void* m_userData;
};

}  // namespace ze
