package com.zestrel.game;

import android.app.Activity;
import android.util.Log;

/** A channel without advertisements: the places are only logged. */
final class SilentAdAdapter implements AdAdapter {
    @Override
    public void show(Activity activity, int place) {
        Log.i("Zestrel", "no advertisement at place " + place);
    }
}
