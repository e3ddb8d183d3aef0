#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/app/App.h"
#include "engine/app/Display.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_MODULE(EventSystem);

namespace {
struct State {
  Vector2 screenOverride{0, 0};
  std::uint64_t layoutPasses = 0;
  Ref<Behaviour> hovered;  // the pointer handler under the pointer
  Ref<Behaviour> pressed;  // the handler the pointer went down on
  bool overUi = false;
  UiBatch batch;
  // The root canvases as each pass last found them; kept so a steady frame allocates nothing.
  std::vector<Canvas*> layoutRoots, raycastRoots, drawRoots;
  // The layout pass's lists, kept between passes so moving a panel allocates nothing. `sizes`
  // is a stack: each group measures its children on top of what its parents pushed.
  std::vector<LayoutSizes> sizes;
  std::vector<RectTransform*> placed;
  std::vector<Rect> rects;
  // The hit map's lists, kept so that building it on every pointer frame allocates nothing.
  struct Target {
    Rect rect;  // window pixels, clipped
    Rect clip;  // what clips it: the screen, a mask
    Graphic* graphic;
    Behaviour* handler;
  };
  std::vector<Target> targets;  // every pointer target, in drawing order
  std::vector<HitArea> hits;
  std::vector<int> hitTop;    // per hit area: its topmost target
  std::vector<Rect> hitClip;  // per hit area: what clips it (the screen, a mask)
};

void CollectRootCanvases(std::vector<Canvas*>& out);
State& S() {
  static State s;
  return s;
}

PointerHandler* HandlerOf(Behaviour* b) { return b ? ComponentCast<PointerHandler>(b) : nullptr; }

// The nearest enabled pointer handler on `g` or above it.
Behaviour* FindHandler(GameObject* g) {
  for (; g; g = g->Parent()) {
    for (auto& c : g->Components()) {
      auto* b = ComponentCast<Behaviour>(c.get());
      // A disabled handler does not end the climb; the press goes on to the next enabled one
      // further up.
      if (b && ComponentCast<PointerHandler>(b) && b->enabled() && b->IsAlive()) return b;
    }
  }
  return nullptr;
}
}  // namespace

// The layout pass. A friend of RectTransform and Canvas: it alone writes resolved rectangles.
class UiLayout {
 public:
  // Layout writes only resolved fields, none of which the signature covers, so a pass never makes
  // the next one necessary by itself.
  static void Run(bool force) {
    Vector2 screen = UiSystem::ScreenSize();
    CollectRootCanvases(S().layoutRoots);
    for (Canvas* c : S().layoutRoots) {
      std::uint64_t sig = Signature(*c, screen);
      if (!force && sig == c->_signature && c->_screen == screen) continue;
      c->_signature = sig;
      ++S().layoutPasses;
      LayoutCanvas(*c, screen);
    }
  }

