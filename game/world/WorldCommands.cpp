/*
 * Gives driver commands a text view of the running scene and a way to move the player in it. Lines
 * gathers the facts afresh on each call, first the built-in ones and then those of the sources in
 * the shared list, and both print world and expect world read it. The place command moves the
 * player through PlaceExplorer, and expect explorer compares the body position directly. Scripts
 * match the wording of the lines, so a changed label changes what they must ask for.
 */
#include "game/world/WorldCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/app/Driver.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "game/state/PlayerState.h"
#include "game/world/Hud.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::game {

using engine::CommandResult;
using engine::Rect;
using engine::Vector2;

namespace {

// Built on first use, so other files may add sources during start-up in whatever order. A vector
// rather than a map keeps the order of adding, which is the order of printing.
std::vector<std::pair<std::string, WorldCommands::LineSource>>& Sources() {
  static std::vector<std::pair<std::string, WorldCommands::LineSource>> s;
  return s;
}

const char* DirName(PlayerController2D::Dir d) {
  switch (d) {
    case PlayerController2D::Dir::Side:
      return "Side";
    case PlayerController2D::Dir::Up:
      return "Up";
    case PlayerController2D::Dir::Down:
      return "Down";
  }
  return "?";
}

// "Art/characters/boy_walk_side" -> "boy_walk_side"; "none" without a picture.
std::string StripName(const engine::Texture* t) {
  if (!t) return "none";
  const std::string& n = t->Name();
  if (n.empty()) return "unnamed";
  size_t slash = n.find_last_of('/');
  return slash == std::string::npos ? n : n.substr(slash + 1);
}

// The whole word must be a finite number: 1.5x is refused for its tail, inf and nan by the last
// test. The output may already be written when this returns false.
bool ParseFloat(const std::string& s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// A missing explorer or camera still gets its line, ending in none, so its absence can be tested;
// a missing Hud adds no line.
void ExplorerLines(std::vector<std::string>& out) {
  auto* pc = engine::FindObjectOfType<PlayerController2D>();
  if (!pc) {
    out.push_back("explorer none");
  } else {
    Vector2 p = pc->BodyPosition(), v = pc->Velocity();
    // The figure is optional: without it the line reads strip none, frame -1 and flip 0.
    const cinematic::WindSway2D* fig = pc->visual.Get();
    out.push_back("explorer x " + WorldCommands::Num(p.x) + " y " + WorldCommands::Num(p.y) +
                  " vx " + WorldCommands::Num(v.x) + " vy " + WorldCommands::Num(v.y) + " dir " +
                  DirName(pc->Direction()) + " facing " + (pc->FacingRight() ? "right" : "left") +
                  " strip " + StripName(fig ? fig->texture.get() : nullptr) + " frame " +
                  std::to_string(fig ? fig->frame : -1) + " flip " +
                  (fig && fig->flipX ? "1" : "0") + " locked " + (pc->InputLocked ? "1" : "0") +
                  " steps " + std::to_string(pc->StepsTaken()));
  }
  if (const engine::Camera* cam = engine::Camera::Main()) {
    auto c = cam->transform().Position();
    Rect view = cam->ViewRect();
    out.push_back("camera x " + WorldCommands::Num(c.x) + " y " + WorldCommands::Num(c.y) +
                  " view " + WorldCommands::Num(view.xMin()) + " " +
                  WorldCommands::Num(view.yMin()) + " " + WorldCommands::Num(view.xMax()) + " " +
                  WorldCommands::Num(view.yMax()));
  } else {
    out.push_back("camera none");
  }
  if (const Hud* hud = engine::FindObjectOfType<Hud>()) {
    std::string hearts;
    for (const auto& h : hud->hearts) {
      const engine::Image* img = h.Get();
      // A heart with no sprite counts as empty even when heartFull is unset too. Two full of three
      // print as hearts full full empty.
      hearts += !img                                             ? " missing"
                : (img->sprite && img->sprite == hud->heartFull) ? " full"
                                                                 : " empty";
    }
    out.push_back("hud coins " + (hud->coins ? hud->coins->text : std::string("-")) + " keys " +
                  (hud->keys ? hud->keys->text : std::string("-")) + " hearts" + hearts +
                  " station " + (hud->station ? hud->station->text : std::string("-")));
  }
}

}  // namespace

void WorldCommands::AddLines(const std::string& key, LineSource source) {
  for (auto& [k, s] : Sources())
    if (k == key) {
      // Replacing in place keeps the key's position, so repeated registration neither doubles
      // lines nor reorders them.
      s = std::move(source);
      return;
    }
  Sources().emplace_back(key, std::move(source));
}

std::vector<std::string> WorldCommands::Lines() {
  std::vector<std::string> out;
  ExplorerLines(out);
  for (auto& [k, s] : Sources())
    if (s) s(out);
  return out;
}

std::string WorldCommands::Num(float v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
  // The longest finite float needs 39 digits, a sign, two decimals with their point and the
  // terminator, 44 bytes in all, so 48 hold it.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  std::string s = buf;
  // Small negatives such as -0.004 round to this.
  if (s == "-0.00") s = "0.00";
  return s;
}

Rect WorldCommands::DrawnBounds(const engine::GameObject& object) {
  std::vector<engine::RenderComponent*> rs;
  object.GetComponentsInChildren(rs);
  // The first rectangle seeds the union; starting from the zeros would pull in the world origin,
  // so that 2 to 3 and 5 to 6 would give 0 to 6 instead of 2 to 6.
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (auto* r : rs) {
    if (!r->IsActiveAndEnabled()) continue;
    Rect b = r->WorldBounds();
    if (!any) {
      x0 = b.xMin(), y0 = b.yMin(), x1 = b.xMax(), y1 = b.yMax();
      any = true;
    } else {
      x0 = std::min(x0, b.xMin()), y0 = std::min(y0, b.yMin());
      x1 = std::max(x1, b.xMax()), y1 = std::max(y1, b.yMax());
    }
  }
  if (!any) {
    Vector2 p = object.transform().Position().XY();
    return {p.x, p.y, 0, 0};
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

Vector2 WorldCommands::InFrontOf(const engine::GameObject& object) {
  const Vector2 at = object.transform().Position().XY();
  // The object's own height is the starting point, so colliders can only push the spot further
  // down. An object at y 3 with a solid collider reaching down to 2.4 gives 1.8; triggers are
  // skipped, as they stop nobody.
  float bottom = at.y;
  std::vector<engine::Collider2D*> cs;
  object.GetComponentsInChildren(cs);
  for (auto* c : cs)
    if (c->IsActiveAndEnabled() && !c->isTrigger && c->InWorld())
      bottom = std::min(bottom, c->bounds().yMin());
  // Half a step below whatever stops the explorer, so it stands free and faces the object.
  return {at.x, bottom - 0.6f};
}

bool WorldCommands::PlaceExplorer(Vector2 at) {
  auto* pc = engine::FindObjectOfType<PlayerController2D>();
  if (!pc) return false;
  // Body and transform are both set so that neither keeps the old place; z is read back from the
  // transform and stays as it was.
  if (auto* rb = pc->Body()) {
    rb->SetPosition(at);
    rb->SetLinearVelocity({});
  }
  auto p = pc->transform().Position();
  pc->transform().SetPosition({at.x, at.y, p.z});
  return true;
}

void WorldCommands::RegisterCommands() {
  using engine::Driver;
  Driver::RegisterCommand(
      "print world",
      [](const std::string&) {
        std::string out;
        for (auto& l : Lines()) out += l + "\n";
        return CommandResult::Ok(out);
      },
      "— the explorer, the camera, the HUD and the station's other objects, one fact a line");
  Driver::RegisterCommand(
      "expect world",
      [](const std::string& want) {
        // An empty text is found in any line, which would make the check pass without testing
        // anything.
        if (want.empty()) return CommandResult::Error("expect world takes TEXT");
        std::string all;
        for (auto& l : Lines()) {
          // A substring is enough, so coins 1 also matches coins 12; the text has to lie within
          // one line.
          if (l.find(want) != std::string::npos) return CommandResult::Ok();
          all += (all.empty() ? "" : " | ") + l;
        }
        return CommandResult::Expect(false, "a world line with '" + want + "'", all);
      },
      "TEXT — fails unless some line of print world contains TEXT");
  Driver::RegisterCommand(
      "place",
      [](const std::string& args) {
        auto w = Words(args);
        Vector2 at;
        float x, y;
        // Two numbers are a point and a single word a name, so a name with a blank in it cannot be
        // given, and a lone 3 is looked up as an object.
        if (w.size() == 2 && ParseFloat(w[0], x) && ParseFloat(w[1], y)) {
          at = {x, y};
        } else if (w.size() == 1) {
          const engine::GameObject* g = engine::GameObject::Find(w[0]);
          if (!g) return CommandResult::Error("no object '" + w[0] + "'");
          at = InFrontOf(*g);
        } else {
          return CommandResult::Error("place takes X Y or NAME");
        }
        if (!PlaceExplorer(at)) return CommandResult::Error("no explorer in this scene");
        return CommandResult::Frames(1);
      },
      "X Y | NAME — puts the explorer at a world point, or just in front of an object, standing");
  Driver::RegisterCommand(
      "expect explorer",
      [](const std::string& args) {
        auto w = Words(args);
        float x, y, tol;
        if (w.size() != 3 || !ParseFloat(w[0], x) || !ParseFloat(w[1], y) ||
            !ParseFloat(w[2], tol) || tol < 0)
          return CommandResult::Error("expect explorer takes X Y TOL");
        auto* pc = engine::FindObjectOfType<PlayerController2D>();
        if (!pc) return CommandResult::Expect(false, "an explorer", "none");
        Vector2 p = pc->BodyPosition();
        // Each axis is judged alone: with TOL 0.5, an offset of 0.4 on both passes although the
        // distance is about 0.57.
        bool held = std::abs(p.x - x) <= tol && std::abs(p.y - y) <= tol;
        return CommandResult::Expect(held,
                                     "explorer within " + Num(tol) + " of " + Num(x) + " " + Num(y),
                                     Num(p.x) + " " + Num(p.y));
      },
      "X Y TOL — fails unless the explorer stands within TOL units of X Y on both axes");
}

ENGINE_START_HOOK(WorldCommands::RegisterCommands);

}  // namespace kadiro::game
