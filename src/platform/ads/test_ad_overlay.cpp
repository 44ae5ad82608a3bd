/*
 * Drives the test network once a frame and mirrors its view() in a small tree of UI objects.
 * OnPhase ticks the network, handles Back and then calls Sync, which builds the tree when first
 * needed and afterwards only switches, sizes and relabels its parts. The buttons call back into
 * TestAdNetwork and keep no state here, so the network alone decides what is on screen. The
 * network also calls Sync directly after a change, so it has to give the right result at any point
 * of a frame.
 */
#include "platform/ads/test_ad_overlay.hpp"

#include <cmath>
#include <functional>
#include <string>

#include "platform/ads/test_ad_network.hpp"
#include "platform/data/assets.hpp"
#include "platform/input/input.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui.hpp"
#include "platform/ui/ui_rect.hpp"

namespace engine::ads {

// The comma expression makes the registration run during static initialisation; the true only
// gives the variable a value.
[[maybe_unused]] static const bool registered =
    (World::RegisterService<TestAdOverlay>(TestAdOverlay::kOrder), true);

namespace {

using Screen = TestAdNetwork::Screen;

// Positions below are offsets from the centre of this area with y upwards, so kW / 2 is the right
// edge and kH / 2 the top.
constexpr float kW = Canvas::kReferenceSize.x, kH = Canvas::kReferenceSize.y;
constexpr float kBannerHeight = 90;

// A sprite of the art manifest, or none when there is no such art (or no content folder).
Sprite Art(const char* name) {
  try {
    if (Assets::HasSprite(name)) return Assets::GetSprite(name);
  } catch (const std::exception&) {
  }
  return {};
}

GameObject* Box(World& world, const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
  GameObject* o = world.CreateObject(name, parent);
  o->SetLocalPosition({pos, 0});
  o->AddComponent<UIRect>()->size = size;
  return o;
}

Text* Label(World& world, const char* name, GameObject* parent, const std::string& text, Vec2 pos,
            Vec2 size, int fontSize) {
  auto* t = Box(world, name, parent, pos, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->bold = true;
  t->outline = {0, 0, 0, 0.8f};
  return t;
}

// The art when there is some; else a flat colour with a "TEST AD" caption.
void Picture(World& world, GameObject* o, const char* art, Color flat, const std::string& caption,
             int fontSize) {
  auto* image = o->AddComponent<Image>();
  image->sprite = Art(art);
  // With art there is no "Label" child, which is why Sync has to test the result of Find("Label").
  if (image->sprite) return;
  image->color = flat;
  Label(world, "Label", o, caption, {0, 0}, o->GetComponent<UIRect>()->size, fontSize);
}

GameObject* MakeButton(World& world, const char* name, GameObject* parent, Vec2 pos, Vec2 size,
                       const char* art, const std::string& caption, std::function<void()> onClick) {
  GameObject* o = Box(world, name, parent, pos, size);
  auto* image = o->AddComponent<Image>();
  image->sprite = Art(art);
  if (image->sprite) {
    // A sprite with a border on at least one side is drawn sliced, so its corners keep their shape
    // when the button has another size.
    const float* b = image->sprite.border;
    if (b[0] > 0 || b[1] > 0 || b[2] > 0 || b[3] > 0) image->imageType = Image::Type::Sliced;
  } else {
    image->color = {0, 0, 0, 0.6f};
  }
  if (!caption.empty()) Label(world, "Label", o, caption, {0, 0}, size, 26);
  o->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
  return o;
}

// Sync runs every frame, so SetActive is called only on a real change. Null is accepted.
void SetShown(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// How dark the game's own canvases make the whole screen: the strongest shown flat black
// cover as large as the screen (the dimming under a pop-up or a page).
float GameDimming(World& world, GameObject* ours) {
  std::vector<UI::Item> items;
  UI::Collect(world, items, nullptr, false);
  float dim = 0;
  for (const UI::Item& item : items) {
    auto* image = dynamic_cast<Image*>(item.graphic);
    // Pictures and our own canvas do not count as dimming. Of several covers the strongest wins
    // and they are not added up: alphas of 0.5 and 0.7 give 0.7.
    if (!image || image->sprite || UI::CanvasOf(image->gameObject()) == ours) continue;
    const Color c = image->DrawColor();
    if (c.r > 0.05f || c.g > 0.05f || c.b > 0.05f) continue;
    const Rect r = UI::ScreenRect(image->gameObject());
    if (r.w >= kW - 1 && r.h >= kH - 1) dim = std::max(dim, c.a);
  }
  return dim;
}

}  // namespace

void TestAdOverlay::OnPhase(Phase phase, World& world) {
  // Only the current world may tick the network; a second one would make its time run too fast.
  if (phase != Phase::BeginFrame || &world != &World::Current()) return;
  // Unscaled time keeps loads and countdowns going while the game is paused. Ticking before the
  // Back test matters: a countdown that reaches 0 in this frame makes Back close the video with
  // its reward instead of skipping it.
  TestAdNetwork::Tick(Time::unscaledDeltaTime());
  // Back belongs to a full-screen advert while it is up, as on a phone: it skips a video
  // still counting down and closes anything else. The game never sees that press.
  if (Input::BackDown() && TestAdNetwork::view().screen != TestAdNetwork::Screen::None) {
    const TestAdNetwork::View v = TestAdNetwork::view();
    if (v.screen == TestAdNetwork::Screen::Rewarded && v.countdown > 0)
      TestAdNetwork::SkipScreen();
    else
      TestAdNetwork::CloseScreen();
    Input::ConsumeBack();
  }
  Sync(world);
}

void TestAdOverlay::Build(World& world) {
  // Sync also comes here when part of the tree has been destroyed, so what is left of it is
  // removed before a new one is made.
  if (GameObject* old = root_.get()) {
    old->SetActive(false);
    world.Destroy(old);
  }
  GameObject* root = world.CreateObject("TestAds");
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  world.DontDestroyOnLoad(root);
  root_ = root;

  GameObject* banner =
      Box(world, "Banner", root, {0, -(kH - kBannerHeight) / 2}, {kW, kBannerHeight});
  Picture(world, banner, "ad_banner", {0.11f, 0.42f, 0.45f, 1}, "TEST AD", 40);
  GameObject* shade = Box(world, "Shade", banner, {0, 0}, {kW, kBannerHeight});
  auto* shadeImage = shade->AddComponent<Image>();
  // Starts transparent; Sync sets the alpha from the game's own dimming.
  shadeImage->color = {0, 0, 0, 0};
  shadeImage->raycastTarget = false;
  banner_ = banner;
  bannerShade_ = shadeImage;

  const Vec2 closeAt{kW / 2 - 50, kH / 2 - 50};
  GameObject* inter = Box(world, "Interstitial", root, {0, 0}, {kW, kH});
  Picture(world, inter, "ad_interstitial", {0.2f, 0.35f, 0.6f, 1}, "TEST AD\nInterstitial", 64);
  MakeButton(world, "Close", inter, closeAt, {60, 60}, "btn_close", Art("btn_close") ? "" : "X",
             [] { TestAdNetwork::CloseScreen(); });
  interstitial_ = inter;

  GameObject* rewarded = Box(world, "Rewarded", root, {0, 0}, {kW, kH});
  Picture(world, rewarded, "ad_rewarded", {0.24f, 0.22f, 0.45f, 1}, "TEST AD\nRewarded video", 64);
  countdown_ = Label(world, "Countdown", rewarded, "", {0, -185}, {600, 50}, 32);
  skip_ = MakeButton(world, "Skip", rewarded, {kW / 2 - 100, kH / 2 - 50}, {140, 60},
                     "btn_rect_teal", "Skip", [] { TestAdNetwork::SkipScreen(); });
  rewardedClose_ = MakeButton(world, "Close", rewarded, closeAt, {60, 60}, "btn_close",
                              Art("btn_close") ? "" : "X", [] { TestAdNetwork::CloseScreen(); });
  rewarded_ = rewarded;

  // Everything starts hidden, and Sync then shows what the view asks for.
  for (GameObject* o : {banner, inter, rewarded}) o->SetActive(false);
}

void TestAdOverlay::Sync(World& world) {
  // Nothing to build into while the world is being torn down.
  if (!world.activeScene()) return;
  const TestAdNetwork::View v = TestAdNetwork::view();
  // A destroyed object empties its Ref, which forces a rebuild. bannerShade_ is not among these,
  // so it is tested where it is used.
  const bool intact =
      root_ && banner_ && interstitial_ && rewarded_ && skip_ && rewardedClose_ && countdown_;
  if (!intact) {
    if (!v.banner && v.screen == Screen::None) return;
    Build(world);
  }

  GameObject* banner = banner_.get();
  if (v.banner) {
    const float width = v.bannerSize == AdSize::FullWidth ? kW : 640;
    // Half the free height puts the strip's centre where its outer edge meets the screen edge; the
    // sign picks top or bottom.
    const float y = (kH - kBannerHeight) / 2 * (v.bannerPosition == AdPosition::Top ? 1 : -1);
    banner->GetComponent<UIRect>()->size = {width, kBannerHeight};
    banner->SetLocalPosition({0, y, 0});
    if (GameObject* label = banner->Find("Label"))
      label->GetComponent<UIRect>()->size = {width, kBannerHeight};
    // A pop-up that dims the game dims the banner with it, so the strip does not stay bright
    // above the question the player is asked.
    if (Image* shade = bannerShade_.get()) {
      shade->gameObject()->GetComponent<UIRect>()->size = {width, kBannerHeight};
      shade->color.a = GameDimming(world, root_.get());
    }
  }
  SetShown(banner, v.banner);
  SetShown(interstitial_.get(), v.screen == Screen::Interstitial);

  const bool rewarded = v.screen == Screen::Rewarded;
  SetShown(rewarded_.get(), rewarded);
  if (rewarded) {
    // The same split at zero as in the network, so the button on show is the one that will work.
    const bool counting = v.countdown > 0;
    SetShown(skip_.get(), counting);
    SetShown(rewardedClose_.get(), !counting);
    // Rounding up shows 5 for 4.2 and 1 for 0.3, so "Reward in 0" does not appear.
    std::string text = counting
                           ? "Reward in " + std::to_string(static_cast<int>(std::ceil(v.countdown)))
                           : "Reward earned";
    if (countdown_->text != text) countdown_->text = text;
  }
}

}  // namespace engine::ads
