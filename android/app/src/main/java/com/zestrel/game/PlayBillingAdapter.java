package com.zestrel.game;

import android.app.Activity;
import android.content.Context;
import android.util.Log;
import com.android.billingclient.api.BillingClient;
import com.android.billingclient.api.BillingClientStateListener;
import com.android.billingclient.api.BillingFlowParams;
import com.android.billingclient.api.BillingResult;
import com.android.billingclient.api.ConsumeParams;
import com.android.billingclient.api.ProductDetails;
import com.android.billingclient.api.Purchase;
import com.android.billingclient.api.PurchasesUpdatedListener;
import com.android.billingclient.api.QueryProductDetailsParams;
import com.android.billingclient.api.QueryPurchasesParams;
import java.util.Collections;
import java.util.List;

/**
 * Feed ids as Google Play in-app products "feed_1" … "feed_12". A purchase is answered to the
 * game (which journals the answer before payOK returns) and only then consumed, so a purchase
 * interrupted before its answer is delivered again by Play at the next start.
 */
final class PlayBillingAdapter implements PurchasesUpdatedListener {
    /** The game's side of an answer: the feed id when paid, 0 when not. */
    interface Answer {
        void deliver(int feedId);
    }

    private static final String TAG = "Zestrel";
    private static final String PREFIX = "feed_";

    private final BillingClient client;
    private final Answer answer;

    PlayBillingAdapter(Context context, Answer answer) {
        this.answer = answer;
        this.client = BillingClient.newBuilder(context).setListener(this).enablePendingPurchases().build();
    }

    void connect() {
        client.startConnection(new BillingClientStateListener() {
            @Override
            public void onBillingSetupFinished(BillingResult result) {
                if (result.getResponseCode() == BillingClient.BillingResponseCode.OK) {
                    deliverUnconsumed();
                }
            }

            @Override
            public void onBillingServiceDisconnected() {
                Log.i(TAG, "billing disconnected; the next purchase reconnects");
            }
        });
    }

    void disconnect() {
        client.endConnection();
    }

    void purchase(Activity activity, int feedId) {
        if (!client.isReady()) {
            connect();
            answer.deliver(0);
            return;
        }
        QueryProductDetailsParams query = QueryProductDetailsParams.newBuilder()
                .setProductList(Collections.singletonList(QueryProductDetailsParams.Product.newBuilder()
                        .setProductId(PREFIX + feedId)
                        .setProductType(BillingClient.ProductType.INAPP)
                        .build()))
                .build();
        client.queryProductDetailsAsync(query, (result, details) -> {
            if (result.getResponseCode() != BillingClient.BillingResponseCode.OK || details.isEmpty()) {
                answer.deliver(0);
                return;
            }
            ProductDetails product = details.get(0);
            BillingFlowParams flow = BillingFlowParams.newBuilder()
                    .setProductDetailsParamsList(Collections.singletonList(
                            BillingFlowParams.ProductDetailsParams.newBuilder().setProductDetails(product).build()))
                    .build();
            activity.runOnUiThread(() -> {
                BillingResult launched = client.launchBillingFlow(activity, flow);
                if (launched.getResponseCode() != BillingClient.BillingResponseCode.OK) {
                    answer.deliver(0);
                }
            });
        });
    }

    @Override
    public void onPurchasesUpdated(BillingResult result, List<Purchase> purchases) {
        if (result.getResponseCode() != BillingClient.BillingResponseCode.OK || purchases == null) {
            answer.deliver(0);
            return;
        }
        for (Purchase purchase : purchases) {
            settle(purchase);
        }
    }

    private void deliverUnconsumed() {
        QueryPurchasesParams query =
                QueryPurchasesParams.newBuilder().setProductType(BillingClient.ProductType.INAPP).build();
        client.queryPurchasesAsync(query, (result, purchases) -> {
            for (Purchase purchase : purchases) {
                settle(purchase);
            }
        });
    }

    private void settle(Purchase purchase) {
        if (purchase.getPurchaseState() != Purchase.PurchaseState.PURCHASED) {
            return;
        }
        for (String productId : purchase.getProducts()) {
            if (productId.startsWith(PREFIX)) {
                answer.deliver(Integer.parseInt(productId.substring(PREFIX.length())));
            }
        }
        ConsumeParams consume = ConsumeParams.newBuilder().setPurchaseToken(purchase.getPurchaseToken()).build();
        client.consumeAsync(consume, (result, token) -> {
            if (result.getResponseCode() != BillingClient.BillingResponseCode.OK) {
                Log.w(TAG, "purchase not consumed: " + result.getDebugMessage());
            }
        });
    }
}
