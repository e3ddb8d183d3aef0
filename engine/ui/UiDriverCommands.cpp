// Automation commands that work the UI the way a child does: taps go through the pointer at a
// node's centre in window pixels, typing goes into the focused field as typed text.
//
//   tapnode PATH    the first active node whose path ends with PATH (whole names joined by "/";
//                   a last segment ending in "#N" picks the N-th such node instead)
//   taptext TEXT    the first active, visible button whose label text (unshaped) is TEXT
//   type TEXT       into the focused input field
//   where node PATH / where text TEXT   the node's screen rectangle, for outside drivers
//   print tree      every canvas's nodes: name, whether active, texts and values
//   expect node PATH  fails unless an active node's path ends with PATH
#include <charconv>
#include <string>
#include <vector>

#include "engine/app/Driver.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

// "Opt#2" → ("Opt", 2); anything else → (segment, 0).
std::pair<std::string, int> Ordinal(const std::string& seg) {
  size_t hash = seg.rfind('#');
  if (hash == std::string::npos || hash + 1 >= seg.size()) return {seg, 0};
  int n = 0;
  auto r = std::from_chars(seg.data() + hash + 1, seg.data() + seg.size(), n);
  if (r.ec != std::errc() || r.ptr != seg.data() + seg.size() || n < 1) return {seg, 0};
  return {seg.substr(0, hash), n};
}

// Whether the names from the root to `g` end with `pattern`, name by name.
bool PathEndsWith(const GameObject& g, const std::vector<std::string>& pattern) {
  const GameObject* cur = &g;
  for (size_t i = pattern.size(); i-- > 0;) {
    if (!cur || cur->Name() != pattern[i]) return false;
    cur = cur->Parent();
  }
  return true;
}

// Active UI nodes matching PATH, in hierarchy order; `nth` is the ordinal asked for (0: any).
std::vector<GameObject*> Matches(const std::string& path, int& nth) {
  std::vector<std::string> pattern = Split(path);
  auto [last, n] = Ordinal(pattern.back());
  pattern.back() = last;
  nth = n;
  std::vector<GameObject*> out;
  SceneManager::ForEachObject(
      [&](GameObject& g) {
        if (g.ActiveInHierarchy() && g.GetComponent<RectTransform>() && PathEndsWith(g, pattern))
          out.push_back(&g);
      },
      false);
  return out;
}

GameObject* FindNode(const std::string& path) {
  int nth = 0;
  auto m = Matches(path, nth);
  if (nth > 0) return nth <= static_cast<int>(m.size()) ? m[static_cast<size_t>(nth - 1)] : nullptr;
  return m.empty() ? nullptr : m.front();
}

CommandResult TapAt(const RectTransform& rt) {
  Vector2 c = rt.ScreenCenter();
  return Driver::Execute("tap " + std::to_string(c.x) + " " + std::to_string(c.y));
}

Text* LabelOf(const GameObject& g) { return g.GetComponentInChildren<Text>(true); }

bool Visible(const GameObject& g) {
  auto* rt = g.GetComponent<RectTransform>();
  if (!rt || !rt->RootCanvas()) return false;
  Rect r = rt->ScreenRect();
  return r.width > 0 && r.height > 0 && CanvasGroup::For(g).alpha > 0;
}

// The first active, enabled and visible button whose label (unshaped) is `label`.
GameObject* FindButton(const std::string& label) {
  GameObject* found = nullptr;
  SceneManager::ForEachObject(
      [&](GameObject& g) {
        if (found || !g.ActiveInHierarchy()) return;
        auto* b = g.GetComponent<Button>();
        if (!b || !b->enabled()) return;
        Text* t = LabelOf(g);
        if (t && t->text == label && Visible(g)) found = &g;
      },
      false);
  return found;
}

// "X Y W H" of a node on screen, in pixels, for a driver outside the program that taps through
// the platform's own input (the browser test's touch screen).
CommandResult Where(GameObject* g, const std::string& what) {
  if (!g) return CommandResult::Error("where: no " + what);
  Rect r = g->GetComponent<RectTransform>()->ScreenRect();
  return CommandResult::Ok(std::to_string(r.x) + " " + std::to_string(r.y) + " " +
                           std::to_string(r.width) + " " + std::to_string(r.height));
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

void PrintNode(const GameObject& g, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += g.Name();
  if (!g.ActiveSelf()) out += " (inactive)";
  if (auto* f = g.GetComponent<InputField>()) out += " [input " + Quote(f->text()) + "]";
  else if (g.GetComponent<Button>()) out += " [button]";
  if (auto* t = g.GetComponent<Text>()) out += " " + Quote(t->text);
  out += "\n";
  if (!g.ActiveSelf()) return;  // what is hidden below an inactive node is not on screen
  for (auto& ch : g.Children())
    if (!ch->IsDestroying()) PrintNode(*ch, depth + 1, out);
}

struct Commands {
  Commands() {
    Driver::RegisterCommand(
        "tapnode",
        [](const std::string& a) {
          if (a.empty()) return CommandResult::Error("tapnode takes a node path");
          UiSystem::Layout();
          GameObject* g = FindNode(a);
          if (!g) return CommandResult::Error("tapnode: no active node '" + a + "'");
          return TapAt(*g->GetComponent<RectTransform>());
        },
        "PATH — taps the middle of the active UI node at PATH (\"UI/Card/Ok\")");
    Driver::RegisterCommand(
        "taptext",
        [](const std::string& a) {
          if (a.empty()) return CommandResult::Error("taptext takes a label text");
          UiSystem::Layout();
          GameObject* found = FindButton(a);
          if (!found)
            return CommandResult::Error("taptext: no visible button labelled '" + a + "'");
          return TapAt(*found->GetComponent<RectTransform>());
        },
        "TEXT — taps the visible button labelled TEXT");
    Driver::RegisterCommand(
        "type",
        [](const std::string& a) {
          if (!InputField::Focused()) return CommandResult::Error("type: no input field has focus");
          Input::AddTypedText(a);
          return CommandResult::Frames(1);
        },
        "TEXT — types TEXT into the focused input field");
    Driver::RegisterCommand(
        "where node",
        [](const std::string& a) {
          UiSystem::Layout();
          return Where(a.empty() ? nullptr : FindNode(a), "active node '" + a + "'");
        },
        "PATH — prints X Y W H, the screen rectangle of the active UI node at PATH");
    Driver::RegisterCommand(
        "where text",
        [](const std::string& a) {
          UiSystem::Layout();
          return Where(a.empty() ? nullptr : FindButton(a), "visible button labelled '" + a + "'");
        },
        "TEXT — prints X Y W H, the screen rectangle of the visible button labelled TEXT");
    Driver::RegisterCommand(
        "print tree",
        [](const std::string&) {
          UiSystem::Layout();
          std::string out;
          for (Canvas* c : UiSystem::RootCanvases()) PrintNode(c->gameObject(), 0, out);
          if (out.empty()) out = "(no canvas)";
          return CommandResult::Ok(out);
        },
        "— prints the UI: nodes, buttons, input fields and labels");
    Driver::RegisterCommand(
        "expect node",
        [](const std::string& a) {
          GameObject* g = a.empty() ? nullptr : FindNode(a);
          return CommandResult::Expect(g != nullptr, "an active node '" + a + "'", "none");
        },
        "PATH — passes when an active UI node is at PATH");
  }
};
const Commands kCommands;

}  // namespace
}  // namespace engine
