#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace ze {

class Node;

// Something that wants events of one kind. Registered with the dispatcher either bound to a
// node (scene-graph priority: it follows the node's drawing order, running and pause state) or
// with a fixed priority. A disabled or paused listener receives nothing.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Custom };

    Type getType() const { return m_type; }
    // Listeners of one kind with the same id hear the same events (custom events: the name).
    const std::string& getListenerID() const { return m_listenerID; }
    // Whether the callbacks this kind needs are set; the dispatcher refuses listeners without them.
    virtual bool checkAvailable() const = 0;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isPaused() const { return m_paused; }
    bool isRegistered() const { return m_registered; }
    // The node this listener is bound to (null for fixed-priority or unregistered listeners).
    Node* getAssociatedNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }

protected:
    EventListener(Type type, std::string listenerID) : m_type(type), m_listenerID(std::move(listenerID)) {}

private:
    friend class EventDispatcher;

    Type m_type;
    std::string m_listenerID;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
};

}  // namespace ze
