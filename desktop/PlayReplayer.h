#pragma once

#include <cstddef>
#include <vector>

#include "PlayRecord.h"

namespace ze {
class Scheduler;
}

// Hands a record's inputs in again, each at its frame and at its place in the frame, through the
// dispatch the platform's own input takes.
class PlayReplayer {
public:
    // Where the bots hand in their input: after the game's own updates (priority 0), before the
    // timers; a recorded bot's input is handed in again at the same place.
    static constexpr int kTickPriority = 999;

    explicit PlayReplayer(std::vector<RecordedInput> inputs) : m_inputs(std::move(inputs)) {}
    PlayReplayer(const PlayReplayer&) = delete;
    PlayReplayer& operator=(const PlayReplayer&) = delete;
    ~PlayReplayer();

    // From the next frame on, the inputs that came while a frame was simulated.
    void start(ze::Scheduler* scheduler);
    // The inputs of this frame that came before it was simulated.
    void beforeFrame() { deliver(RecordedInput::Slot::BeforeFrame); }
    void frameDone() { ++m_frame; }

    int frames() const { return m_frame; }
    size_t undelivered() const { return m_inputs.size() - m_next; }

private:
    void deliver(RecordedInput::Slot slot);

    std::vector<RecordedInput> m_inputs;
    size_t m_next = 0;
    int m_frame = 0;
    ze::Scheduler* m_scheduler = nullptr;
};
