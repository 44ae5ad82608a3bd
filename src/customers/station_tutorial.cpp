#include "customers/station_tutorial.hpp"

#include <string>

#include "customers/tutorial_instruction.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "level/main_script.hpp"
#include "platform/data/reflect.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/button.hpp"

namespace coalside {
namespace {

// How far the arrow bobs above the point it shows, in canvas pixels, and how long one way takes.
constexpr float kBobHeight = 12;
constexpr float kBobSeconds = 0.45f;

}  // namespace

const engine::TypeInfo& StationTutorial::StaticType() {
  static const engine::TypeInfo info = [] {
    engine::TypeInfo t;
    t.name = "StationTutorial";
    engine::TypeBuilder<StationTutorial> f(t);
    using S = StationTutorial;
    f.Field("arrayOfInstructions", &S::arrayOfInstructions)
        .Field("FriesCanvas", &S::FriesCanvas)
        .Field("arrowObject", &S::arrowObject)
        .Field("arrayOfSeats", &S::arrayOfSeats)
        .Field("arrayOfTrays", &S::arrayOfTrays)
        .State("currentCounter", &S::currentCounter)
        .State("characterPos", &S::characterPos)
        .State("previousPos", &S::previousPos)
        .Method("FollowNextInstruction", &S::FollowNextInstruction)
        .Method("SkipButton", &S::SkipButton);
    return t;
  }();
  return info;
}

void StationTutorial::Start() {
  Bob(true);
}

bool StationTutorial::Running() const {
  return FriesCanvas && FriesCanvas->activeSelf() && gameObject()->activeInHierarchy();
}

void StationTutorial::Update() {
  if (!Running()) return;
  OfferNext();
  if (TutorialInstruction* panel = Instruction(currentCounter))
    if (panel->PlayerDidIt(CustomersTray())) FollowNextInstruction();
}

void StationTutorial::OfferNext() {
  engine::GameObject* next = FriesCanvas ? FriesCanvas->Find("Next") : nullptr;
  auto* button = next ? next->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  const TutorialInstruction* panel = Instruction(currentCounter);
  button->interactable = !(panel && panel->Asks());
}

void StationTutorial::FollowNextInstruction() {
  const int last = static_cast<int>(arrayOfInstructions.size()) - 1;
  if (currentCounter >= last) {
    End();
    return;
  }
  ShowPanel(currentCounter, false);
  ++currentCounter;
  ShowPanel(currentCounter, true);
  if (currentCounter < static_cast<int>(Steps().size())) Apply(Steps()[currentCounter]);
  // Next follows the new panel at once, so a tap in the next frame finds it right.
  OfferNext();
  // The last panel is read before the tutorial goes.
  if (currentCounter >= last) StartCoroutine(EndAfterLastPanel());
}

engine::Routine StationTutorial::EndAfterLastPanel() {
  co_await engine::Wait(kLastPanelSeconds);
  if (Running()) End();
}

void StationTutorial::End() {
  if (FriesCanvas) FriesCanvas->SetActive(false);
  if (arrowObject) arrowObject->SetActive(false);
  MainScript::isTutorial = false;
}

void StationTutorial::SkipButton() {
  End();
}

void StationTutorial::ShowPanel(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(arrayOfInstructions.size()) ||
      !arrayOfInstructions[index]) {
    ReportMissing(gameObject(), "a panel " + std::to_string(index) + " in arrayOfInstructions");
    return;
  }
  arrayOfInstructions[index]->SetActive(on);
}

TutorialInstruction* StationTutorial::Instruction(int index) const {
  if (index < 0 || index >= static_cast<int>(arrayOfInstructions.size())) return nullptr;
  const auto& panel = arrayOfInstructions[index];
  return panel ? panel->GetComponent<TutorialInstruction>() : nullptr;
}

void StationTutorial::Apply(const ArrowStep& step) {
  if (step.action == ArrowAction::None) return;
  if (!arrowObject) {
    ReportMissing(gameObject(), "an arrowObject");
    return;
  }
  const engine::Vec3 offset{step.offset.x, step.offset.y, 0};
  switch (step.action) {
    case ArrowAction::Seat:
      PointAtCustomer();
      break;
    case ArrowAction::SeatThenTray:
      PointAtCustomer();
      RememberTray(false);
      break;
    case ArrowAction::OwnOffset:
      MoveArrow(arrowObject->position() + offset);
      break;
    case ArrowAction::TrayOffset:
      MoveArrow(previousPos + offset);
      break;
    case ArrowAction::Point:
      // A panel that is not there has been reported already.
      if (currentCounter >= static_cast<int>(arrayOfInstructions.size()) ||
          !arrayOfInstructions[currentCounter])
        break;
      if (TutorialInstruction* panel = Instruction(currentCounter))
        MoveArrow(panel->ArrowPoint(CustomersTray()));
      else
        ReportMissing(gameObject(), "a TutorialInstruction on panel " +
                                        std::to_string(currentCounter) + " to point at");
      break;
    case ArrowAction::Tray:
      RememberTray(true);
      break;
    case ArrowAction::ToTray:
      MoveArrow(previousPos);
      break;
    case ArrowAction::ToCustomer:
      MoveArrow(characterPos);
      break;
    case ArrowAction::Hide:
      arrowObject->SetActive(false);
      break;
    case ArrowAction::None:
      break;
  }
}

void StationTutorial::PointAtCustomer() {
  for (size_t i = 0; i < arrayOfSeats.size(); ++i) {
    engine::GameObject* seat = arrayOfSeats[i].get();
    if (!seat || seat->childCount() == 0) continue;
    const engine::Vec3 p = seat->position();
    arrowObject->SetActive(true);
    characterPos = {p.x, p.y + 1, 0};
    MoveArrow(characterPos);
    seatIndex_ = static_cast<int>(i);
    return;
  }
}

engine::GameObject* StationTutorial::TrayPointOfCustomer() const {
  // The tray in front of the customer the arrow showed; another customer who sat down on an
  // earlier seat since then must not take the arrow away.
  if (seatIndex_ >= 0 && seatIndex_ < static_cast<int>(arrayOfTrays.size()))
    if (engine::GameObject* point = arrayOfTrays[seatIndex_].get())
      if (point->childCount() > 0) return point;
  for (const auto& point : arrayOfTrays)
    if (point && point->childCount() > 0) return point.get();
  return nullptr;
}

TrayManager* StationTutorial::CustomersTray() const {
  engine::GameObject* point = TrayPointOfCustomer();
  return point ? point->GetChild(0)->GetComponent<TrayManager>() : nullptr;
}

void StationTutorial::RememberTray(bool moveArrow) {
  engine::GameObject* point = TrayPointOfCustomer();
  if (!point) return;
  const engine::Vec3 p = point->position();
  previousPos = {p.x, p.y + 0.5f, 0};
  if (moveArrow) MoveArrow(previousPos);
}

void StationTutorial::MoveArrow(engine::Vec3 to) {
  arrowObject->SetPosition({to.x, to.y, 0});
}

// The arrow's look, its first child, bobs over the point the arrow shows until the tutorial
// ends.
void StationTutorial::Bob(bool up) {
  engine::GameObject* look =
      arrowObject && arrowObject->childCount() > 0 ? arrowObject->GetChild(0) : nullptr;
  if (!look) return;
  engine::Ref<StationTutorial> self = this;
  engine::Tweens::LocalMoveY(engine::Ref<engine::GameObject>(look), up ? kBobHeight : 0,
                             kBobSeconds)
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([self, up] {
        if (self && self->Running()) self->Bob(!up);
      });
}

}  // namespace coalside
