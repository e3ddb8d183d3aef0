#pragma once
// The UI's frame: layout, the pointer and drawing.
//
// Layout runs as one deferred pass: at the start of a frame (so the pointer meets the
// rectangles that were drawn) and again just before drawing (for what this frame's code
// changed). A canvas whose tree did not change since its last pass is not laid out again.
//
// The pointer (mouse, or the first touch) hits the topmost raycast target under it, in drawing
// order, skipping what a non-blocking canvas group or a clip rectangle hides. The hit goes to
// the nearest pointer handler on the target or its ancestors (a button, an input field); a
// target without a handler simply takes the pointer, so nothing behind it reacts. A click is
// a press and a release on the same handler.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Module.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiBatch.h"

namespace engine {

class Canvas;
class Graphic;
class PointerHandler;
class RectTransform;

// Where a tap reaches a control (a button, an input field), in window pixels (top left, y
// down). On a screen of known density (engine/app/Display.h) every control takes taps over at
// least Display::MinTouchDp both ways, whatever its art: the drawn rectangle grown evenly about
// its middle, cut halfway into the gap where it would meet a neighbour's, and grown on the far
// side by what a neighbour or the screen's edge took. The art itself always takes its own taps
// first, and a grown edge reaches only over what is drawn below the control, so an overlay
// still covers the page under it.
struct HitArea {
  Behaviour* control = nullptr;
  Rect art;  // the control's pointer targets, joined
  Rect hit;  // where a tap reaches it
};

class UiSystem {
 public:
  // The window size the UI lays out for: the app's, or one a test set.
  static Vector2 ScreenSize();
  static void SetScreenSize(Vector2 size);  // {0, 0}: follow the app again

  // The frame's steps; the EventSystem module calls them, tests may call them directly.
  static void BeginFrame();  // Layout() then ProcessPointer()
  static void Layout();      // lays out the canvases that changed
  static void ForceLayout(); // lays out every canvas now
  static void ProcessPointer();
  static void Build(UiBatch& batch);  // Layout(), then every canvas's drawing into `batch`
  static void Draw(Renderer& renderer);

  // The topmost raycast target at a window pixel (null when none); on a screen of known
  // density, a control's graphic also where its grown hit area takes the pixel.
  static Graphic* Raycast(Vector2 screenPixel);
  // The controls a tap can reach now (the middle of whose art is not covered), in drawing
  // order. The list is rebuilt by each call.
  static const std::vector<HitArea>& HitAreas();
  // The size both ways the hit areas are grown to, in window pixels (0: not grown).
  static float MinHitPixels();
  // Whether the pointer is over a raycast target now.
  static bool IsPointerOverUI();
  // The root canvases in drawing order.
  static std::vector<Canvas*> RootCanvases();

  // Counters for tests and benchmarks: canvas layout passes run since start.
  static std::uint64_t LayoutPasses();
  // Forget pointer state (between tests, on scene loads).
  static void Reset();
};

// The module that runs the UI inside the app: BeginFrame before any moment, the drawing
// after the world.
class EventSystem final : public Module {
 public:
  const char* Name() const override { return "EventSystem"; }
  int Order() const override { return 50; }
  bool Init(App& app) override;
  void Shutdown() override;
  void BeginFrame() override;

 private:
  int _pass = -1;
};

}  // namespace engine
