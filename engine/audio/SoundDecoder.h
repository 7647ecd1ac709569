#pragma once

#include <SDL_mixer.h>

#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ze {

// Sound files decoded ahead for AudioEngine, on a worker thread. The worker only decodes, in the
// order the files were queued; the main thread queues them and takes what was made: the
// finished decodes at the front of the queue once a frame, or one file at once when a sound
// needs it before its turn. Every call is made on the main thread.
//
// SDL_mixer decodes an OGG or MP3 effect holding the audio device's lock, which the main thread's
// mixer calls take too: one worker, so that such a call waits for one file's decode at most.
class SoundDecoder {
public:
    enum class Kind { Effect, Music };
    // What one request made: the sound of its kind, or null and why not.
    struct Result {
        Kind kind = Kind::Effect;
        std::string name;  // as it was first asked for (the log names it so)
        std::string path;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        std::string error;

        bool decoded() const { return chunk || music; }
        // Frees the sound, which nothing may be playing.
        void freeSound();
    };

    // The decoders the worker runs, for the main thread's own decodes too; null, with the reason
    // left in Mix_GetError(), when SDL_mixer cannot decode the file.
    static Mix_Chunk* decodeEffect(const std::string& path);
    static Mix_Music* openMusic(const std::string& path);

    SoundDecoder() = default;
    // Forgets the requests the worker has not started, waits for the one it is on, frees every
    // sound not taken and joins the worker.
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Asks for path to be decoded, unless it is asked for already. The worker starts with the
    // first request.
    void queue(Kind kind, const std::string& name, const std::string& path);
    // The request for path, taken out of the queue: its result, waited for while the worker is
    // on it; nothing when it was not asked for, or when the worker had not started on it (the
    // caller then decodes it itself).
    std::optional<Result> take(Kind kind, const std::string& path);
    // The results at the front of the queue, in the order asked, up to the first not finished;
    // with wait, every request's, waited for.
    std::vector<Result> takeFinished(bool wait);
    // Takes every request of kind out of the queue and frees what it made.
    void drop(Kind kind);
    // On: the worker decodes only while takeFinished waits for it. What it does then (a decoder
    // library's complaints on standard error too) never falls between the main thread's own
    // lines, so that a run's output does not depend on timing.
    void decodeOnlyWhileWaited(bool on);
    // Requests not taken yet.
    size_t pendingCount() const;

private:
    enum class State { Queued, Decoding, Finished };
    struct Request {
        Result result;
        State state = State::Queued;
    };
    using Requests = std::list<Request>;

    Requests::iterator find(Kind kind, const std::string& path);
    Requests::iterator firstQueued();
    void workerLoop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;      // a request is queued, or the decoder goes
    std::condition_variable m_finished;  // the worker has finished one
    Requests m_requests;                 // in the order asked; a list keeps the worker's in place
    bool m_quit = false;
    bool m_onlyWhileWaited = false;
    bool m_waited = false;  // takeFinished is waiting for the worker
    std::thread m_worker;
};

}  // namespace ze