 private:
  static void LayoutCanvas(Canvas& c, Vector2 screen) {
    c._screen = screen;
    c._scaleFactor = c.ScaleFactorFor(screen);
    Vector2 size = screen / c._scaleFactor;
    Rect local{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // The map puts the canvas's bottom left corner at 0, 0 whatever the pivot. A 1600x900 window
    // at scale factor 2 gives 800x450 units: the local rectangle starts at -400, -225 and the
    // origin 400, 225 brings that corner back to zero.
    UiAffine toCanvas{{size.x * 0.5f, size.y * 0.5f}, {1, 1}};
    if (auto* rt = c.GetComponent<RectTransform>()) {
      local = {-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y};
      toCanvas = {{size.x * rt->pivot.x, size.y * rt->pivot.y}, {1, 1}};
      rt->_rect = local;
      rt->_toCanvas = toCanvas;
      rt->_driven = false;
    }
    LayoutChildren(c.gameObject(), local, toCanvas);
  }

  // Whether a layout group gives this child a slot. Inactive, dying and ignoreLayout children take
  // none, and LayoutChildren and Measure must agree on this, so both ask here.
  static bool Placed(const GameObject& ch, RectTransform*& rt) {
    rt = ch.GetComponent<RectTransform>();
    if (!rt || !ch.ActiveSelf() || ch.IsDestroying()) return false;
    auto* le = ch.GetComponent<LayoutElement>();
    return !(le && le->ignoreLayout);
  }

  // Works from the leaves up: a group's size comes from its children's sizes, a label's from its
  // text. A group on the same object takes precedence over a Text.
  static LayoutSizes Measure(GameObject& g) {
    LayoutSizes s;
    if (auto* rt = g.GetComponent<RectTransform>()) s.current = rt->sizeDelta;
    if (auto* grp = g.GetComponent<LayoutGroup>()) {
      std::vector<LayoutSizes>& stack = S().sizes;
      // Marks where this group's entries begin. With two sizes already pushed by outer groups,
      // base is 2, three children fill entries 2 to 4, and the resize below takes just those three
      // off again.
      const size_t base = stack.size();
      for (auto& ch : g.Children()) {
        RectTransform* crt;
        if (!Placed(*ch, crt)) continue;
        LayoutSizes k = Measure(*ch);  // may grow the stack: push only once it is back
        stack.push_back(k);
      }
      // The span is made only after the last push, since a push can reallocate the vector and
      // leave an earlier span dangling.
      LayoutSizes m = grp->Measure(std::span<const LayoutSizes>(stack).subspan(base));
      stack.resize(base);
      s.min = m.min;
      s.preferred = m.preferred;
      s.flexible = m.flexible;
    } else if (auto* t = g.GetComponent<Text>()) {
      s.preferred = t->PreferredSize();
    }
    // Explicit values come last and win; a negative one means unset. A group that measures 200x40
    // with preferredWidth 150 and preferredHeight -1 reports 150x40.
    if (auto* le = g.GetComponent<LayoutElement>()) {
      if (le->minWidth >= 0) s.min.x = le->minWidth;
      if (le->minHeight >= 0) s.min.y = le->minHeight;
      if (le->preferredWidth >= 0) s.preferred.x = le->preferredWidth;
      if (le->preferredHeight >= 0) s.preferred.y = le->preferredHeight;
      if (le->flexibleWidth >= 0) s.flexible.x = le->flexibleWidth;
      if (le->flexibleHeight >= 0) s.flexible.y = le->flexibleHeight;
    }
    return s;
  }

  // Works from the root down. `rect` is the parent's rectangle around its own pivot and `toCanvas`
  // maps that space to canvas units. A group first hands rectangles to the children it places; the
  // loop after it resolves the others from their anchors.
  static void LayoutChildren(GameObject& g, const Rect& rect, const UiAffine& toCanvas) {
    LayoutGroup* grp = g.GetComponent<RectTransform>() ? g.GetComponent<LayoutGroup>() : nullptr;
    if (grp) {
      // Done with the lists before recursing below, so every level reuses the same ones.
      State& st = S();
      const size_t base = st.sizes.size();
      st.placed.clear();
      for (auto& ch : g.Children()) {
        RectTransform* crt;
        if (!Placed(*ch, crt)) continue;
        LayoutSizes k = Measure(*ch);
        st.sizes.push_back(k);
        st.placed.push_back(crt);
      }
      // Arrange has to leave one rectangle per size, in the same order, because the loop below
      // pairs them by index.
      grp->Arrange(rect, std::span<const LayoutSizes>(st.sizes).subspan(base), st.rects);
      st.sizes.resize(base);
      for (size_t i = 0; i < st.placed.size(); ++i) {
        st.placed[i]->_driven = true;
        st.placed[i]->_drivenRect = st.rects[i];
      }
    }
    for (auto& chp : g.Children()) {
      GameObject& ch = *chp;
      if (!ch.ActiveSelf() || ch.IsDestroying()) continue;
      auto* rt = ch.GetComponent<RectTransform>();
      if (!rt) {
        LayoutChildren(ch, rect, toCanvas);  // a plain object passes its parent's rectangle on
        continue;
      }
      Vector2 pivotPos;
      Rect r;
      // The flag may be left from an earlier pass, so the group and ignoreLayout are checked again
      // here, and the anchor branch clears it.
      bool driven = grp && rt->_driven;
      auto* le = ch.GetComponent<LayoutElement>();
      if (driven && !(le && le->ignoreLayout)) {
        r = rt->_drivenRect;
        pivotPos = {r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
      } else {
        rt->_driven = false;
        r = RectTransform::Resolve(rect, rt->anchorMin, rt->anchorMax, rt->pivot,
                                   rt->anchoredPosition, rt->sizeDelta, &pivotPos);
      }
      Vector3 sc = ch.transform().localScale;
      // Moves the rectangle so that the node's pivot is its own 0, 0. A driven rectangle at x
      // -100, 50 wide, with pivot 0.5 has its pivot at -75, so it is stored from -25 to 25.
      rt->_rect = {r.x - pivotPos.x, r.y - pivotPos.y, r.width, r.height};
      // Scales multiply down the tree: 0.5 inside 2 comes out as 1. They change the map only, not
      // the size a group measures or the rectangle stored above.
      rt->_toCanvas = {toCanvas.Apply(pivotPos), {toCanvas.scale.x * sc.x, toCanvas.scale.y * sc.y}};
      LayoutChildren(ch, rt->_rect, rt->_toCanvas);
    }
  }

  static void HashTree(FieldHasher& h, GameObject& g) {
    h.Add(&g);
    h.Add(g.ChildCount());
    const Vector3& sc = g.transform().localScale;
    h.Add(sc);
    for (auto& c : g.Components()) {
      Component* p = c.get();
      // The layout components' own field lists, so a field added to one is an input at once.
      if (ComponentCast<RectTransform>(p) || ComponentCast<LayoutGroup>(p) ||
          ComponentCast<LayoutElement>(p)) {
        FieldHashVisitor v(h);
        p->VisitFields(v);
      } else if (auto* t = ComponentCast<Text>(p)) {
        // A label's natural size feeds the lists it sits in; its colour does not.
        if (g.Parent() && g.Parent()->GetComponent<LayoutGroup>()) t->HashSizeInputs(h);
      }
    }
    for (auto& ch : g.Children()) {
      if (!ch->ActiveSelf() || ch->IsDestroying()) continue;
      HashTree(h, *ch);
    }
  }

  static std::uint64_t Signature(Canvas& c, Vector2 screen) {
    FieldHasher h;
    h.Add(screen);
    h.Add(c.referenceResolution);
    h.Add(c.matchWidthOrHeight);
    HashTree(h, c.gameObject());
    return h.h;
  }
};

// ---- UiSystem ----

Vector2 UiSystem::ScreenSize() {
  // An override counts only when both sides are positive, which is how {0, 0} switches it off. A
  // renderer with an empty output is passed over for the app, and the fixed size at the end lets
  // layout run with neither.
  if (S().screenOverride.x > 0 && S().screenOverride.y > 0) return S().screenOverride;
  if (Renderer* r = Renderer::Current()) {
    Vector2 o = r->OutputSize();
    if (o.x > 0 && o.y > 0) return o;
  }
  if (App* app = App::Current()) return app->ScreenSize();
  return {1600, 900};
}

void UiSystem::SetScreenSize(Vector2 size) { S().screenOverride = size; }

std::vector<Canvas*> UiSystem::RootCanvases() {
  std::vector<Canvas*> out;
  CollectRootCanvases(out);
  return out;
}

namespace {
// Nested canvases are not listed; the walk of their root reaches them. The strict comparison in
// the sort keeps ties in place: orders 5, 0, 5 become 0, then the first 5, then the second.
void CollectRootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  SceneManager::ForEachObject(
      [&](GameObject& g) {
        if (!g.ActiveInHierarchy()) return;
        if (auto* c = g.GetComponent<Canvas>(); c && c->IsRoot()) out.push_back(c);
      },
      false);
  // By sorting order, ties in hierarchy order. An insertion sort: there are a handful of
  // canvases, and std::stable_sort would ask the heap for a buffer every frame.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
      std::swap(out[j], out[j - 1]);
}
}  // namespace

void UiSystem::Layout() { UiLayout::Run(false); }
void UiSystem::ForceLayout() { UiLayout::Run(true); }
std::uint64_t UiSystem::LayoutPasses() { return S().layoutPasses; }

void UiSystem::BeginFrame() {
  Layout();
  ProcessPointer();
}

namespace {
// Walks a canvas in drawing order, handing each node its inherited state.
struct WalkState {
  float alpha = 1;
  bool blocks = true;
  // Until this is set `clip` means nothing. No clip hides nothing, whereas an empty one hides
  // everything.
  bool clipped = false;
  Rect clip;  // canvas units
};

// Visits nodes in drawing order and overwrites `hit`, so the last match is the topmost. The state
// is passed by value: a mask or group affects its own node and what lies below it, not its
// siblings.
void RaycastNode(GameObject& g, WalkState st, Vector2 p, Graphic*& hit) {
  if (!g.ActiveSelf() || g.IsDestroying()) return;
  // Once false this stays false further down; a nested group cannot turn blocking on again.
  g.ForEachComponent<CanvasGroup>([&](CanvasGroup* cg) { st.blocks = st.blocks && cg->blocksRaycasts; });
  auto* rt = g.GetComponent<RectTransform>();
  if (rt && g.GetComponent<RectMask>()) {
    Rect r = rt->CanvasRect();
    st.clip = st.clipped ? Intersect(st.clip, r) : r;
    st.clipped = true;
  }
  if (st.blocks && rt && (!st.clipped || st.clip.Contains(p))) {
    g.ForEachComponent<Graphic>([&](Graphic* gr) {
      if (gr->enabled() && gr->raycastTarget && rt->CanvasRect().Contains(p)) hit = gr;
    });
  }
  // Children are tried even when the point misses this node, since they may reach outside its
  // rectangle.
  for (size_t i = 0; i < g.ChildCount(); ++i) RaycastNode(*g.Child(i), st, p, hit);
}
}  // namespace

namespace {
Rect ToScreen(const Canvas& c, const Rect& r) {
  float k = c.scaleFactor();
  return {r.x * k, c.ScreenSize().y - r.yMax() * k, r.width * k, r.height * k};
}

Rect Union(const Rect& a, const Rect& b) {
  return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.xMax(), b.xMax()),
                      std::max(a.yMax(), b.yMax()));
}

