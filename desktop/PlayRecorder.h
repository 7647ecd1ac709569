#pragma once

#include <string>

#include "PlayRecord.h"

// Keeps every input a headless run acts on, stamped with its frame, while it is started; the
// run's start (seed, clock, options, data folder) is filled in by whoever launches the run.
//
//   PlayRecorder recorder;
//   recorder.record().seed = ...;
//   recorder.start();
//   ... each frame: beforeSimulation() once the frame's own events are in, frameDone() after it
//   recorder.finish(path, score, dataDir);
class PlayRecorder {
public:
    PlayRecorder() = default;
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;
    ~PlayRecorder() { stop(); }

    PlayRecord& record() { return m_record; }
    void start();
    // What comes in from here to the end of the frame came while the frame was simulated.
    void beforeSimulation() { m_slot = RecordedInput::Slot::Tick; }
    void frameDone();
    // Whether a record can be written at path (tried with the file it is first written to).
    static bool canWrite(const std::string& path);
    // Stops recording and writes the record with how the run ended; false after logging why not.
    bool finish(const std::string& path, int score, const std::string& dataDir);

private:
    void stop();

    PlayRecord m_record;
    int m_frame = 0;
    RecordedInput::Slot m_slot = RecordedInput::Slot::BeforeFrame;
    bool m_started = false;
};
