#pragma once

#include <jni.h>

#include "Host/HostCalls.h"

// The host activity through the Java Native Interface: each call looks up the static method of
// the bridge class by name and signature and calls it; a method that is missing, or that throws,
// leaves the call at its default. Calls come on the engine's thread, attached to the VM if it
// is not yet.
class JniHostCalls : public HostCalls {
public:
    // The Java class holding the calls out and declaring the natives of the calls in.
    static constexpr const char* kBridgeClass = "com/zestrel/game/ZestrelBridge";

    // Keeps a global reference to hostClass (looked up on a thread that can see the app's
    // classes: an attached native thread only sees the system's).
    JniHostCalls(JavaVM* vm, jclass hostClass);
    ~JniHostCalls() override;
    JniHostCalls(const JniHostCalls&) = delete;
    JniHostCalls& operator=(const JniHostCalls&) = delete;

    void isMusicOn() override;
    void payGold(int feedId) override;
    void exitGame() override;
    void moreGame() override;
    void showAdvertisement(int place) override;
    bool neeedToHideGiftCloseButton(int point) override;
    int comeGame() override;
    bool channelIsEgame() override;

private:
    // The environment of this thread and the method, or null (exception cleared) when either is
    // not there.
    jmethodID lookUp(JNIEnv*& env, const char* name, const char* signature) const;
    // Clears and logs an exception the call threw; true when there was one.
    static bool failed(JNIEnv* env, const char* name);
    void callVoid(const char* name, const char* signature, const jvalue* args) const;
    // A call with an answer: fallback when the method is missing or throws.
    template <typename Answer, typename JavaAnswer>
    Answer query(const char* name, const char* signature, const jvalue* args, Answer fallback,
                 JavaAnswer (JNIEnv::*call)(jclass, jmethodID, const jvalue*)) const;

    JavaVM* m_vm;
    jclass m_class;
};