// Every pointer target in drawing order, as the raycast would meet them.
void CollectTargets(GameObject& g, WalkState st, const Canvas& canvas, Rect screenClip) {
  if (!g.ActiveSelf() || g.IsDestroying()) return;
  g.ForEachComponent<CanvasGroup>(
      [&](CanvasGroup* cg) { st.blocks = st.blocks && cg->blocksRaycasts; });
  auto* rt = g.GetComponent<RectTransform>();
  if (rt && g.GetComponent<RectMask>()) {
    Rect r = rt->CanvasRect();
    st.clip = st.clipped ? Intersect(st.clip, r) : r;
    st.clipped = true;
  }
  if (st.blocks && rt) {
    Rect clip = st.clipped ? Intersect(screenClip, ToScreen(canvas, st.clip)) : screenClip;
    g.ForEachComponent<Graphic>([&](Graphic* gr) {
      if (!gr->enabled() || !gr->raycastTarget) return;
      Rect r = Intersect(ToScreen(canvas, rt->CanvasRect()), clip);
      if (r.width <= 0 || r.height <= 0) return;
      S().targets.push_back({r, clip, gr, FindHandler(&gr->gameObject())});
    });
  }
  for (size_t i = 0; i < g.ChildCount(); ++i) CollectTargets(*g.Child(i), st, canvas, screenClip);
}

