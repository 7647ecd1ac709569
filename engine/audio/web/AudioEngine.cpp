/*
 * Splits playback between C++ methods, which resolve names, clamp values and hand out ids, and a
 * JavaScript object, Module.zestrelAudio, which holds the context, the decoded buffers and the
 * plays. The first preload or play goes through ready(), which creates that object; the methods
 * that otherwise reach JavaScript check opened() first, so the functions below can count on a
 * context. A play is a record whose state is 1 for playing, 2 for paused and 0 for ended. za.start
 * gives it audio nodes once it has both state 1 and a buffer, whichever comes last.
 */
#include "engine/audio/AudioEngine.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundFileLookup.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/files/FileUtils.h"

// The browser's side: Web Audio on one AudioContext. Sounds are the files of the page's file
// system, decoded by the browser (OGG, MP3, WAV); a decoded effect is kept by path. Browsers
// start audio only after a gesture: the context is made at once and resumed on the page's first
// touch, click or key. Effects asked for before that are not heard (their plays end at once), and
// the music asked for waits and starts with the first touch.
// clang-format off
EM_JS(void, zaInit, (), {
    if (Module.zestrelAudio) return;
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    var za = Module.zestrelAudio = {
        ctx: AudioContextType ? new AudioContextType() : null, buffers: {}, failed: {}, plays: {},
        music: null, musicVolume: 1, effectsVolume: 1
    };
    if (!za.ctx) { out("AudioEngine: this browser has no Web Audio; sound is off"); return; }
    za.running = function() { return za.ctx.state === "running"; };
    za.decode = function(path, then) {
        // An entry in buffers is absent, an array of callbacks while the browser decodes, or the
        // finished AudioBuffer. With a finished one the callback runs before decode returns.
        if (za.buffers[path] instanceof AudioBuffer) { then(za.buffers[path]); return true; }
        if (za.failed[path]) return false;
        var waiting = za.buffers[path];
        // A second request during a decode joins the list, so a path is not decoded twice at once.
        if (waiting) { waiting.push(then); return true; }
        var bytes;
        // An unreadable file is not marked as failed, so the next request tries to read it again.
        try { bytes = FS.readFile(path); } catch (e) { return false; }
        za.buffers[path] = [then];
        // decodeAudioData detaches the ArrayBuffer it is given, and bytes may be a view into a
        // larger one, so it gets a copy of exactly the file's range.
        za.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength), function(buffer) {
            var callbacks = za.buffers[path];
            za.buffers[path] = buffer;
            // An unload during the decode deletes the entry, and then there is no list to call.
            if (Array.isArray(callbacks)) callbacks.forEach(function(callback) { callback(buffer); });
        }, function() {
            delete za.buffers[path];
            // Remembered so that later requests return false at once; unloading the path clears
            // the mark and allows another try.
            za.failed[path] = true;
            out('AudioEngine: cannot decode sound file "' + path + '" (the browser cannot decode it)');
        });
        return true;
    };
    // A play: its source and gain nodes while it sounds, where it stands when paused.
    za.start = function(play) {
        // Callers need not check whether the buffer has arrived: a play resumed before its decode
        // ends is ignored here and started by the decode's callback.
        if (play.state !== 1 || !play.buffer) return;
        // A buffer source can be started only once, so every start, a resume included, builds new
        // nodes.
        var source = za.ctx.createBufferSource();
        source.buffer = play.buffer;
        source.loop = play.loop;
        var gain = za.ctx.createGain();
        gain.gain.value = play.gain * (play.music ? za.musicVolume : za.effectsVolume);
        var last = gain;
        // A centred play, or a browser without stereo panners, connects its gain straight to the
        // output.
        if (play.pan !== 0 && za.ctx.createStereoPanner) {
            var panner = za.ctx.createStereoPanner();
            panner.pan.value = play.pan;
            gain.connect(panner);
            last = panner;
        }
        source.connect(gain);
        last.connect(za.ctx.destination);
        source.onended = function() {
            // The comparison ignores the end of a source that za.halt has already detached;
            // without it, pausing would mark the play as ended.
            if (play.source === source) { play.source = null; play.state = 0; }
        };
        // Set back by the offset, so that currentTime - startedAt is the time played without the
        // pauses. Started at 10 and paused at 13, offset is 3; resumed at 20, startedAt is 17, and
        // a pause at 22 gives 5.
        play.startedAt = za.ctx.currentTime - play.offset;
        play.source = source;
        play.gainNode = gain;
        // A looping play's offset can exceed the buffer's length: 5 seconds into a 2 second loop
        // starts at 1.
        source.start(0, play.offset % play.buffer.duration);
    };
    za.halt = function(play) {
        if (!play.source) return;
        var source = play.source;
        // Cleared before stop(), so that onended no longer matches this play. The caller sets the
        // state, as a halt serves both pause and stop.
        play.source = null;
        try { source.stop(); } catch (e) {}
        source.disconnect();
    };
    za.begin = function(play, path) {
        if (!za.decode(path, function(buffer) { play.buffer = buffer; if (za.running() || play.music) za.start(play); }))
            play.state = 0;
    };
    za.resumeContext = function() {
        if (za.ctx.state === "running") return;
        za.ctx.resume().then(function() {
            // Starts music that was asked for before the gesture. If it is still decoding,
            // za.start does nothing and the decode's callback starts it, since the context now
            // runs.
            if (za.music && za.music.state === 1 && !za.music.source) za.start(za.music);
        });
    };
    ["pointerdown", "touchend", "keydown"].forEach(function(type) {
        // Listening in the capture phase sees the gesture before handlers on the page's elements
        // can stop it. The listeners stay, so a context suspended later resumes on the next
        // gesture.
        window.addEventListener(type, za.resumeContext, true);
    });
});
EM_JS(int, zaReady, (), { return Module.zestrelAudio && Module.zestrelAudio.ctx ? 1 : 0; });
EM_JS(int, zaPreload, (const char* path), {
    return Module.zestrelAudio.decode(UTF8ToString(path), function() {}) ? 1 : 0;
});
// A file still being decoded holds an array here and does not count as cached.
EM_JS(int, zaIsCached, (const char* path), {
    return Module.zestrelAudio.buffers[UTF8ToString(path)] instanceof AudioBuffer ? 1 : 0;
});
EM_JS(int, zaDecoding, (), {
    var buffers = Module.zestrelAudio.buffers, count = 0;
    for (var path in buffers) if (Array.isArray(buffers[path])) ++count;
    return count;
});
// Stops and forgets the effects that play this path before dropping its buffer. The music is not
// touched, so stopBackgroundMusic stops it first.
EM_JS(void, zaUnload, (const char* path), {
    var za = Module.zestrelAudio, name = UTF8ToString(path);
    for (var id in za.plays) {
        var play = za.plays[id];
        if (play.path === name) { za.halt(play); play.state = 0; delete za.plays[id]; }
    }
    delete za.buffers[name];
    delete za.failed[name];
});
EM_JS(void, zaUnloadAll, (), {
    var za = Module.zestrelAudio;
    for (var id in za.plays) { za.halt(za.plays[id]); }
    if (za.music) za.halt(za.music);
    za.plays = {}; za.music = null; za.buffers = {}; za.failed = {};
});
// The record is stored only when the context runs; otherwise the id stays unknown and zaState
// reports it as ended.
EM_JS(void, zaPlay, (int id, const char* path, int loop, float pan, float gain), {
    var za = Module.zestrelAudio, name = UTF8ToString(path);
    var play = { path: name, state: 1, loop: !!loop, pan: pan, gain: gain, offset: 0, music: false };
    if (!za.running()) return;
    za.plays[id] = play;
    za.begin(play, name);
});
// An ended play is deleted once its state has been read. Ids are not reused, so later queries find
// nothing and return 0 as well.
EM_JS(int, zaState, (int id), {
    var play = Module.zestrelAudio.plays[id];
    if (!play) return 0;
    if (play.state === 0) delete Module.zestrelAudio.plays[id];
    return play.state;
});
// action 0 stop, 1 pause, 2 resume
EM_JS(void, zaControl, (int id, int action), {
    var za = Module.zestrelAudio;
    var apply = function(play) {
        if (action === 0) { za.halt(play); play.state = 0; }
        else if (action === 1 && play.state === 1) {
            // Must come before the halt, which clears source. A play paused before its buffer
            // arrived has no startedAt yet and keeps its offset.
            if (play.source) play.offset = za.ctx.currentTime - play.startedAt;
            za.halt(play); play.state = 2;
        } else if (action === 2 && play.state === 2) { play.state = 1; za.start(play); }
    };
    if (id > 0) { if (za.plays[id]) apply(za.plays[id]); return; }
    for (var key in za.plays) apply(za.plays[key]);
});
EM_JS(void, zaEffectsVolume, (float volume), {
    var za = Module.zestrelAudio;
    za.effectsVolume = volume;
    for (var id in za.plays) {
        var play = za.plays[id];
        // The play's own gain is kept apart from the shared volume, so a change scales it afresh:
        // gain 0.5 at volume 0.8 sounds at 0.4.
        if (play.gainNode) play.gainNode.gain.value = play.gain * volume;
    }
});
EM_JS(void, zaMusicPlay, (const char* path, int loop), {
    var za = Module.zestrelAudio, name = UTF8ToString(path);
    if (za.music) za.halt(za.music);
    za.music = { path: name, state: 1, loop: !!loop, pan: 0, gain: 1, offset: 0, music: true };
    var play = za.music;
    if (!za.decode(name, function(buffer) { play.buffer = buffer; if (za.running() && za.music === play) za.start(play); }))
        play.state = 0;
});
EM_JS(void, zaMusicControl, (int action), {
    var za = Module.zestrelAudio, play = za.music;
    if (!play) return;
    if (action === 0) { za.halt(play); za.music = null; }
    else if (action === 1 && play.state === 1) {
        if (play.source) play.offset = za.ctx.currentTime - play.startedAt;
        za.halt(play); play.state = 2;
    } else if (action === 2 && play.state === 2) { play.state = 1; if (za.running()) za.start(play); }
});
EM_JS(int, zaMusicPlaying, (), {
    var play = Module.zestrelAudio.music;
    return play && play.state === 1 ? 1 : 0;
});
// Music has a gain of 1, so the volume is the node's whole gain. It is stored too, for tracks
// started later.
EM_JS(void, zaMusicVolume, (float volume), {
    var za = Module.zestrelAudio;
    za.musicVolume = volume;
    if (za.music && za.music.gainNode) za.music.gainNode.gain.value = volume;
});
// clang-format on

