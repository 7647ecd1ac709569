// The JNI half of the host bridge inside a real Java VM: the VM loads the game's library as the
// app does (its load hook installs the JNI host), the game calls the Java bridge's static
// methods, and Java threads call its natives while this thread runs the game's frames.
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Host/HostBridge.h"
#include "Host/HostCallsOut.h"
#include "Host/JniHostCalls.h"
#include "engine/base/Clock.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"

namespace {

// One VM per process (the JNI allows no second), made on first use by the test's thread.
JNIEnv* javaEnv()
{
    // The static local runs the lambda once and keeps its result, even a null one, so a failed
    // start is not tried again and each test stops at its first assertion. A JNIEnv belongs to one
    // thread: this pointer must not be handed to another.
    static JNIEnv* env = [] {
        std::string classPath = std::string("-Djava.class.path=") + ZESTREL_JAVA_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        // Makes the VM check the JNI calls for misuse, such as a call made while an exception is
        // pending. The cast is needed because optionString is a plain char pointer.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes the start fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        void* made = nullptr;
        if (JNI_CreateJavaVM(&vm, &made, &args) != JNI_OK)
            return static_cast<JNIEnv*>(nullptr);
        return static_cast<JNIEnv*>(made);
    }();
    return env;
}

// Looks the class up at each call instead of keeping it, since FindClass gives a local reference,
// which is not valid on other threads.
jclass probeClass(JNIEnv* env)
{
    return env->FindClass("com/zestrel/test/BridgeProbe");
}

void callProbe(JNIEnv* env, const char* name)
{
    jclass probe = probeClass(env);
    env->CallStaticVoidMethod(probe, env->GetStaticMethodID(probe, name, "()V"));
    // A Java exception stays pending after the call returns, and most JNI functions may not be
    // called until it is cleared. It is printed first, as clearing it loses the message.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "BridgeProbe." << name << " threw";
    }
}

std::string takeCalls(JNIEnv* env)
{
    jclass probe = probeClass(env);
    auto text = static_cast<jstring>(
        env->CallStaticObjectMethod(probe, env->GetStaticMethodID(probe, "takeCalls", "()Ljava/lang/String;")));
    // ExceptionClear does nothing when no exception is pending, so one branch serves both a throw
    // and a null result.
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        ADD_FAILURE() << "BridgeProbe.takeCalls failed";
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // The text is copied before the release, after which the VM's characters may no longer be
    // read.
    std::string calls = chars;
    env->ReleaseStringUTFChars(text, chars);
    return calls;
}

// The VM, the bridge, the session and the stores outlive a single test, so SetUp points them at a
// fresh folder and a fixed time, and TearDown takes them apart again.
class JvmBridgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_env = javaEnv();
        // A fatal failure here skips the test body, but TearDown still runs; that is why it checks
        // m_env before calling the probe.
        ASSERT_NE(m_env, nullptr) << "the Java VM did not start";
        jclass probe = probeClass(m_env);
        ASSERT_NE(probe, nullptr);
        jstring library = m_env->NewStringUTF(ZESTREL_JNI_LIBRARY);
        m_env->CallStaticVoidMethod(probe, m_env->GetStaticMethodID(probe, "install", "(Ljava/lang/String;)V"), library);
        ASSERT_FALSE(m_env->ExceptionCheck()) << "the game's library did not load";

        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // literal.
        char pattern[] = "/tmp/ze-jvm-XXXXXX";
        m_folder = mkdtemp(pattern);
        ze::FileUtils::getInstance()->setWritablePath(m_folder);
        ze::UserDefault::getInstance()->reload(m_folder);
        double start = 0;
        ASSERT_TRUE(ze::Clock::parseLocal("2026-03-04T05:06:07", start));
        // A fixed start time lets a test name the very date and hour it expects in the saved
        // profile.
        ze::Clock::setSource(std::make_unique<ze::ManualClock>(start));
        session().reset();
        PublicApi::GetInstance()->getUserData()->initData();
    }
    void TearDown() override
    {
        // Answers the probe sent without a ledger to take them must not reach the next test.
        if (m_env)
            callProbe(m_env, "joinPayments");
        // This must come after the join: a thread still running could push another answer once the
        // inbox had been emptied.
        HostBridge::instance().inbox().take();
        // The bridge may have been started on the director's scheduler, so it stops before the
        // director is destroyed.
        HostBridge::instance().stop();
        ze::Director::destroyInstance();
        ze::Clock::setSource(nullptr);
        if (m_env)
            callProbe(m_env, "uninstall");
        std::filesystem::remove_all(m_folder);
    }

    JNIEnv* m_env = nullptr;
    std::string m_folder;
};

TEST_F(JvmBridgeTest, CallsOutReachTheJavaHostWithTheirArgumentsAndAnswers)
{
    IsMusicOn();
    payGold(5);
    // The back key's entry point reaches Java under another name, as exitGame in the list below.
    onKeyDown();
    moreGame();
    showAdvertisement(1002);
    // The probe answers differently for 7 and 3, so a fixed default could not pass both checks.
    EXPECT_TRUE(neeedToHideGiftCloseButton(7));
    EXPECT_FALSE(neeedToHideGiftCloseButton(3));
    EXPECT_EQ(ComeGame(), 0);
    EXPECT_TRUE(channelIsEgame());
    // One string holds the names, the arguments and their order, so a call that is missing,
    // doubled or swapped fails here.
    EXPECT_EQ(takeCalls(m_env),
              "IsMusicOn\npayGold 5\nexitGame\nmoreGame\nshowAdvertisement 1002\n"
              "neeedToHideGiftCloseButton 7\nneeedToHideGiftCloseButton 3\nComeGame\nchannelIsEgame");
}

