#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/ActionHost.h"
#include "engine/scene/ListenerRegistry.h"

namespace ze {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// The scene-graph node: a transform, a colour/opacity that can cascade, children ordered by
// local z-order (ties keep the order in which they were added), and a running state that
// follows its scene. Actions and schedules run only while the node is running and not paused.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();  // prefer create(): it runs init() and hands the node to the release pool
    virtual bool init();
    ~Node() override;

    // --- transform -------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the anchor does not move the node (layers and scenes sit at their origin).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return m_scaleX; }  // the x scale, as when both are equal
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor point
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Rect getBoundingBox() const;  // the content rectangle in the parent's space

    // --- appearance ------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // --- identity ----------------------------------------------------------------------
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return m_userObject; }

    // --- hierarchy -----------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    template <typename T>
    T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    // Children in drawing order (sorted by z-order, stable by arrival) after sortAllChildren().
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    Scene* getScene() const;

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }
    void sortAllChildren();

    // --- life cycle ----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and schedule of this node and its subtree, and drops its listeners.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- actions -------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling ----------------------------------------------------------------------
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);  // lower priorities run first
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Calls callback every interval seconds (0 = every frame), repeat+1 times in all
    // (Scheduler::REPEAT_FOREVER for ever), the first after delay seconds.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses or resumes this node's own actions, schedules and touch listeners.
    virtual void pause();
    virtual void resume();

    // --- drawing -------------------------------------------------------------------------
    // Visits the subtree in drawing order: children with negative z first, then this node,
    // then the rest. parentTransform maps the parent's space to the design space.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer* renderer, const AffineTransform& transform) {}

    // --- description (the headless tree dump) ----------------------------------------------
    virtual const char* getTypeName() const { return "Node"; }
    virtual std::optional<std::string> getDisplayText() const { return std::nullopt; }

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actions->asActionManager(); }
    EventDispatcher* getEventDispatcher() const { return m_listeners->asEventDispatcher(); }

protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    void markTransformDirty() { m_transformDirty = true; }

    // Recomputes displayed opacity/colour from the parent's and pushes it down the cascade.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    std::vector<Node*> m_children;
    Node* m_parent = nullptr;

private:
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchorPointForPosition = false;
    mutable bool m_transformDirty = true;
    mutable AffineTransform m_transform;

    bool m_visible = true;
    uint8_t m_opacity = 255, m_displayedOpacity = 255;
    Color3B m_color, m_displayedColor;
    bool m_cascadeOpacity = true;
    bool m_cascadeColor = false;

    int m_tag = INVALID_TAG;
    std::string m_name;
    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;

    int m_localZOrder = 0;
    uint64_t m_orderOfArrival = 0;
    bool m_reorderChildDirty = false;
    bool m_running = false;

    Scheduler* m_scheduler;
    ActionHost* m_actions;
    ListenerRegistry* m_listeners;
};

}  // namespace ze
