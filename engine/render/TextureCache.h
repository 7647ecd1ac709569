#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace ze {

class Image;

// Textures by key. A file name is resolved through FileUtils and keyed by its full path, so
// "a.png" and the same file reached by another search path share one texture.
// Asynchronous loads decode on a few worker threads; the upload and the callbacks happen on the
// main thread in processAsyncResults(), which the director calls once per frame, in the order
// the loads were asked for.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture file; null (with one log line naming the file) when it is
    // missing or cannot be decoded.
    Texture2D* addImage(const std::string& fileName);
    // A texture made from a picture in memory, kept under key (replacing an older one).
    Texture2D* addImage(const Image& image, const std::string& key);
    // Decodes on the worker thread; callback gets the texture (null when the load failed) from
    // processAsyncResults(). Asking again for a file in flight or already loaded gives the
    // same texture; every callback of every request fires, in the order asked.
    void addImageAsync(const std::string& fileName, std::function<void(Texture2D*)> callback);
    void processAsyncResults();
    // Starts decoding a picture on the workers without asking for its texture: a later
    // addImageAsync of it joins that decode, and addImage takes its result (or, when no worker
    // has started on it yet, decodes it itself). Nothing happens for a picture that is loaded,
    // asked for or missing (its load will say so). The decoded picture is kept until asked for.
    void decodeAhead(const std::string& fileName);
    // Requests not yet answered by processAsyncResults().
    size_t getPendingAsyncCount() const;
    // With wait on, processAsyncResults() waits for the decodes asked before it and answers
    // them all, so a load finishes on the same frame however fast the machine is (fixed-step
    // runs). Otherwise it answers what is decoded, uploading for a few milliseconds at most so
    // that a frame stays short, and leaves the rest to later frames.
    void setWaitForDecodes(bool wait) { m_waitForDecodes = wait; }
    // On: pictures loaded from files keep their pixels in the file until a frame draws them (a
    // headless run that draws few frames holds only what those show).
    void setDeferredUploads(bool deferred) { m_deferredUploads = deferred; }
    static constexpr double kUploadBudgetSeconds = 0.006;

    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }

private:
    struct AsyncLoad;
    std::string keyFor(const std::string& fileName) const;
    void workerLoop();

    std::map<std::string, RefPtr<Texture2D>> m_textures;

    // Main-thread queue of requests in arrival order; workers only fill in their images.
    std::deque<std::shared_ptr<AsyncLoad>> m_requests;
    // Decodes asked for by decodeAhead and not yet by a load, by key (main thread).
    std::map<std::string, std::shared_ptr<AsyncLoad>> m_decodedAhead;
    void queueDecode(const std::shared_ptr<AsyncLoad>& request);
    // The picture decoded ahead for key, moved into image once its worker is done; None when
    // there is none or no worker has started on it (the caller decodes it then), Failed when
    // it did not decode (the decoder has logged why).
    enum class Ahead { None, Decoded, Failed };
    Ahead takeDecodedAhead(const std::string& key, Image& image);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_decodedOne;
    std::deque<std::shared_ptr<AsyncLoad>> m_toDecode;
    bool m_quit = false;
    bool m_waitForDecodes = false;
    bool m_deferredUploads = false;
    std::vector<std::thread> m_workers;
};

}  // namespace ze