TEST_F(JvmBridgeTest, MissingOrThrowingHostMethodsLeaveTheDefaults)
{
    JavaVM* vm = nullptr;
    ASSERT_EQ(m_env->GetJavaVM(&vm), JNI_OK);
    for (const char* name : {"com/zestrel/test/EmptyHost", "com/zestrel/test/ThrowingHost"}) {
        SCOPED_TRACE(name);
        jclass hostClass = m_env->FindClass(name);
        ASSERT_NE(hostClass, nullptr);
        // Built by hand around the test's own class, so the host that the library installed takes
        // no part and the probe's list stays empty.
        JniHostCalls host(vm, hostClass);
        host.isMusicOn();
        host.payGold(5);
        host.exitGame();
        host.moreGame();
        host.showAdvertisement(1001);
        EXPECT_EQ(host.neeedToHideGiftCloseButton(7), HostCalls::kHideGiftCloseDefault);
        EXPECT_EQ(host.comeGame(), HostCalls::kComeGameDefault);
        EXPECT_EQ(host.channelIsEgame(), HostCalls::kChannelIsEgameDefault);
        // An exception left pending would spoil the next JNI call on this thread, in the following
        // round.
        EXPECT_FALSE(m_env->ExceptionCheck());
    }
    EXPECT_EQ(takeCalls(m_env), "");
}

TEST_F(JvmBridgeTest, NativesFromJavaThreadsWhileTheGameRunsFrames)
{
    ze::Director* director = ze::Director::getInstance();
    HostBridge& bridge = HostBridge::instance();
    // The bridge gets the director's scheduler, so its work depends on the frames run by the loop
    // below.
    bridge.start(*PublicApi::GetInstance()->getUserData(), *ze::UserDefault::getInstance(), m_folder,
                 director->getScheduler());
    // The probe answers each payment from a thread of its own.
    Product pack{ProductKind::Mall, 5, 0, 1000, {}};
    Product bag{ProductKind::GiftBag, 3, 1, 1500, {5, 5}};
    ASSERT_NE(bridge.ledger()->request(PayMall, 5, pack), 0);
    ASSERT_NE(bridge.ledger()->request(PayGift, 2, bag), 0);
    callProbe(m_env, "startCallsIn");

    // Without the limit, a lost endGame call would hang the test; with it, the assertion after the
    // loop fails.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!director->isEnded() && std::chrono::steady_clock::now() < deadline) {
        director->mainLoop(1.0f / 60);
        // Leaves the Java threads time to call in between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The threads are joined before the first assertion that can leave the test, so none is still
    // calling in while values are read.
    callProbe(m_env, "joinCallsIn");
    ASSERT_TRUE(director->isEnded()) << "endGame did not end the main loop";

    EXPECT_EQ(takeCalls(m_env), "payGold 5\npayGold 2");
    EXPECT_TRUE(bridge.ledger()->pending().empty());
    HostValues& host = session().host;
    // The two answers come from separate threads in no fixed order, and the result is written to
    // every channel, so each may hold either feed id.
    for (int channel = 0; channel < kPayChannels; ++channel)
        EXPECT_TRUE(host.payResult[channel] == 5 || host.payResult[channel] == 2) << host.payResult[channel];
    EXPECT_FALSE(host.backKeyBySelf);
    EXPECT_EQ(host.buyButtonStyle, 1);
    EXPECT_FALSE(host.lotteryOffered);
    EXPECT_FALSE(host.giftCloseShown);
    // The second rate table had a null array and the second price table was short: both ignored.
    EXPECT_EQ(host.ratesOn, 1);
    // The expected values follow from the code: for 3 they are rates 3, 23 and 43 and price 10. A
    // table stored under the wrong code or partly overwritten would show.
    for (int where = 0; where < HostValues::kWhereCodes; ++where) {
        EXPECT_EQ(host.giftRates[where][0], where);
        EXPECT_EQ(host.giftRates[where][1], 20 + where);
        EXPECT_EQ(host.giftRates[where][2], 40 + where);
        EXPECT_EQ(host.giftPrice[where], 3 * where + 1);
    }

    // What endGame saved is on disk: both payments once, and the date and time of the end.
    ze::UserDefault::getInstance()->reload(m_folder);
    AllUserData saved;
    saved.loadData();
    // 1000 from the mall pack and 1500 from the bag; a payment credited twice would exceed 2500.
    EXPECT_EQ(saved.getGoldCount(), 2500);
    EXPECT_EQ(saved.allProps[0], 5);
    EXPECT_EQ(saved.allProps[1], 5);
    EXPECT_EQ(saved.getLastYear(), 2026);
    EXPECT_EQ(saved.getLastMonth(), 3);
    EXPECT_EQ(saved.getLastDay(), 4);
    EXPECT_EQ(saved.getLastHou(), 5);
}

}  // namespace
