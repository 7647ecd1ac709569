/*
 * Calls static methods of a Java class by name and signature. Each call goes through lookUp, which
 * gets the thread's environment from threadEnv and resolves the method anew; callVoid or query
 * then makes the call, and failed clears whatever it threw. No exception may stay pending, because
 * JNI permits hardly any further calls until it is cleared.
 */
#include "Host/JniHostCalls.h"

#include "engine/base/Log.h"

namespace {

// Detaches a thread that this code attached, when the thread ends.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment()
    {
        if (vm)
            vm->DetachCurrentThread();
    }
};
// One per thread, so its destructor runs on the very thread that has to detach; vm stays null on
// threads attached elsewhere, which are not ours to detach.
thread_local ThreadAttachment t_attachment;

JNIEnv* threadEnv(JavaVM* vm)
{
    if (!vm)
        return nullptr;
    void* env = nullptr;
    jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    // Only a detached thread is attached here. Any other failure, such as an unsupported JNI
    // version, ends in null below.
    if (state == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
            return nullptr;
        t_attachment.vm = vm;
        return static_cast<JNIEnv*>(env);
    }
    return state == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

jvalue intArg(int value)
{
    jvalue arg;
    arg.i = value;
    return arg;
}

}  // namespace

JniHostCalls::JniHostCalls(JavaVM* vm, jclass hostClass) : m_vm(vm), m_class(nullptr)
{
    JNIEnv* env = threadEnv(vm);
    // A local reference dies when the native call that received it returns, and is valid on one
    // thread only; the global one keeps the class usable until the destructor deletes it.
    if (env && hostClass)
        m_class = static_cast<jclass>(env->NewGlobalRef(hostClass));
}

JniHostCalls::~JniHostCalls()
{
    if (JNIEnv* env = threadEnv(m_vm); env && m_class)
        env->DeleteGlobalRef(m_class);
}

jmethodID JniHostCalls::lookUp(JNIEnv*& env, const char* name, const char* signature) const
{
    env = threadEnv(m_vm);
    if (!env || !m_class)
        return nullptr;
    jmethodID method = env->GetStaticMethodID(m_class, name, signature);
    // A failed lookup leaves NoSuchMethodError pending, which would upset the next JNI call on
    // this thread.
    if (!method)
        env->ExceptionClear();
    return method;
}

bool JniHostCalls::failed(JNIEnv* env, const char* name)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    ze::log("JniHostCalls: the host's %s threw; its answer is the default", name);
    return true;
}

void JniHostCalls::callVoid(const char* name, const char* signature, const jvalue* args) const
{
    JNIEnv* env = nullptr;
    if (jmethodID method = lookUp(env, name, signature)) {
        env->CallStaticVoidMethodA(m_class, method, args);
        failed(env, name);
    }
}

void JniHostCalls::isMusicOn()
{
    callVoid("IsMusicOn", "()V", nullptr);
}

void JniHostCalls::payGold(int feedId)
{
    jvalue arg = intArg(feedId);
    callVoid("payGold", "(I)V", &arg);
}

void JniHostCalls::exitGame()
{
    callVoid("exitGame", "()V", nullptr);
}

void JniHostCalls::moreGame()
{
    callVoid("moreGame", "()V", nullptr);
}

void JniHostCalls::showAdvertisement(int place)
{
    jvalue arg = intArg(place);
    callVoid("showAdvertisement", "(I)V", &arg);
}

// The member pointer selects the JNIEnv call and must agree with the return type in the signature:
// "(I)Z" goes with CallStaticBooleanMethodA. Answer is deduced from the fallback, so a jboolean
// comes back as bool.
template <typename Answer, typename JavaAnswer>
Answer JniHostCalls::query(const char* name, const char* signature, const jvalue* args, Answer fallback,
                           JavaAnswer (JNIEnv::*call)(jclass, jmethodID, const jvalue*)) const
{
    JNIEnv* env = nullptr;
    jmethodID method = lookUp(env, name, signature);
    if (!method)
        return fallback;
    JavaAnswer answer = (env->*call)(m_class, method, args);
    // After a throw the returned value means nothing, so the exception check comes first; comeGame
    // then answers 1.
    return failed(env, name) ? fallback : static_cast<Answer>(answer);
}

bool JniHostCalls::neeedToHideGiftCloseButton(int point)
{
    jvalue arg = intArg(point);
    return query("neeedToHideGiftCloseButton", "(I)Z", &arg, kHideGiftCloseDefault, &JNIEnv::CallStaticBooleanMethodA);
}

int JniHostCalls::comeGame()
{
    return query("ComeGame", "()I", nullptr, kComeGameDefault, &JNIEnv::CallStaticIntMethodA);
}

bool JniHostCalls::channelIsEgame()
{
    return query("channelIsEgame", "()Z", nullptr, kChannelIsEgameDefault, &JNIEnv::CallStaticBooleanMethodA);
}
