package com.zestrel.test;

import com.zestrel.game.ZestrelBridge;
import java.util.ArrayList;
import java.util.List;

/**
 * The Java half of the JVM test: a host that records every call out and answers payments from a
 * thread of its own, as a billing callback would, and a thread that calls every native.
 */
public final class BridgeProbe implements ZestrelBridge.Host {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> payments = new ArrayList<>();
    private static Thread caller;

    private static synchronized void record(String call) {
        calls.add(call);
    }

    /** Loads the game's library from path (its load hook makes ZestrelBridge the host) and installs the probe. */
    public static void install(String path) {
        System.load(path);
        ZestrelBridge.setHost(new BridgeProbe());
    }

    public static void uninstall() {
        ZestrelBridge.setHost(null);
    }

    /** The calls recorded so far, one per line, and forgets them. */
    public static synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }

    /** Starts a thread that calls every native of the bridge, ending the game last. */
    public static void startCallsIn() {
        caller = new Thread(() -> {
            ZestrelBridge.initData(0, 1, 0, 0);
            int[][] rates = new int[3][15];
            for (int where = 0; where < 15; ++where) {
                rates[0][where] = where;
                rates[1][where] = 20 + where;
                rates[2][where] = 40 + where;
            }
            ZestrelBridge.initGiftBagRate(rates[0], rates[1], rates[2], 1);
            int[] prices = new int[16];
            for (int where = 0; where < prices.length; ++where) {
                prices[where] = 3 * where + 1;
            }
            ZestrelBridge.initPriceBGold(prices);
            ZestrelBridge.initPriceBGold(new int[3]);
            ZestrelBridge.initGiftBagRate(rates[0], null, rates[2], 0);
            ZestrelBridge.pauseMusic();
            joinPayments();
            ZestrelBridge.endGame();
        }, "host-calls-in");
        caller.start();
    }

    public static void joinCallsIn() throws InterruptedException {
        caller.join();
    }

    /** Waits for every payment answer started so far. */
    public static void joinPayments() {
        List<Thread> started;
        synchronized (BridgeProbe.class) {
            started = new ArrayList<>(payments);
        }
        for (Thread payment : started) {
            try {
                payment.join();
            } catch (InterruptedException interrupted) {
                Thread.currentThread().interrupt();
                return;
            }
        }
    }

    @Override
    public void musicSettingReady() {
        record("IsMusicOn");
    }

    @Override
    public void pay(int feedId) {
        record("payGold " + feedId);
        Thread payment = new Thread(() -> ZestrelBridge.payOK(feedId), "host-payment-" + feedId);
        synchronized (BridgeProbe.class) {
            payments.add(payment);
        }
        payment.start();
    }

    @Override
    public void exitRequested() {
        record("exitGame");
    }

    @Override
    public void showMoreGames() {
        record("moreGame");
    }

    @Override
    public void showAdvertisement(int place) {
        record("showAdvertisement " + place);
    }

    @Override
    public boolean hideGiftCloseButton(int whereCode) {
        record("neeedToHideGiftCloseButton " + whereCode);
        return whereCode == 7;
    }

    @Override
    public int mayEnterGame() {
        record("ComeGame");
        return 0;
    }

    @Override
    public boolean isEgameChannel() {
        record("channelIsEgame");
        return true;
    }
}
