package com.zestrel.test;

/** A host class whose calls out all throw: every call must take its default and leave no exception. */
public final class ThrowingHost {
    private ThrowingHost() {
    }

    private static IllegalStateException failure(String name) {
        return new IllegalStateException(name + " failed on purpose");
    }

    public static void payGold(int feedId) {
        throw failure("payGold");
    }

    public static boolean neeedToHideGiftCloseButton(int point) {
        throw failure("neeedToHideGiftCloseButton");
    }

    public static int ComeGame() {
        throw failure("ComeGame");
    }

    public static boolean channelIsEgame() {
        throw failure("channelIsEgame");
    }
}
