package com.zestrel.game;

import android.app.AlertDialog;
import android.os.Bundle;
import android.util.Log;
import org.libsdl.app.SDLActivity;

/**
 * The app: SDL's activity runs the game's library (libzestrel.so, whose load hook makes
 * ZestrelBridge the host of the game's calls out) and this class answers those calls: payments
 * through Google Play, advertisements through an adapter that shows none, and the exit dialog.
 */
public class ZestrelActivity extends SDLActivity implements ZestrelBridge.Host {
    private static final String TAG = "Zestrel";
    private static final int WHERE_CODES = 15;

    private PlayBillingAdapter billing;
    private final AdAdapter ads = new SilentAdAdapter();

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_mixer", "zestrel"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        ResourceInstaller.install(this);
        ZestrelBridge.setHost(this);
        super.onCreate(savedInstanceState);
        sendSwitches();
        billing = new PlayBillingAdapter(this, ZestrelBridge::payOK);
        billing.connect();
    }

    @Override
    protected void onDestroy() {
        ZestrelBridge.setHost(null);
        if (billing != null) {
            billing.disconnect();
        }
        super.onDestroy();
    }

    // The channel's tuning of the offers: every bag at the game's usual chances and prices.
    private static void sendSwitches() {
        ZestrelBridge.initData(1, 0, 1, 1);
        int[] chances = new int[WHERE_CODES];
        java.util.Arrays.fill(chances, 100);
        ZestrelBridge.initGiftBagRate(chances, chances, chances, 1);
        int[] prices = new int[WHERE_CODES];
        java.util.Arrays.fill(prices, 25);
        ZestrelBridge.initPriceBGold(prices);
    }

    @Override
    public void musicSettingReady() {
        Log.i(TAG, "the game's sound settings are loaded");
    }

    @Override
    public void pay(int feedId) {
        runOnUiThread(() -> billing.purchase(this, feedId));
    }

    @Override
    public void exitRequested() {
        runOnUiThread(() -> new AlertDialog.Builder(this)
                .setMessage("Leave Zestrel?")
                .setPositiveButton("Leave", (dialog, which) -> ZestrelBridge.endGame())
                .setNegativeButton("Stay", null)
                .show());
    }

    @Override
    public void showMoreGames() {
        Log.i(TAG, "no page of more games in this channel");
    }

    @Override
    public void showAdvertisement(int place) {
        runOnUiThread(() -> ads.show(this, place));
    }

    @Override
    public boolean hideGiftCloseButton(int whereCode) {
        return false;
    }

    @Override
    public int mayEnterGame() {
        return 1;
    }

    @Override
    public boolean isEgameChannel() {
        return false;
    }
}
