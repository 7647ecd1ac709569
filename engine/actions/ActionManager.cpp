#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/actions/PointerMap.h"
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
// Entries squeezed out of the order are kept for reuse with their slot storage, and the
// work lists keep their storage, so steady running allocates nothing.
struct ActionManager::Impl {
    std::vector<std::unique_ptr<TargetEntry>> entries;  // owns every entry, live or spare
    std::vector<TargetEntry*> spare;
    std::vector<TargetEntry*> order;
    PointerMap<Node, TargetEntry> index;
    std::vector<TargetEntry*> dirty;
    std::vector<TargetEntry*> work;
    // Objects to release; a compaction re-entered by a release appends behind the outer one's
    // and releases only its own share, so releases keep the order they always had.
    std::vector<Ref*> garbage;
    size_t deadEntries = 0;
    bool updating = false;
    uint64_t pass = 0;

    TargetEntry* find(const Node* target) const { return index.find(target); }

    TargetEntry& obtain(Node* target)
    {
        if (TargetEntry* entry = find(target))
            return *entry;
        TargetEntry* entry;
        if (spare.empty()) {
            entries.push_back(std::make_unique<TargetEntry>());
            entry = entries.back().get();
        } else {
            entry = spare.back();
            spare.pop_back();
        }
        entry->target = target;
        order.push_back(entry);
        index.set(target, entry);
        return *entry;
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

    // Drops the removed slots of the queued entries (in their order, onto the garbage),
    // then the target of an entry left without actions, and forgets entries that hold
    // neither actions nor a pause.
    void sweepDirty()
    {
        work.swap(dirty);
        for (TargetEntry* entry : work) {
            entry->dirty = false;
            size_t kept = 0;
            for (const Slot& slot : entry->slots) {
                if (slot.removed)
                    garbage.push_back(slot.action);
                else
                    entry->slots[kept++] = slot;
            }
            entry->slots.resize(kept);
            if (kept > 0)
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
        work.clear();
    }

    // The order loses its dead entries once they make up half of it; they become spares.
    void squeezeOrder()
    {
        if (deadEntries == 0 || deadEntries * 2 < order.size())
            return;
        size_t kept = 0;
        for (TargetEntry* entry : order) {
            if (!entry->dead) {
                order[kept++] = entry;
                continue;
            }
            *entry = TargetEntry{nullptr, std::move(entry->slots)};
            spare.push_back(entry);
        }
        order.resize(kept);
        deadEntries = 0;
    }

    void compact()
    {
        if (updating)
            return;
        const size_t from = garbage.size();
        sweepDirty();
        squeezeOrder();
        for (size_t i = from; i < garbage.size(); ++i)
            garbage[i]->release();
        garbage.resize(from);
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
    for (const TargetEntry* entry : m_impl->order) {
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
        TargetEntry* entry = m_impl->order[t];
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
