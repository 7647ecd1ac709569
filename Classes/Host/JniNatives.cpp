// The native methods of com.zestrel.game.ZestrelBridge (the calls in), exported under their
// JNI names, and the library's load hook, which makes the bridge class the host of the calls out.
#include <jni.h>

#include "Host/HostBridge.h"
#include "Host/HostCallsIn.h"
#include "Host/HostValues.h"
#include "Host/JniHostCalls.h"
#include "engine/base/Log.h"

namespace {

// The first 15 elements of a Java int array into out; false (logged) for a null or short array.
bool readTable(JNIEnv* env, jintArray array, jint (&out)[HostValues::kWhereCodes], const char* what)
{
    if (!array || env->GetArrayLength(array) < HostValues::kWhereCodes) {
        ze::log("%s: a missing table, or one of fewer than %d entries, is ignored", what, HostValues::kWhereCodes);
        return false;
    }
    env->GetIntArrayRegion(array, 0, HostValues::kWhereCodes, out);
    return true;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    JNIEnv* jni = static_cast<JNIEnv*>(env);
    jclass bridge = jni->FindClass(JniHostCalls::kBridgeClass);
    if (!bridge) {
        jni->ExceptionClear();
        ze::log("JNI_OnLoad: no class %s; the calls out keep their defaults", JniHostCalls::kBridgeClass);
        return JNI_VERSION_1_6;
    }
    // Lives as long as the process: the VM never unloads this library.
    static JniHostCalls* host = new JniHostCalls(vm, bridge);
    jni->DeleteLocalRef(bridge);
    HostBridge::instance().setCalls(host);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_zestrel_game_ZestrelBridge_endGame(JNIEnv*, jclass)
{
    gameEnd();
}

JNIEXPORT void JNICALL Java_com_zestrel_game_ZestrelBridge_payOK(JNIEnv*, jclass, jint feedId)
{
    payOK(feedId);
}

JNIEXPORT void JNICALL Java_com_zestrel_game_ZestrelBridge_initData(JNIEnv*, jclass, jint a, jint b, jint c, jint d)
{
    initData(a, b, c, d);
}

JNIEXPORT void JNICALL Java_com_zestrel_game_ZestrelBridge_initGiftBagRate(JNIEnv* env, jclass, jintArray t0,
                                                                          jintArray t1, jintArray t2, jint flag)
{
    jint rates[HostValues::kBagTypes][HostValues::kWhereCodes];
    if (readTable(env, t0, rates[0], "initGiftBagRate") && readTable(env, t1, rates[1], "initGiftBagRate") &&
        readTable(env, t2, rates[2], "initGiftBagRate"))
        initGiftBagRate(rates[0], rates[1], rates[2], flag);
}

JNIEXPORT void JNICALL Java_com_zestrel_game_ZestrelBridge_initPriceBGold(JNIEnv* env, jclass, jintArray prices)
{
    jint table[HostValues::kWhereCodes];
    if (readTable(env, prices, table, "initPriceBGold"))
        initPrice_B_Gold(table);
}

JNIEXPORT void JNICALL Java_com_zestrel_game_ZestrelBridge_pauseMusic(JNIEnv*, jclass)
{
    pauseMusic();
}

}  // extern "C"
