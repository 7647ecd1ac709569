package com.zestrel.game;

import android.content.Context;
import android.content.res.AssetManager;
import android.util.Log;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The game reads its resources as plain files under its resource root: the APK's assets/res
 * tree is copied to the app's files folder once per app version before the library starts.
 */
final class ResourceInstaller {
    private ResourceInstaller() {
    }

    static void install(Context context) {
        File root = context.getFilesDir();
        File stamp = new File(root, "res.version");
        String version = String.valueOf(BuildConfig.VERSION_CODE);
        if (stamp.exists() && version.equals(read(stamp))) {
            return;
        }
        try {
            copy(context.getAssets(), "res", new File(root, "res"));
            try (OutputStream out = new FileOutputStream(stamp)) {
                out.write(version.getBytes("UTF-8"));
            }
        } catch (IOException failure) {
            Log.e("Zestrel", "cannot install the game's resources", failure);
        }
    }

    private static void copy(AssetManager assets, String path, File target) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0; ) {
                    out.write(buffer, 0, n);
                }
            }
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) {
            throw new IOException("cannot make " + target);
        }
        for (String child : children) {
            copy(assets, path + "/" + child, new File(target, child));
        }
    }

    private static String read(File file) {
        try (InputStream in = new java.io.FileInputStream(file)) {
            byte[] bytes = new byte[32];
            int n = in.read(bytes);
            return n > 0 ? new String(bytes, 0, n, "UTF-8") : "";
        } catch (IOException failure) {
            return "";
        }
    }
}