// The topmost target at `p`, or -1.
int TopTarget(Vector2 p) {
  const auto& t = S().targets;
  for (size_t i = t.size(); i-- > 0;)
    if (t[i].rect.Contains(p)) return static_cast<int>(i);
  return -1;
}

// Grows `r` evenly about its middle to at least `min` both ways.
Rect Grown(const Rect& r, float min) {
  float dx = std::max(0.0f, min - r.width) * 0.5f, dy = std::max(0.0f, min - r.height) * 0.5f;
  return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

// Where two controls' hit areas meet, each keeps its side of the middle of the gap between their
// art, across whichever way the gap is wider. Art that itself overlaps is left as it is.
void Separate(HitArea& a, HitArea& b) {
  if (!a.hit.Overlaps(b.hit)) return;
  float gx = std::max(b.art.x - a.art.xMax(), a.art.x - b.art.xMax());
  float gy = std::max(b.art.y - a.art.yMax(), a.art.y - b.art.yMax());
  if (gx < 0 && gy < 0) return;
  if (gx >= gy) {
    HitArea& l = a.art.x < b.art.x ? a : b;
    HitArea& r = a.art.x < b.art.x ? b : a;
    float mid = (l.art.xMax() + r.art.x) * 0.5f;
    l.hit = Rect::MinMax(l.hit.x, l.hit.y, std::min(l.hit.xMax(), mid), l.hit.yMax());
    r.hit = Rect::MinMax(std::max(r.hit.x, mid), r.hit.y, r.hit.xMax(), r.hit.yMax());
  } else {
    HitArea& t = a.art.y < b.art.y ? a : b;
    HitArea& u = a.art.y < b.art.y ? b : a;
    float mid = (t.art.yMax() + u.art.y) * 0.5f;
    t.hit = Rect::MinMax(t.hit.x, t.hit.y, t.hit.xMax(), std::min(t.hit.yMax(), mid));
    u.hit = Rect::MinMax(u.hit.x, std::max(u.hit.y, mid), u.hit.xMax(), u.hit.yMax());
  }
}

// What one side lost to a neighbour or an edge, the other side gains, as far as it is free.
void Rebalance(Rect& hit, const Rect& want, float min) {
  auto axis = [min](float& lo, float& hi, float wantLo, float wantHi) {
    float short_ = min - (hi - lo);
    if (short_ <= 0) return;
    if (lo > wantLo && hi >= wantHi)
      hi += short_;
    else if (hi < wantHi && lo <= wantLo)
      lo -= short_;
  };
  float x0 = hit.x, x1 = hit.xMax(), y0 = hit.y, y1 = hit.yMax();
  axis(x0, x1, want.x, want.xMax());
  axis(y0, y1, want.y, want.yMax());
  hit = Rect::MinMax(x0, y0, x1, y1);
}

void BuildHitMap() {
  State& s = S();
  s.targets.clear();
  s.hits.clear();
  s.hitTop.clear();
  s.hitClip.clear();
  Vector2 screen = UiSystem::ScreenSize();
  const Rect screenRect{0, 0, screen.x, screen.y};
  CollectRootCanvases(s.raycastRoots);
  for (Canvas* c : s.raycastRoots) CollectTargets(c->gameObject(), WalkState{}, *c, screenRect);

  // Join each control's targets; keep the controls whose middle a tap reaches.
  std::vector<Rect>& clips = s.hitClip;
  for (size_t i = 0; i < s.targets.size(); ++i) {
    const auto& t = s.targets[i];
    if (!t.handler) continue;
    size_t k = 0;
    while (k < s.hits.size() && s.hits[k].control != t.handler) ++k;
    if (k == s.hits.size()) {
      s.hits.push_back({t.handler, t.rect, t.rect});
      s.hitTop.push_back(static_cast<int>(i));
      clips.push_back(t.clip);
    } else {
      s.hits[k].art = Union(s.hits[k].art, t.rect);
      s.hitTop[k] = static_cast<int>(i);
      clips[k] = Union(clips[k], t.clip);
    }
  }
  size_t kept = 0;
  for (size_t k = 0; k < s.hits.size(); ++k) {
    int top = TopTarget(s.hits[k].art.Center());
    if (top < 0 || s.targets[static_cast<size_t>(top)].handler != s.hits[k].control) continue;
    s.hits[kept] = s.hits[k];
    s.hitTop[kept] = s.hitTop[k];
    clips[kept] = clips[k];
    ++kept;
  }
  s.hits.resize(kept);
  s.hitTop.resize(kept);
  clips.resize(kept);

  const float min = UiSystem::MinHitPixels();
  if (min <= 0) return;
  auto separateAll = [&s](size_t only) {
    for (size_t i = 0; i < s.hits.size(); ++i)
      for (size_t j = i + 1; j < s.hits.size(); ++j)
        if (only == SIZE_MAX || i == only || j == only) Separate(s.hits[i], s.hits[j]);
  };
  for (size_t k = 0; k < s.hits.size(); ++k)
    s.hits[k].hit = Intersect(Grown(s.hits[k].art, min), s.hitClip[k]);
  separateAll(SIZE_MAX);
  for (size_t k = 0; k < s.hits.size(); ++k) {
    HitArea& h = s.hits[k];
    Rect before = h.hit;
    Rebalance(h.hit, Grown(h.art, min), min);
    h.hit = Intersect(h.hit, s.hitClip[k]);
    if (!(h.hit == before)) separateAll(k);
  }
}
}  // namespace

