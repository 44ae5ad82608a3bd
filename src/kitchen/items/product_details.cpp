/*
 * Registers a product's identifier and price as data fields, the price with the coin limit.
 */
#include "kitchen/items/product_details.hpp"

#include "platform/data/reflect.hpp"

namespace coalside {
ENGINE_REGISTER(ProductDetails) {
  f.Field("ProductID", &ProductDetails::ProductID)
      .Field("ProductPrice", &ProductDetails::ProductPrice, engine::limits::kCoins);
}
}  // namespace coalside
