#pragma once
#include "platform/core/component.hpp"

namespace coalside {

// A product's identifier and price in coins; on trays it grows as products are added.
class ProductDetails : public engine::Component {
  ENGINE_COMPONENT(ProductDetails)
 public:
  int ProductID = 0;
  int ProductPrice = 0;
};

}  // namespace coalside