float UiSystem::MinHitPixels() {
  return Display::MinTouchDp * Display::PixelsPerDp();
}

const std::vector<HitArea>& UiSystem::HitAreas() {
  BuildHitMap();
  return S().hits;
}

Graphic* UiSystem::Raycast(Vector2 px) {
  if (MinHitPixels() > 0) {
    BuildHitMap();
    State& s = S();
    int top = TopTarget(px);
    if (top >= 0 && s.targets[static_cast<size_t>(top)].handler)
      return s.targets[static_cast<size_t>(top)].graphic;
    // Beyond any art: the grown area of a control drawn above what is here, if one reaches.
    int best = -1;
    for (size_t k = 0; k < s.hits.size(); ++k)
      if (s.hitTop[k] > top && s.hitTop[k] > best && s.hits[k].hit.Contains(px)) best = s.hitTop[k];
    if (best >= 0) return s.targets[static_cast<size_t>(best)].graphic;
    return top >= 0 ? s.targets[static_cast<size_t>(top)].graphic : nullptr;
  }
  Graphic* hit = nullptr;
  CollectRootCanvases(S().raycastRoots);
  for (Canvas* c : S().raycastRoots) {
    Vector2 p = c->ScreenToCanvas(px);
    RaycastNode(c->gameObject(), WalkState{}, p, hit);
  }
  return hit;
}

