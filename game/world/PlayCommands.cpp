/*
 * Gives scripts commands to play and inspect a station. A start hook registers them with the
 * driver. Solve and Answer work the mission card through MissionScreen's static calls and read its
 * state afresh before each decision. TapObject and WhereObject share ObjectOnScreen, which goes
 * from a name to an object, to its drawn centre, to a window pixel. InteractableLines builds the
 * text that the "interactables" listing splits into lines.
 */
#include "game/world/PlayCommands.h"

#include "engine/app/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/StartHooks.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"
#include "game/state/StationInfo.h"
#include "game/ui/Toast.h"
#include "game/world/GateInteractable.h"
#include "game/world/Interactable.h"
#include "game/world/MissionGiver.h"
#include "game/world/MissionPanel.h"
#include "game/world/WorldCommands.h"

namespace kadiro::game {
namespace {

using engine::CommandResult;
using missions::MissionScreen;

// Every value other than Closed and Opening reads as open.
const char* GateStateName(std::int32_t s) {
  switch (s) {
    case GateInteractable::Closed:
      return "closed";
    case GateInteractable::Opening:
      return "opening";
    default:
      return "open";
  }
}

// Presses the completion screen's own button, as the child would.
bool PressContinue() {
  // False means there is no screen or no such button; Solve turns that into an error, while Answer
  // does not look at it.
  auto* screen = MissionScreen::Instance();
  if (!screen) return false;
  auto* b = missions::FindButton(screen->gameObject(), "Continue");
  if (!b) return false;
  b->Press();
  return true;
}

// Runs the whole card inside one call, with no frame in between, so the card has to be open as
// soon as the start press returns. With no offer panel showing, it takes up a card that is already
// open.
CommandResult Solve() {
  bool started = false;
  if (MissionPanel::IsOpen()) {
    auto* panel = MissionPanel::Instance();
    if (panel && panel->startButton)
      panel->startButton->Press();
    else
      MissionPanel::PressStart();
    // Only chooses the error text below: a start that led nowhere is told apart from having
    // nothing to solve.
    started = true;
  }
  if (!MissionScreen::IsOpen())
    return CommandResult::Error(started ? "solve: the mission card did not open"
                                        : "solve: no offer panel or mission card is open");
  // Far more stages than a task has; a card that stops taking answers is a fault to report.
  for (int guard = 0; guard < 400; ++guard) {
    // Tested before answering, so a card that is already complete only gets its button pressed.
    // Completion must be seen by the 400th pass, which leaves room for 399 passes that act.
    if (MissionScreen::DebugState() == "complete") {
      if (!PressContinue())
        return CommandResult::Error("solve: the completion has no continue button");
      return CommandResult::Frames(2);
    }
    bool acted = MissionScreen::DebugAnswerRight();
    // DebugFlush stands left of || so that it runs even after an accepted answer; with the
    // operands swapped, short-circuiting would skip it. A pass counts as progress if either call
    // did something.
    acted = MissionScreen::DebugFlush() || acted;
    if (!acted)
      return CommandResult::Error("solve: the card stopped at " + MissionScreen::DebugState());
  }
  return CommandResult::Error("solve: the card never completed (" + MissionScreen::DebugState() +
                              ")");
}

// One step of what Solve does in a loop: a single answer and flush, or the continue button once
// the card is complete. It does not start an offer.
CommandResult Answer() {
  if (!MissionScreen::IsOpen()) return CommandResult::Error("answer: no mission card is open");
  if (MissionScreen::DebugState() == "complete") {
    PressContinue();
    return CommandResult::Frames(2);
  }
  bool acted = MissionScreen::DebugAnswerRight();
  acted = MissionScreen::DebugFlush() || acted;
  if (!acted)
    return CommandResult::Error("answer: nothing to answer at " + MissionScreen::DebugState());
  return CommandResult::Frames(1);
}

// Where an object is drawn: its usable picture for an interactable, else its first sprite.
bool DrawnCentre(engine::GameObject& g, engine::Vector2& out) {
  engine::RenderComponent* sr = nullptr;
  if (auto* it = g.GetComponent<Interactable>()) sr = it->Figure();
  // Also reached by an interactable whose Figure is null, not just by plain objects. The caller's
  // out stays untouched when no sprite is found either.
  if (!sr) sr = g.GetComponentInChildren<engine::SpriteRenderer>();
  if (!sr) return false;
  out = sr->WorldBounds().Center();
  return true;
}

// The window pixel where a world object is drawn, or why there is none.
CommandResult ObjectOnScreen(const std::string& command, const std::string& name,
                             engine::Vector2& px) {
  if (name.empty()) return CommandResult::Error(command + " takes an object's name");
  auto* g = WorldObjectNamed(name);
  if (!g) return CommandResult::Error(command + ": no world object '" + name + "'");
  auto* cam = engine::Camera::Main();
  if (!cam) return CommandResult::Error(command + ": no camera");
  engine::Vector2 at;
  if (!DrawnCentre(*g, at)) return CommandResult::Error(command + ": '" + name + "' is not drawn");
  px = cam->WorldToScreenPoint(at);
  return CommandResult::Ok();
}

// Goes through the driver's own tap command instead of calling the object, so whatever a tap at
// that pixel does happens here too. A pixel of 640, 360 becomes "tap 640.000000 360.000000". A
// failed lookup is returned unchanged and nothing is tapped.
CommandResult TapObject(const std::string& name) {
  engine::Vector2 px;
  CommandResult r = ObjectOnScreen("tapobject", name, px);
  if (r.kind != CommandResult::Kind::Ok) return r;
  return engine::Driver::Execute("tap " + std::to_string(px.x) + " " + std::to_string(px.y));
}

CommandResult WhereObject(const std::string& name) {
  engine::Vector2 px;
  CommandResult r = ObjectOnScreen("where object", name, px);
  if (r.kind != CommandResult::Kind::Ok) return r;
  return CommandResult::Ok(std::to_string(px.x) + " " + std::to_string(px.y));
}

void RegisterPlayCommands() {
  using engine::Driver;
  Driver::RegisterCommand(
      "solve", [](const std::string&) { return Solve(); },
      "— presses an open offer's start, then plays the mission card to its end with every "
      "answer right, through the card's own controls");
  Driver::RegisterCommand(
      "answer", [](const std::string&) { return Answer(); },
      "— answers the mission card's current stage right");
  Driver::RegisterCommand("tapobject", TapObject,
                          "NAME — taps the window where a world object is drawn (Giver01, Gate, "
                          "DateBox, WaterTank ...)");
  Driver::RegisterCommand("where object", WhereObject,
                          "NAME — prints X Y, the window pixel where a world object is drawn");
  WorldCommands::AddLines("interactables", [](std::vector<std::string>& out) {
    // Cuts at each newline and drops text after the last one, so InteractableLines must end every
    // line with a newline: "a\nb\n" gives "a" and "b".
    std::string all = InteractableLines();
    size_t from = 0;
    for (size_t nl; (nl = all.find('\n', from)) != std::string::npos; from = nl + 1)
      out.push_back(all.substr(from, nl - from));
  });
}

}  // namespace

ENGINE_START_HOOK(RegisterPlayCommands);

engine::GameObject* WorldObjectNamed(const std::string& name) {
  engine::GameObject* found = nullptr;
  engine::SceneManager::ForEachObject(
      [&](engine::GameObject& g) {
        // The callback cannot end the walk, so !found is what keeps the first match. Objects with
        // a RectTransform are passed over, so an interface element of the same name cannot hide
        // the world object.
        if (!found && g.Name() == name && !g.IsDestroying() &&
            !g.GetComponent<engine::RectTransform>())
          found = &g;
      },
      false);
  return found;
}

std::string InteractableLines() {
  std::string out;
  const GateInteractable* gate = nullptr;
  for (const auto& r : Interactable::All()) {
    Interactable* it = r.Get();
    // The list holds references, which can come back null, and objects already on their way out;
    // neither is reported.
    if (!it || it->gameObject().IsDestroying()) continue;
    out += "interactable " + it->gameObject().Name() + " ready " + (it->Ready() ? "1" : "0") +
           " used " + (it->Used() ? "1" : "0") + "\n";
    // The first gate is kept for the single gate line after the loop; further gates get only their
    // interactable line.
    if (!gate) gate = dynamic_cast<const GateInteractable*>(it);
    if (auto* g = dynamic_cast<const MissionGiver*>(it))
      out += "giver " + g->gameObject().Name() + " task " + g->taskId + " marker " +
             (g->ShowsDone() ? "done" : "open") + "\n";
  }
  if (gate)
    out += "gate " + gate->gameObject().Name() + " " + GateStateName(gate->State()) + " doorway " +
           (gate->HoldsExplorer() ? "1" : "0") + "\n";
  out += "missions left " + std::to_string(StationInfo::Remaining()) + "\n";
  out += std::string("offer ") + (MissionPanel::IsOpen() ? "open" : "closed") + "\n";
  // What the toast says while it shows, so a script reads the refusals a child reads.
  if (auto* toast = engine::FindObjectOfType<missions::Toast>()) {
    auto* group = toast->group.Get();
    auto* label = toast->label.Get();
    // Alpha above zero is what counts as showing, so a toast that is partly faded is still listed.
    if (group && label && group->alpha > 0) out += "toast " + label->text + "\n";
  }
  return out;
}

}  // namespace kadiro::game
