#pragma once
// Keys, axes, the mouse and touches for this frame. The app feeds it from SDL events; the
// automation driver feeds it the same way, so a script presses exactly what a child would.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
  None, Escape, Return, Space, Backspace, Tab,
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  long fingerId = 0;
  Vector2 position;  // window pixels, origin at the top left
  TouchPhase phase = TouchPhase::Began;
  // The finger went down this frame (still true when it also lifted within the frame, whose
  // phase then reads Ended).
  bool pressedThisFrame = false;
  // Down now: neither ended nor cancelled.
  bool Held() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

class Input {
 public:
  // "Horizontal" (Left/A = -1, Right/D = +1) and "Vertical" (Down/S = -1, Up/W = +1).
  static float GetAxisRaw(std::string_view axis);
  static bool GetKey(Key key);      // held
  static bool GetKeyDown(Key key);  // went down this frame
  static bool GetKeyUp(Key key);    // went up this frame
  static bool AnyKeyDown();
  // A key, a mouse button or a finger is held down.
  static bool AnyHeld();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();  // window pixels, origin at the top left
  static const std::vector<Touch>& Touches();
  // The first finger that is down, or that went down this frame even if it lifted again
  // before the frame began (a quick tap is seen once); null when there is none. A finger that
  // ended or was cancelled in an earlier frame is gone.
  static const Touch* FirstTouch();

  // Whether a UI element that takes the pointer lies under the mouse / under the first
  // touch (the UI answers; false when no UI is running). World code asks before it acts on
  // a press, so a tap on a button never walks the explorer.
  static bool IsPointerOverUi();
  static bool IsTouchOverUi();
  // The UI installs this: whether a raycast target lies under a window pixel.
  using UiHitTest = bool (*)(Vector2 screenPixel);
  static void SetUiHitTest(UiHitTest test);

  // What is held now, for the driver's `print input`: e.g.
  // "keys Right Up axes 1 1 mouse 0 at 800 450 touch 1 at 400 300".
  static std::string Describe();
  // Text typed this frame (UTF-8), for input fields.
  static const std::string& TypedText();

  // A key by its name in scripts: "Escape", "E", "Space", "Left", "Return", "Backspace", "7" ...
  static Key KeyFromName(std::string_view name);
  // The name scripts use for a key ("Left", "E", "7"); "" for None.
  static std::string_view KeyName(Key key);

  // ---- Feeding ----
  // Clears this frame's edges (went down/up, typed text, ended touches).
  static void BeginFrame();
  static void SetKey(Key key, bool down);
  static void SetMouseButton(int button, bool down);
  static void SetMousePosition(Vector2 position);
  // A finger event: Began adds (or restarts) the finger, Moved/Stationary move it, Ended and
  // Canceled end it; an ended finger leaves the list at the next BeginFrame.
  static void AddTouch(const Touch& touch);
  static void AddTypedText(std::string_view text);
  static void ReleaseAll();
  static void Reset();
};

}  // namespace engine
