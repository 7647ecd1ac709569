#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace ze {

namespace {

struct Slot {
    Action* action;       // retained while in the slot
    bool removed;         // stopped; dropped at the next compaction
    uint64_t addedInPass; // actions added during an update pass wait for the next pass
};

struct TargetEntry {
    Node* target = nullptr;
    std::vector<Slot> slots;
    bool paused = false;
    bool retained = false;  // the target is retained while it has actions
    bool dirty = false;     // queued for compaction: has removed slots or may have become empty
    bool dead = false;      // forgotten; its place in the order is squeezed out later
};

}  // namespace

// Targets are kept in order of arrival so that every run steps them in the same order.
// Removals during an update pass only mark their slots (the objects stay alive until the
// pass ends, because their code may still be on the stack); releases happen after the
// bookkeeping is consistent again, because releasing can re-enter the manager.
struct ActionManager::Impl {
    std::vector<std::unique_ptr<TargetEntry>> order;
    std::unordered_map<const Node*, TargetEntry*> index;
    std::vector<TargetEntry*> dirty;
    size_t deadEntries = 0;
    bool updating = false;
    uint64_t pass = 0;

    TargetEntry* find(const Node* target) const
    {
        auto it = index.find(target);
        return it == index.end() ? nullptr : it->second;
    }

    TargetEntry& obtain(Node* target)
    {
        if (TargetEntry* entry = find(target))
            return *entry;
        order.push_back(std::make_unique<TargetEntry>());
        TargetEntry& entry = *order.back();
        entry.target = target;
        index[target] = &entry;
        return entry;
    }

    void markDirty(TargetEntry& entry)
    {
        if (!entry.dirty) {
            entry.dirty = true;
            dirty.push_back(&entry);
        }
    }

    void removeSlot(TargetEntry& entry, size_t i)
    {
        Slot& slot = entry.slots[i];
        if (slot.removed)
            return;
        slot.removed = true;
        markDirty(entry);
        slot.action->stop();
    }

    // Removes the running actions of target that match (only the first one when firstOnly).
    template <typename Match>
    void removeMatching(const Node* target, Match match, bool firstOnly)
    {
        TargetEntry* entry = find(target);
        if (!entry)
            return;
        for (size_t i = 0; i < entry->slots.size(); ++i) {
            if (!entry->slots[i].removed && match(entry->slots[i].action)) {
                removeSlot(*entry, i);
                if (firstOnly)
                    break;
            }
        }
        compact();
    }

    // Drops removed slots, releases targets left without actions and forgets entries that
    // hold neither actions nor a pause. Only queued entries are visited; the order loses
    // its dead entries once they make up half of it.
    void compact()
    {
        if (updating)
            return;
        std::vector<Ref*> garbage;
        std::vector<TargetEntry*> work;
        work.swap(dirty);
        for (TargetEntry* entry : work) {
            entry->dirty = false;
            auto live = std::stable_partition(entry->slots.begin(), entry->slots.end(),
                                              [](const Slot& s) { return !s.removed; });
            for (auto it = live; it != entry->slots.end(); ++it)
                garbage.push_back(it->action);
            entry->slots.erase(live, entry->slots.end());
            if (!entry->slots.empty())
                continue;
            if (entry->retained) {
                entry->retained = false;
                garbage.push_back(entry->target);
            }
            if (!entry->paused) {
                index.erase(entry->target);
                entry->dead = true;
                ++deadEntries;
            }
        }
        if (deadEntries > 0 && deadEntries * 2 >= order.size()) {
            order.erase(std::remove_if(order.begin(), order.end(), [](const auto& e) { return e->dead; }),
                        order.end());
            deadEntries = 0;
        }
        for (Ref* object : garbage)
            object->release();
    }
};

ActionManager::ActionManager() : m_impl(new Impl()) {}

ActionManager::~ActionManager()
{
    removeAllActions();
    delete m_impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    if (TargetEntry* running = m_impl->find(action->getOriginalTarget())) {
        for (const Slot& slot : running->slots) {
            if (slot.action == action && !slot.removed) {
                log("ActionManager: the action is already running; run a clone instead");
                return;
            }
        }
    }
    TargetEntry& entry = m_impl->obtain(target);
    if (entry.slots.empty() && paused)
        entry.paused = true;
    if (!entry.retained) {
        target->retain();
        entry.retained = true;
    }
    action->retain();
    entry.slots.push_back({action, false, m_impl->updating ? m_impl->pass : 0});
    action->startWithTarget(target);
}

void ActionManager::removeAllActions()
{
    for (size_t t = 0; t < m_impl->order.size(); ++t) {
        TargetEntry& entry = *m_impl->order[t];
        for (size_t i = 0; i < entry.slots.size(); ++i)
            m_impl->removeSlot(entry, i);
    }
    m_impl->compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    TargetEntry* entry = m_impl->find(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i)
        m_impl->removeSlot(*entry, i);
    // A node that has left the scene (or is being destroyed) also loses its pause, so that
    // no record outlives it; a running node that is paused stays paused.
    if (!target->isRunning())
        entry->paused = false;
    m_impl->markDirty(*entry);
    m_impl->compact();
}

void ActionManager::removeAction(Action* action)
{
    if (action)
        m_impl->removeMatching(action->getOriginalTarget(), [action](const Action* a) { return a == action; }, true);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    m_impl->removeMatching(target, [tag](const Action* a) { return a->getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    m_impl->removeMatching(target, [tag](const Action* a) { return a->getTag() == tag; }, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (const TargetEntry* entry = m_impl->find(target)) {
        for (const Slot& slot : entry->slots) {
            if (!slot.removed && slot.action->getTag() == tag)
                return slot.action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const TargetEntry* entry = m_impl->find(target);
    if (!entry)
        return 0;
    return static_cast<size_t>(
        std::count_if(entry->slots.begin(), entry->slots.end(), [](const Slot& s) { return !s.removed; }));
}

size_t ActionManager::getNumberOfRunningActions() const
{
    size_t count = 0;
    for (const auto& entry : m_impl->order) {
        count += static_cast<size_t>(
            std::count_if(entry->slots.begin(), entry->slots.end(), [](const Slot& s) { return !s.removed; }));
    }
    return count;
}

void ActionManager::pauseTarget(Node* target)
{
    if (target)
        m_impl->obtain(target).paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (TargetEntry* entry = m_impl->find(target)) {
        entry->paused = false;
        m_impl->markDirty(*entry);
        m_impl->compact();
    }
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const TargetEntry* entry = m_impl->find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt)
{
    if (m_impl->updating) {
        log("ActionManager: update called from inside an update; ignored");
        return;
    }
    m_impl->updating = true;
    const uint64_t pass = ++m_impl->pass;
    // Indices, not iterators: callbacks may add targets and actions while we walk.
    for (size_t t = 0; t < m_impl->order.size(); ++t) {
        TargetEntry* entry = m_impl->order[t].get();
        for (size_t i = 0; i < entry->slots.size() && !entry->paused; ++i) {
            if (entry->slots[i].removed || entry->slots[i].addedInPass == pass)
                continue;
            Action* action = entry->slots[i].action;
            action->step(dt);
            if (!entry->slots[i].removed && action->isDone())
                m_impl->removeSlot(*entry, i);
        }
    }
    m_impl->updating = false;
    m_impl->compact();
}

}  // namespace ze
