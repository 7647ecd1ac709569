/*
 * Maps keys to textures and fills the map either at once, through addImage, or through requests
 * whose pictures worker threads decode. A request goes from queueDecode to a worker in workerLoop,
 * which stores the picture in it, and then to processAsyncResults, which makes the texture and
 * runs the callbacks. The texture map, m_requests and m_decodedAhead are used without a lock and
 * so belong to one thread. m_mutex guards what the workers share: m_toDecode, m_quit and the
 * decode results in each request.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"

namespace ze {

// One decode and everybody waiting for it. It is held by shared_ptr because a worker may still be
// decoding after the request has been answered and dropped. The key is set before queueing and not
// changed afterwards, so a worker reads it without the lock.
struct TextureCache::AsyncLoad {
    std::string fileName;
    std::string key;  // empty when the file does not exist
    std::vector<std::function<void(Texture2D*)>> callbacks;
    bool queued = false;  // handed to the workers
    // Written by a worker under m_mutex.
    bool decoded = false;
    // This and image mean nothing until decoded is true.
    bool decodeFailed = false;
    Image image;
};

namespace {
// pictureFile: where a deferred texture reads its pixels again; empty uploads them now.
Texture2D* makeTexture(const Image& image, const std::string& pictureFile = std::string())
{
    auto* texture = new Texture2D();
    const bool made = pictureFile.empty() ? texture->initWithImage(image)
                                          : texture->initDeferred(image.getWidth(), image.getHeight(), pictureFile);
    if (!made) {
        texture->release();
        return nullptr;
    }
    return texture;
}
}  // namespace

TextureCache::TextureCache()
{
    // Decoding is the long part of a launch; a few threads share it without crowding the machine.
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
    // Half the cores, within 1 to 4: 1 core gives 0, raised to 1; 6 cores give 3; 16 give 8, cut
    // to 4.
    const unsigned workers = std::clamp(cores / 2, 1u, 4u);
    for (unsigned i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { workerLoop(); });
}

TextureCache::~TextureCache()
{
    {
        // Setting the flag under the lock keeps a worker from missing it between testing its wait
        // condition and going to sleep. Decodes still queued are abandoned, while one in progress
        // is finished before join returns.
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

std::string TextureCache::keyFor(const std::string& fileName) const
{
    return FileUtils::getInstance()->fullPathForFilename(fileName);
}

Texture2D* TextureCache::addImage(const std::string& fileName)
{
    std::string key = keyFor(fileName);
    if (key.empty()) {
        ze::log("TextureCache: cannot find picture \"%s\"", fileName.c_str());
        return nullptr;
    }
    if (auto it = m_textures.find(key); it != m_textures.end())
        return it->second.get();
    Image image;
    // Only None leads to a decode here. Failed returns null at once, so a picture that did not
    // decode is not tried a second time.
    const Ahead ahead = takeDecodedAhead(key, image);
    if (ahead == Ahead::Failed || (ahead == Ahead::None && !image.initWithImageFile(key)))
        return nullptr;
    // In place: the upload would otherwise premultiply a copy.
    image.premultiplyAlpha();
    Texture2D* texture = makeTexture(image, m_deferredUploads ? key : std::string());
    if (!texture)
        return nullptr;
    m_textures[key] = texture;
    texture->release();  // the cache holds the only reference
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key)
{
    Texture2D* texture = makeTexture(image);
    if (!texture) {
        ze::log("TextureCache: cannot make a texture for \"%s\"", key.c_str());
        return nullptr;
    }
    // Replacing an entry gives up only the cache's reference, so an older texture under this key
    // lives on while others hold it.
    m_textures[key] = texture;
    texture->release();
    return texture;
}

void TextureCache::addImageAsync(const std::string& fileName, std::function<void(Texture2D*)> callback)
{
    std::string key = keyFor(fileName);
    if (!key.empty()) {
        // A file already in flight gets one more callback on its existing request, so it is
        // decoded once and answered at the earlier request's place in the order.
        for (auto& request : m_requests) {
            if (request->key == key) {
                request->callbacks.push_back(std::move(callback));
                return;
            }
        }
    }
    if (auto ahead = m_decodedAhead.find(key); ahead != m_decodedAhead.end()) {
        ahead->second->callbacks.push_back(std::move(callback));
        // The request moves over with queued already set, so processAsyncResults does not queue it
        // again, whether or not its decode has finished.
        m_requests.push_back(std::move(ahead->second));
        m_decodedAhead.erase(ahead);
        return;
    }
    auto request = std::make_shared<AsyncLoad>();
    request->fileName = fileName;
    request->key = key;
    request->callbacks.push_back(std::move(callback));
    m_requests.push_back(request);
    if (key.empty() || m_textures.count(key))
        return;  // answered by processAsyncResults without decoding
    queueDecode(request);
}

void TextureCache::decodeAhead(const std::string& fileName)
{
    std::string key = keyFor(fileName);
    if (key.empty() || m_textures.count(key) || m_decodedAhead.count(key))
        return;
    for (const auto& request : m_requests)
        if (request->key == key)
            return;
    auto request = std::make_shared<AsyncLoad>();
    request->fileName = fileName;
    request->key = key;
    m_decodedAhead.emplace(key, request);
    queueDecode(request);
}

TextureCache::Ahead TextureCache::takeDecodedAhead(const std::string& key, Image& image)
{
    auto ahead = m_decodedAhead.find(key);
    if (ahead == m_decodedAhead.end())
        return Ahead::None;
    std::shared_ptr<AsyncLoad> request = std::move(ahead->second);
    m_decodedAhead.erase(ahead);
    std::unique_lock lock(m_mutex);
    // Still in the queue means no worker has it. Removing it lets the caller decode at once
    // instead of waiting behind other pictures, and keeps a worker from repeating the work. Once
    // it has left the queue, a worker is sure to set decoded, so the wait below ends.
    if (auto queued = std::find(m_toDecode.begin(), m_toDecode.end(), request); queued != m_toDecode.end()) {
        m_toDecode.erase(queued);
        return Ahead::None;
    }
    m_decodedOne.wait(lock, [&] { return request->decoded; });
    if (request->decodeFailed)
        return Ahead::Failed;
    image = std::move(request->image);
    return Ahead::Decoded;
}

void TextureCache::queueDecode(const std::shared_ptr<AsyncLoad>& request)
{
    request->queued = true;
    {
        std::lock_guard lock(m_mutex);
        m_toDecode.push_back(request);
    }
    m_wake.notify_one();
}

void TextureCache::workerLoop()
{
    for (;;) {
        std::shared_ptr<AsyncLoad> request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_toDecode.empty(); });
            if (m_quit)
                return;
            request = std::move(m_toDecode.front());
            m_toDecode.pop_front();
        }
        // Decoded into a local with the lock released, so that workers run in parallel and the
        // main thread can go on queueing. The lock is taken again only to hand over the result.
        Image image;
        bool ok = image.initWithImageFile(request->key);
        if (ok)
            image.premultiplyAlpha();
        {
            std::lock_guard lock(m_mutex);
            request->image = std::move(image);
            request->decodeFailed = !ok;
            request->decoded = true;
        }
        m_decodedOne.notify_all();
    }
}

void TextureCache::processAsyncResults()
{
    // Answers in the order asked; a request made by a callback waits for the next call.
    const auto start = std::chrono::steady_clock::now();
    // The budget is the queue length on entry: with 3 requests waiting, a fourth added by a
    // callback is left for the next call. The empty test covers callbacks that shorten the queue
    // themselves.
    for (size_t budget = m_requests.size(); budget > 0 && !m_requests.empty(); --budget) {
        // Tested between requests, so an upload that has begun is not cut short and the limit can
        // be overrun by one picture.
        if (!m_waitForDecodes &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kUploadBudgetSeconds)
            break;
        std::shared_ptr<AsyncLoad> request = m_requests.front();
        Texture2D* texture = nullptr;
        if (request->key.empty()) {
            ze::log("TextureCache: cannot find picture \"%s\"", request->fileName.c_str());
        } else if (auto it = m_textures.find(request->key); it != m_textures.end()) {
            texture = it->second.get();
        } else {
            // A texture that was cached when asked for and has been removed since is decoded
            // after all, so that the request is answered.
            if (!request->queued)
                queueDecode(request);
            std::unique_lock lock(m_mutex);
            if (m_waitForDecodes)
                m_decodedOne.wait(lock, [&] { return request->decoded; });
            // Stops at the first undecoded request even if later ones are ready, which keeps the
            // answers in order.
            if (!request->decoded)
                break;
            if (!request->decodeFailed && (texture = makeTexture(request->image, m_deferredUploads ? request->key : std::string()))) {
                m_textures[request->key] = texture;
                texture->release();
            }
            request->image = Image();
        }
        // Removed before the callbacks run: one that asks for the same file again then starts a
        // new request instead of growing the callback list being looped over.
        m_requests.pop_front();
        RefPtr<Texture2D> keep(texture);  // a callback may empty the cache
        for (auto& callback : request->callbacks)
            if (callback)
                callback(texture);
    }
}

size_t TextureCache::getPendingAsyncCount() const
{
    return m_requests.size();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    // The key as given comes first, which finds pictures stored from memory under a free name;
    // only then is it resolved as a file name.
    if (auto it = m_textures.find(key); it != m_textures.end())
        return it->second.get();
    std::string path = keyFor(key);
    if (auto it = m_textures.find(path); !path.empty() && it != m_textures.end())
        return it->second.get();
    return nullptr;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    std::erase_if(m_textures, [&](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    // The resolved path is tried only when nothing was stored under the key itself, so one call
    // removes at most one entry.
    if (m_textures.erase(key) == 0) {
        std::string path = keyFor(key);
        if (!path.empty())
            m_textures.erase(path);
    }
}

void TextureCache::removeUnusedTextures()
{
    // A count of 1 is the cache's own reference, as makeTexture's was released once the map held
    // the texture.
    std::erase_if(m_textures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures()
{
    m_textures.clear();
}

}  // namespace ze
