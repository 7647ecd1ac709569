#pragma once

namespace ze {

class Node;

// What a listener receives. stopPropagation() keeps the event from the listeners after the
// current one.
class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;

    Type getType() const { return m_type; }
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

}  // namespace ze
