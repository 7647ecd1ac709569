package com.zestrel.game;

import android.app.Activity;

/** Shows the advertisement of a place (1001 title, 1002 play scene, 1003 pause dialog). */
interface AdAdapter {
    void show(Activity activity, int place);
}