bool UiSystem::IsPointerOverUI() { return S().overUi; }

void UiSystem::ProcessPointer() {
  auto& s = S();
  const auto& touches = Input::Touches();
  bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
  Vector2 pos = Input::MousePosition();
  if (!touches.empty()) {
    pos = touches.front().position;
    for (auto& t : touches) {
      down = down || t.phase == TouchPhase::Began || t.pressedThisFrame;
      up = up || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    }
  }
  Graphic* hit = Raycast(pos);
  s.overUi = hit != nullptr;
  Behaviour* handler = hit ? FindHandler(&hit->gameObject()) : nullptr;

  if (s.hovered.Get() != handler) {
    if (auto* old = HandlerOf(s.hovered.Get())) old->OnPointerExit();
    s.hovered = handler;
    if (auto* h = HandlerOf(handler)) h->OnPointerEnter();
  }
  if (down) {
    // A press anywhere but on the focused field ends its editing.
    InputField* focused = InputField::Focused();
    if (focused && focused != handler) focused->DeactivateInputField();
    s.pressed = handler;
    if (auto* h = HandlerOf(handler)) h->OnPointerDown();
  }
  if (up) {
    Behaviour* pressed = s.pressed.Get();
    s.pressed = nullptr;
    if (auto* p = HandlerOf(pressed)) {
      p->OnPointerUp();
      if (pressed == handler && pressed->IsActiveAndEnabled()) p->OnPointerClick();
    }
  }
}

