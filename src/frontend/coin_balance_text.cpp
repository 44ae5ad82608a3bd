/*
 * Rewrites the Text beside it from the saved coin count each frame, so a changed balance shows
 * without any notification.
 */
#include "frontend/coin_balance_text.hpp"

#include "platform/data/reflect.hpp"
#include "platform/ui/text.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

ENGINE_REGISTER(CoinBalanceText) {
  f.Field("prefix", &CoinBalanceText::prefix);
}

void CoinBalanceText::Update() {
  if (auto* text = GetComponent<engine::Text>())
    text->text = prefix + std::to_string(SavedProgress::Get(keys::kCoins));
}

}  // namespace coalside
