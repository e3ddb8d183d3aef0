// Automation commands over where taps reach the controls on screen (UiSystem::HitAreas), so a
// script can hold every screen to a finger's size:
//
//   print hits        one line per control a tap reaches: its path, its hit area's size and
//                     top-left corner, and its art's size, in dp (window pixels while the
//                     display's density is unknown)
//   expect hits [MIN] fails unless every control's hit area is at least MIN dp both ways
//                     (Display::MinTouchDp when left out) and no two hit areas overlap
//   expect reading [MIN]  fails unless every shown text a child reads (Text::reading) was
//                     drawn at MIN dp or more (Display::MinReadingDp), its glyphs inside
//                     its box or the panel holding it
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/app/Display.h"
#include "engine/app/Driver.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

std::string PathOf(const GameObject& g) {
  std::string out = g.Name();
  for (const GameObject* p = g.Parent(); p; p = p->Parent()) out = p->Name() + "/" + out;
  return out;
}

// In dp where the density is known, else window pixels.
float Units(float px) {
  return Display::Known() ? Display::ToDp(px) : px;
}

std::string Size(const Rect& r) {
  char b[48];
  std::snprintf(b, sizeof b, "%.1fx%.1f", static_cast<double>(Units(r.width)),
                static_cast<double>(Units(r.height)));
  return b;
}

std::string Line(const HitArea& h) {
  char at[48];
  std::snprintf(at, sizeof at, "%.1f,%.1f", static_cast<double>(Units(h.hit.x)),
                static_cast<double>(Units(h.hit.y)));
  auto* sel = ComponentCast<Selectable>(h.control);
  return PathOf(h.control->gameObject()) + " hit " + Size(h.hit) + " at " + at + " art " +
         Size(h.art) + (sel && !sel->IsInteractable() ? " off" : "");
}

// The size a check takes in dp (`min` keeps its default when none is given); an error when the
// argument is no size or the display's density is unknown, so nothing can be measured in dp.
std::optional<CommandResult> MinimumDp(const std::string& a, const char* command, float& min) {
  if (!a.empty()) {
    const float given = min;
    auto r = std::from_chars(a.data(), a.data() + a.size(), min);
    if (r.ec != std::errc() || r.ptr != a.data() + a.size() || !(min >= 0))
      return CommandResult::Error(std::string(command) + " takes a size in dp, e.g. " +
                                  std::to_string(static_cast<int>(given)));
  }
  if (!Display::Known())
    return CommandResult::Error(std::string(command) +
                                ": the display's density is not known (--display-inches or --dpi)");
  return std::nullopt;
}

struct Commands {
  Commands() {
    Driver::RegisterCommand(
        "print hits",
        [](const std::string&) {
          UiSystem::Layout();
          std::string out =
              Display::Known() ? "hits in dp\n" : "hits in window pixels (density unknown)\n";
          for (const HitArea& h : UiSystem::HitAreas()) out += Line(h) + "\n";
          return CommandResult::Ok(out);
        },
        "— every control a tap reaches: its hit area and art, in dp");
    Driver::RegisterCommand(
        "expect hits",
        [](const std::string& a) {
          float min = Display::MinTouchDp;
          if (auto error = MinimumDp(a, "expect hits", min)) return *error;
          UiSystem::Layout();
          const auto& hits = UiSystem::HitAreas();
          std::string faults;
          // A hundredth of a dp for the rounding of a halved gap.
          const float tol = 0.01f;
          for (size_t i = 0; i < hits.size(); ++i) {
            const HitArea& h = hits[i];
            if (Units(h.hit.width) < min - tol || Units(h.hit.height) < min - tol)
              faults += "; " + PathOf(h.control->gameObject()) + " " + Size(h.hit);
            for (size_t j = i + 1; j < hits.size(); ++j) {
              Rect o = Intersect(h.hit, hits[j].hit);
              if (Units(o.width) > tol && Units(o.height) > tol)
                faults += "; " + PathOf(h.control->gameObject()) + " overlaps " +
                          PathOf(hits[j].control->gameObject());
            }
          }
          char want[96];
          std::snprintf(want, sizeof want, "every hit area at least %gx%g dp, none overlapping",
                        static_cast<double>(min), static_cast<double>(min));
          return CommandResult::Expect(faults.empty(), want,
                                       faults.empty() ? "" : faults.substr(2));
        },
        "[MIN] — passes when every control's hit area is at least MIN dp (48) both ways, none "
        "overlapping");
    Driver::RegisterCommand(
        "expect reading",
        [](const std::string& a) {
          float min = Display::MinReadingDp;
          if (auto error = MinimumDp(a, "expect reading", min)) return *error;
          std::string faults;
          int seen = 0;
          SceneManager::ForEachObject(
              [&](GameObject& g) {
                if (!g.ActiveInHierarchy() || CanvasGroup::For(g).alpha <= 0) return;
                auto* t = g.GetComponent<Text>();
                if (!t || !t->reading || !t->enabled() || t->text.empty() ||
                    t->DrawnPixelSize() <= 0)
                  return;
                ++seen;
                const float dp = Display::ToDp(t->DrawnPixelSize());
                char b[48];
                std::snprintf(b, sizeof b, " %.1f dp", static_cast<double>(dp));
                if (dp < min - 0.05f) faults += "; " + PathOf(g) + b;
                // Drawn outside its box and the panel holding it, the text spills over
                // whatever lies beside.
                Rect box = t->rectTransform()->ScreenRect();
                if (auto* p = g.Parent() ? g.Parent()->GetComponent<RectTransform>() : nullptr)
                  box = Rect::MinMax(std::min(box.x, p->ScreenRect().x),
                                     std::min(box.y, p->ScreenRect().y),
                                     std::max(box.xMax(), p->ScreenRect().xMax()),
                                     std::max(box.yMax(), p->ScreenRect().yMax()));
                const Rect& ink = t->InkPixels();
                if (ink.x < box.x - 1 || ink.y < box.y - 1 || ink.xMax() > box.xMax() + 1 ||
                    ink.yMax() > box.yMax() + 1)
                  faults += "; " + PathOf(g) + " spills out of its box";
              },
              false);
          char want[64];
          std::snprintf(want, sizeof want, "reading text of at least %g dp, within its box",
                        static_cast<double>(min));
          if (faults.empty() && seen == 0)
            return CommandResult::Expect(false, want, "no reading text shown");
          return CommandResult::Expect(faults.empty(), want,
                                       faults.empty() ? "" : faults.substr(2));
        },
        "[MIN] — passes when every shown story or hint text was drawn at MIN dp (14) or more, "
        "within its box");
  }
};
const Commands kCommands;

}  // namespace
}  // namespace engine