// Drops the targets without sending them an exit or an up. A test's screen size goes too and has
// to be set again; the layout pass counter carries on.
void UiSystem::Reset() {
  auto& s = S();
  s.hovered = nullptr;
  s.pressed = nullptr;
  s.overUi = false;
  s.screenOverride = {0, 0};
}

namespace {
// Draws the node's graphics, then its children over them, then the caret over both. Alphas
// multiply on the way down: 0.5 inside 0.5 draws at 0.25.
void DrawNode(GameObject& g, WalkState st, const Canvas& canvas, UiBatch& batch) {
  if (!g.ActiveSelf() || g.IsDestroying()) return;
  g.ForEachComponent<CanvasGroup>([&](CanvasGroup* cg) { st.alpha *= cg->alpha; });
  // Leaves out the whole subtree. RaycastNode does not look at alpha, so a faded-out panel still
  // takes the pointer unless its group stops blocking.
  if (st.alpha <= 0) return;
  auto* rt = g.GetComponent<RectTransform>();
  if (rt && g.GetComponent<RectMask>()) {
    // Here the clip is in window pixels, as UiRun expects, while RaycastNode keeps its clip in
    // canvas units.
    Rect r = rt->ScreenRect();
    st.clip = st.clipped ? Intersect(st.clip, r) : r;
    st.clipped = true;
  }
  // Points into this call's own `st`, so a graphic may use the clip during Draw but must not keep
  // the pointer.
  UiDrawState ds{&canvas, st.alpha, st.clipped ? &st.clip : nullptr};
  if (rt) {
    g.ForEachComponent<Graphic>([&](Graphic* gr) {
      if (gr->enabled()) gr->Draw(batch, ds);
    });
  }
  for (size_t i = 0; i < g.ChildCount(); ++i) DrawNode(*g.Child(i), st, canvas, batch);
  if (auto* f = g.GetComponent<InputField>(); f && f->isFocused()) {
    Rect caret;
    if (f->CaretRect(caret)) {
      // Without a viewport the caret is clipped to itself, which cuts nothing; masks further up
      // still narrow it on the next line.
      Rect clip = f->textViewport ? f->textViewport->ScreenRect() : caret;
      if (st.clipped) clip = Intersect(clip, st.clip);
      Color c = f->customCaretColor ? f->caretColor : Color{0.2f, 0.2f, 0.2f, 1};
      c.a *= st.alpha;
      batch.Rectangle(nullptr, &clip, caret, {0, 0, 1, 1}, c);
    }
  }
}
}  // namespace

// Adds to whatever `batch` already holds; clearing it is the caller's job, as Draw does.
void UiSystem::Build(UiBatch& batch) {
  Layout();
  CollectRootCanvases(S().drawRoots);
  for (Canvas* c : S().drawRoots) DrawNode(c->gameObject(), WalkState{}, *c, batch);
}

void UiSystem::Draw(Renderer& renderer) {
  UiBatch& b = S().batch;
  b.Clear();
  const std::uint64_t page = Font::PageChanges();
  Build(b);
  if (Font::PageChanges() != page) {
    // New words grew or rebuilt the glyph page part way: the words and flat colours drawn
    // before that point at the wrong texels. Once more, with every glyph now in place.
    b.Clear();
    Build(b);
  }
  b.Submit(renderer);
}

// ---- The module ----

bool EventSystem::Init(App&) {
  _pass = Renderer::AddPass(Renderer::kUiPass, [](Renderer& r) { UiSystem::Draw(r); });
  return true;
}

void EventSystem::Shutdown() {
  if (_pass >= 0) Renderer::RemovePass(_pass);
  // Back to the unregistered value, so a second Shutdown does not remove the pass twice.
  _pass = -1;
  UiSystem::Reset();
}

void EventSystem::BeginFrame() { UiSystem::BeginFrame(); }

}  // namespace engine
