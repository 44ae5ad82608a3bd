#include "ads/show_image.hpp"

#include "ads/game_manager.hpp"
#include "platform/data/reflect.hpp"
#include "platform/sys/application.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "services/pop_up_stack.hpp"

namespace coalside {

ENGINE_REGISTER(ShowImage) {
  f.Field("imageToDisplay", &ShowImage::imageToDisplay)
      .Field("blackTexture", &ShowImage::blackTexture)
      .State("mygamelink", &ShowImage::mygamelink)
      .Method("showimage", &ShowImage::showimage)
      .Method("crossbutton", &ShowImage::crossbutton)
      .Method("adLinkbutton", &ShowImage::adLinkbutton);
}

namespace {

// Where the closed panel waits: far to the left of any screen.
constexpr engine::Vec3 kClosedPosition{-11112.95f, -1.66f, 1};

}  // namespace

std::string ShowImage::WhyNotShown(const GameManager& promotion, const std::string& ownPage) {
  if (promotion.boolyesno != "true") return "the server's switch is not \"true\"";
  if (!promotion.link) return "no link has arrived";
  if (!promotion.texture) return "no picture has arrived";
  const std::string& link = *promotion.link;
  // The store page in any of its spellings: the game never promotes itself.
  const std::string plain =
      ownPage.rfind("https://", 0) == 0 ? "http://" + ownPage.substr(8) : ownPage;
  if (link == ownPage || link == plain ||
      link == "market://details?id=" + engine::Application::identifier())
    return "the link is this game's own page";
  // A pop-up that stops the game for a link that goes nowhere helps no one.
  if (!engine::Application::IsOpenableUrl(link)) return "its link cannot be opened";
  return {};
}

void ShowImage::showimage() {
  mygamelink =
      std::string(kStoreWebAddress) + "/store/apps/details?id=" + engine::Application::identifier();
  engine::Log::Info("inside the function" + mygamelink);
  const GameManager& promotion = GameManager::Instance();
  if (std::string why = WhyNotShown(promotion, mygamelink); !why.empty()) {
    engine::Log::Info("The promotion is not shown: " + why);
    return;
  }
  engine::Ref<engine::Image> picture = Require<engine::Image>(imageToDisplay.get());
  if (!picture || !blackTexture) {
    if (!blackTexture) ReportMissing(gameObject(), "blackTexture");
    return;
  }
  picture->sprite = engine::Sprite::Create(promotion.texture, 100, {0, 0});
  picture->sprite.name = "promotion";
  open_ = true;
  // Back closes it first, before the winning page's own Back goes home.
  PopUpStack::Opened(this, gameObject(), [this] { crossbutton(); });
  engine::Tweens::Color(blackTexture, engine::Color::Black(0.5f), 1.0f);
  engine::Ref<ShowImage> self(this);
  engine::Tweens::LocalMoveX(imageToDisplay, 0, 0.7f)
      .SetDelay(0.2f)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([self] {
        // Closed while it was still sliding in: the game goes on.
        if (self && self->open_) engine::Time::SetTimeScale(0);
      });
}

bool ShowImage::Close() {
  if (!open_) return false;
  open_ = false;
  PopUpStack::Closed(gameObject());
  engine::Time::SetTimeScale(1);
  // A slide-in still under way must not fight the way out.
  engine::Tweens::Kill(imageToDisplay);
  engine::Tweens::Kill(blackTexture);
  if (blackTexture) engine::Tweens::Color(blackTexture, engine::Color::Black(0), 1.0f);
  if (imageToDisplay)
    engine::Tweens::LocalMove(imageToDisplay, kClosedPosition, 0.7f)
        .SetDelay(0.2f)
        .SetEase(engine::Ease::OutBack);
  return true;
}

void ShowImage::Update() {
  if (open_) PopUpStack::BackReachesScreen();
}

void ShowImage::crossbutton() {
  Close();
}

void ShowImage::adLinkbutton() {
  if (Close()) engine::Application::OpenURL(*GameManager::Instance().link);
}

}  // namespace coalside
