#pragma once

// Feed ids: the host's numbers of its real-money products.
constexpr int kFirstFeedId = 1;
constexpr int kLastFeedId = 12;

// Whether the host would accept id as a product (an answer outside the range is a refusal).
constexpr bool isFeedId(int id) { return id >= kFirstFeedId && id <= kLastFeedId; }

// The feed id of the bag priced at price (an entry of the host's gift-bag prices). The gift bag
// and the exit dialog both sell through it.
int priceToFeedId(int price);
