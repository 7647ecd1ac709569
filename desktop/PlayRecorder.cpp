/*
 * Collects the input events of a run through the InputTap observer, stamps each with the current
 * frame and slot, and saves them as JSON at the end. finish() detaches the observer before it
 * fills in the closing fields, so the saved list no longer changes.
 */
#include "PlayRecorder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

void PlayRecorder::start()
{
    m_started = true;
    // The callback captures this, so the destructor also goes through stop() to detach it.
    ze::InputTap::setObserver([this](const ze::InputEvent& event) {
        m_record.inputs.push_back(RecordedInput{m_frame, m_slot, event});
    });
}

void PlayRecorder::frameDone()
{
    ++m_frame;
    m_slot = RecordedInput::Slot::BeforeFrame;
}

void PlayRecorder::stop()
{
    // A recorder that was not started leaves the tap's observer alone.
    if (m_started)
        ze::InputTap::setObserver({});
    m_started = false;
}

namespace {
std::string partialOf(const std::string& path)
{
    return path + ".partial";
}
}  // namespace

bool PlayRecorder::canWrite(const std::string& path)
{
    // Probing the partial name leaves a record already at path intact.
    const std::string partial = partialOf(path);
    const bool open = static_cast<bool>(std::ofstream(partial, std::ios::binary | std::ios::trunc));
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    return open;
}

bool PlayRecorder::finish(const std::string& path, int score, const std::string& dataDir)
{
    stop();
    m_record.frames = m_frame;
    m_record.endScore = score;
    m_record.endProfileCrc = PlayRecord::profileCrc(dataDir);
    // Written beside its place and renamed over it, so a record is never read half written.
    const std::string partial = partialOf(path);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << m_record.toJson();
        // Closing flushes the buffer, so a late write error shows in the test below.
        out.close();
        if (!out) {
            ze::log("record: cannot write %s", partial.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        ze::log("record: cannot put the record in place at %s (%s)", path.c_str(), ec.message().c_str());
        return false;
    }
    ze::log("record: %d frames and %zu inputs written to %s (score %d)", m_frame, m_record.inputs.size(), path.c_str(),
            score);
    return true;
}
