#include "engine/audio/SoundDecoder.h"

#include <SDL.h>

#include <algorithm>

namespace ze {

namespace {

// SDL_mixer picks a decoder by the file's first bytes and loads a decoder library the first time
// a kind of file needs it, with no lock of its own: one decode at a time, the worker's or the
// main thread's.
std::mutex s_decoding;

}  // namespace

void SoundDecoder::Result::freeSound()
{
    if (chunk)
        Mix_FreeChunk(chunk);
    if (music)
        Mix_FreeMusic(music);
    chunk = nullptr;
    music = nullptr;
}

Mix_Chunk* SoundDecoder::decodeEffect(const std::string& path)
{
    std::lock_guard lock(s_decoding);
    // Closed here: SDL_mixer leaks a stream it was told to close when the file is too short.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file)
        return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    return chunk;
}

Mix_Music* SoundDecoder::openMusic(const std::string& path)
{
    std::lock_guard lock(s_decoding);
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    // The decoder was picked by the extension; a mislabelled file is known by its content.
    return music ? music : Mix_LoadMUSType_RW(SDL_RWFromFile(path.c_str(), "rb"), MUS_NONE, SDL_TRUE);
}

SoundDecoder::~SoundDecoder()
{
    {
        std::unique_lock lock(m_mutex);
        m_quit = true;
        m_requests.remove_if([](const Request& request) { return request.state == State::Queued; });
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    for (Request& request : m_requests)
        request.result.freeSound();
}

SoundDecoder::Requests::iterator SoundDecoder::find(Kind kind, const std::string& path)
{
    return std::find_if(m_requests.begin(), m_requests.end(), [&](const Request& request) {
        return request.result.kind == kind && request.result.path == path;
    });
}

SoundDecoder::Requests::iterator SoundDecoder::firstQueued()
{
    return std::find_if(m_requests.begin(), m_requests.end(),
                        [](const Request& request) { return request.state == State::Queued; });
}

void SoundDecoder::queue(Kind kind, const std::string& name, const std::string& path)
{
    {
        std::lock_guard lock(m_mutex);
        if (find(kind, path) != m_requests.end())
            return;
        Request& request = m_requests.emplace_back();
        request.result.kind = kind;
        request.result.name = name;
        request.result.path = path;
    }
    if (!m_worker.joinable())
        m_worker = std::thread([this] {
            workerLoop();
            // SDL frees a thread's error text by itself only on the threads it made.
            SDL_TLSCleanup();
        });
    m_wake.notify_one();
}

std::optional<SoundDecoder::Result> SoundDecoder::take(Kind kind, const std::string& path)
{
    std::unique_lock lock(m_mutex);
    auto request = find(kind, path);
    if (request == m_requests.end())
        return std::nullopt;
    if (request->state == State::Queued) {
        m_requests.erase(request);
        return std::nullopt;
    }
    m_finished.wait(lock, [&] { return request->state == State::Finished; });
    Result result = std::move(request->result);
    m_requests.erase(request);
    return result;
}

std::vector<SoundDecoder::Result> SoundDecoder::takeFinished(bool wait)
{
    std::vector<Result> results;
    std::unique_lock lock(m_mutex);
    m_waited = wait;
    if (wait)
        m_wake.notify_one();
    while (!m_requests.empty()) {
        Request& front = m_requests.front();
        if (wait)
            m_finished.wait(lock, [&] { return front.state == State::Finished; });
        else if (front.state != State::Finished)
            break;
        results.push_back(std::move(front.result));
        m_requests.pop_front();
    }
    m_waited = false;
    return results;
}

void SoundDecoder::drop(Kind kind)
{
    std::vector<Result> made;
    {
        std::unique_lock lock(m_mutex);
        for (auto request = m_requests.begin(); request != m_requests.end();) {
            if (request->result.kind != kind) {
                ++request;
                continue;
            }
            m_finished.wait(lock, [&] { return request->state != State::Decoding; });
            made.push_back(std::move(request->result));
            request = m_requests.erase(request);
        }
    }
    for (Result& result : made)
        result.freeSound();
}

void SoundDecoder::decodeOnlyWhileWaited(bool on)
{
    std::lock_guard lock(m_mutex);
    m_onlyWhileWaited = on;
}

size_t SoundDecoder::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

void SoundDecoder::workerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] {
            return m_quit || ((m_waited || !m_onlyWhileWaited) && firstQueued() != m_requests.end());
        });
        if (m_quit)
            return;
        Request& request = *firstQueued();
        request.state = State::Decoding;
        const Kind kind = request.result.kind;
        const std::string path = request.result.path;
        lock.unlock();
        Mix_Chunk* chunk = kind == Kind::Effect ? decodeEffect(path) : nullptr;
        Mix_Music* music = kind == Kind::Music ? openMusic(path) : nullptr;
        // SDL keeps its error per thread: it is read here, on the thread that decoded.
        std::string error = chunk || music ? std::string() : Mix_GetError();
        lock.lock();
        request.result.chunk = chunk;
        request.result.music = music;
        request.result.error = std::move(error);
        request.state = State::Finished;
        m_finished.notify_all();
    }
}

}  // namespace ze
