#include "customers/dust_bin.hpp"

#include "kitchen/grill/bbq_baker_and_attacher.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/items/product_details.hpp"
#include "level/main_script.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/sys/log.hpp"
#include "platform/tween/tweens.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

ENGINE_REGISTER(DustBin) {
  f.Field("dustBinSource", &DustBin::dustBinSource).Field("dustBinSound", &DustBin::dustBinSound);
}

void DustBin::OnTriggerEnter2D(engine::Collider2D* other) {
  engine::GameObject* item = other ? other->gameObject() : nullptr;
  if (!item || (item->tag != tags::kOverCooked && item->tag != tags::kCooked)) return;
  // An item the content gave no price is left alone: nothing to charge.
  engine::Ref<ProductDetails> product = Require<ProductDetails>(item);
  MainScript* main = product ? RequireInstance(MainScript::instance) : nullptr;
  if (!main) return;
  engine::Log::Info("..The Item is Going inside the dustbin..");
  if (dustBinSource) dustBinSource->PlayOneShot(dustBinSound);
  // Untagged at once, so that it is charged only once while it is still inside.
  item->tag = tags::kUntagged;
  const int price = product->ProductPrice;
  main->SetCoinsCounter(main->CoinsCounter() - price);
  SavedProgress::Add(keys::kCoins, -int64_t{price});
  engine::Ref<engine::GameObject> target(item);
  // Burnt meat is replaced by a raw piece on its tray, so that its customer can still be
  // served; everything else thrown away is gone.
  engine::Ref<BBQBakerAndAttacher> meat(item->GetComponent<BBQBakerAndAttacher>());
  // The jump lands before the shrink ends, so a raw piece is never moved after it is back.
  engine::Tweens::Jump(target, gameObject()->position(), 1.0f, 1, meat ? 0.9f : 1.0f);
  engine::Tweens::Scale(target, 0.0f, 1.0f).OnComplete([target, meat] {
    if (meat)
      meat->ComeBackRaw();
    else if (target)
      engine::Destroy(target.get());
  });
}

}  // namespace coalside
