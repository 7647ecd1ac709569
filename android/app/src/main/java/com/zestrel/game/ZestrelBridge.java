package com.zestrel.game;

/**
 * The meeting point of the game's native library and the app. The game calls the static
 * methods below by name and signature (the calls out) and implements the native methods (the
 * calls in). Plain Java, so that it compiles and runs on any JVM; the app gives it a {@link Host}.
 */
public final class ZestrelBridge {
    /** What the app does for the game. Called on the game's thread. */
    public interface Host {
        /** The profile and the sound settings are loaded. */
        void musicSettingReady();

        /** Charge product feedId (1..12); answer later with {@link #payOK}: the id, or 0 for a refusal. */
        void pay(int feedId);

        /** The back key on a screen whose back key belongs to the app: confirm and maybe {@link #endGame}. */
        void exitRequested();

        void showMoreGames();

        /** place: 1001 title, 1002 play scene, 1003 pause dialog. */
        void showAdvertisement(int place);

        boolean hideGiftCloseButton(int whereCode);

        /** Non-zero lets the player enter a play mode from the title. */
        int mayEnterGame();

        /** Whether the title shows its buttons for more games and about the game. */
        boolean isEgameChannel();
    }

    private static volatile Host host;

    private ZestrelBridge() {
    }

    /** Null leaves every call at the game's default. */
    public static void setHost(Host newHost) {
        host = newHost;
    }

    // Calls out: looked up by the native side as static methods of this class.

    public static void IsMusicOn() {
        Host h = host;
        if (h != null) {
            h.musicSettingReady();
        }
    }

    public static void payGold(int feedId) {
        Host h = host;
        if (h != null) {
            h.pay(feedId);
        }
    }

    public static void exitGame() {
        Host h = host;
        if (h != null) {
            h.exitRequested();
        }
    }

    public static void moreGame() {
        Host h = host;
        if (h != null) {
            h.showMoreGames();
        }
    }

    public static void showAdvertisement(int place) {
        Host h = host;
        if (h != null) {
            h.showAdvertisement(place);
        }
    }

    public static boolean neeedToHideGiftCloseButton(int point) {
        Host h = host;
        return h != null && h.hideGiftCloseButton(point);
    }

    public static int ComeGame() {
        Host h = host;
        return h != null ? h.mayEnterGame() : 1;
    }

    public static boolean channelIsEgame() {
        Host h = host;
        return h != null && h.isEgameChannel();
    }

    // Calls in: any thread.

    /** Saves the local date and time in the profile and ends the game's main loop. */
    public static native void endGame();

    /** The answer to a payGold: the feed id when paid, anything outside 1..12 when not. */
    public static native void payOK(int feedId);

    /** Back key by the game, gift-bag button style, lottery offered, gift-bag close button shown. */
    public static native void initData(int backKeyBySelf, int buyButtonStyle, int lotteryOffered, int giftCloseShown);

    /** Per gift-bag type, 15 chances in percent by where-code; bags are offered only when flag != 0. */
    public static native void initGiftBagRate(int[] type0, int[] type1, int[] type2, int flag);

    /** 15 gift-bag prices by where-code. */
    public static native void initPriceBGold(int[] prices);

    /** Stops every sound effect, then the music. */
    public static native void pauseMusic();
}