namespace ze {

namespace {

// NaN needs its own case, as std::clamp would pass it through; 1.7 becomes 1 and -0.2 becomes 0.
float clampUnit(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// The values are the action numbers that zaControl and zaMusicControl compare against.
enum Control { Stop = 0, Pause = 1, Resume = 2 };

}  // namespace

// Exists only once Web Audio has opened, so a null m_impl means there is no sound. Its destructor
// halts every play and empties the JavaScript tables.
struct AudioEngine::Impl {
    ~Impl() { zaUnloadAll(); }

    SoundFileLookup names;
    std::string musicPath;  // the track last started, by full path
    int nextId = 1;
};

AudioEngine::AudioEngine() = default;
// Defined here, where Impl is complete, because deleting it needs the full type.
AudioEngine::~AudioEngine() = default;

// Opens the audio on the first call only; if that failed, later calls return null without trying
// again.
AudioEngine::Impl* AudioEngine::ready()
{
    if (m_initTried)
        return opened();
    m_initTried = true;
    zaInit();
    if (!zaReady())
        return nullptr;
    m_impl = std::make_unique<Impl>();
    // Volumes set before the audio opened were kept in the members alone, so they are passed on
    // now.
    zaMusicVolume(m_musicVolume);
    zaEffectsVolume(m_effectsVolume);
    return m_impl.get();
}

// Unlike ready(), creates nothing, so a stop, a volume change or a query does not open the audio.
AudioEngine::Impl* AudioEngine::opened() const
{
    return m_impl.get();
}

std::string AudioEngine::getDriverName() const
{
    return opened() ? "webaudio" : "";
}

bool AudioEngine::preloadBackgroundMusic(const std::string& path)
{
    // Music and effects share one table of decoded buffers, so the same preload serves both.
    return preloadEffect(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    Impl* impl = ready();
    if (!impl)
        return;
    std::string full = impl->names.resolve(path);
    if (full.empty()) {
        // A missing track still ends the one playing, so the old music does not carry on in its
        // place.
        zaMusicControl(Stop);
        return;
    }
    impl->musicPath = full;
    zaMusicPlay(full.c_str(), loop ? 1 : 0);
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    if (!opened())
        return;
    zaMusicControl(Stop);
    // The unload also ends effects playing the same file, as buffers are shared by path.
    if (releaseData && !m_impl->musicPath.empty())
        zaUnload(m_impl->musicPath.c_str());
}

void AudioEngine::pauseBackgroundMusic()
{
    if (opened())
        zaMusicControl(Pause);
}

void AudioEngine::resumeBackgroundMusic()
{
    if (opened())
        zaMusicControl(Resume);
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    return opened() && zaMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = clampUnit(volume);
    if (opened())
        zaMusicVolume(m_musicVolume);
}

// Returns an id as soon as the name resolves, even if the play is then not heard; getEffectState
// reports Stopped for such a play.
int AudioEngine::playEffect(const std::string& path, bool loop, float pan, float gain)
{
    Impl* impl = ready();
    if (!impl)
        return INVALID_ID;
    std::string full = impl->names.resolve(path);
    if (full.empty())
        return INVALID_ID;
    int id = impl->nextId++;
    pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    zaPlay(id, full.c_str(), loop ? 1 : 0, pan, clampUnit(gain));
    return id;
}

void AudioEngine::stopEffect(int id)
{
    // The check matters because zaControl takes an id of 0 or less to mean all effects.
    if (opened() && id > 0)
        zaControl(id, Stop);
}

void AudioEngine::pauseEffect(int id)
{
    if (opened() && id > 0)
        zaControl(id, Pause);
}

void AudioEngine::resumeEffect(int id)
{
    if (opened() && id > 0)
        zaControl(id, Resume);
}

EffectState AudioEngine::getEffectState(int id) const
{
    if (!opened() || id <= 0)
        return EffectState::Stopped;
    switch (zaState(id)) {
    case 1: return EffectState::Playing;
    case 2: return EffectState::Paused;
    default: return EffectState::Stopped;
    }
}

void AudioEngine::stopAllEffects()
{
    if (opened())
        zaControl(0, Stop);
}

void AudioEngine::pauseAllEffects()
{
    if (opened())
        zaControl(0, Pause);
}

void AudioEngine::resumeAllEffects()
{
    if (opened())
        zaControl(0, Resume);
}

void AudioEngine::setEffectsVolume(float volume)
{
    m_effectsVolume = clampUnit(volume);
    if (opened())
        zaEffectsVolume(m_effectsVolume);
}

// True means that the file is decoded or being decoded; a decode that fails later is only logged.
bool AudioEngine::preloadEffect(const std::string& path)
{
    Impl* impl = ready();
    if (!impl)
        return false;
    std::string full = impl->names.resolve(path);
    return !full.empty() && zaPreload(full.c_str());
}

// The browser's decodeAudioData already returns at once: every preload here is ahead of time.
bool AudioEngine::preloadEffectAsync(const std::string& path)
{
    return preloadEffect(path);
}

bool AudioEngine::preloadBackgroundMusicAsync(const std::string& path)
{
    return preloadEffect(path);
}

// Each decoded buffer reaches its plays in the browser's own callback.
void AudioEngine::processDecodes() {}

size_t AudioEngine::getPendingDecodeCount() const
{
    return opened() ? static_cast<size_t>(zaDecoding()) : 0;
}

void AudioEngine::unloadEffect(const std::string& path)
{
    if (!opened())
        return;
    // Asks FileUtils directly, since names.resolve would log a missing file, and unloading one is
    // no error.
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (!full.empty())
        zaUnload(full.c_str());
}

bool AudioEngine::isEffectCached(const std::string& path) const
{
    if (!opened())
        return false;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return !full.empty() && zaIsCached(full.c_str());
}

// Also stops the music and all effects, whose buffers are dropped, and lets missing names be
// logged again.
void AudioEngine::uncacheAll()
{
    if (!opened())
        return;
    zaUnloadAll();
    m_impl->names.forget();
}

}  // namespace ze
