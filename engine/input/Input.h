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
};

class Input {
 public:
  // "Horizontal" (Left/A = -1, Right/D = +1) and "Vertical" (Down/S = -1, Up/W = +1).
  static float GetAxisRaw(std::string_view axis);
  static bool GetKey(Key key);      // held
  static bool GetKeyDown(Key key);  // went down this frame
  static bool GetKeyUp(Key key);    // went up this frame
  static bool AnyKeyDown();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();  // window pixels, origin at the top left
  static const std::vector<Touch>& Touches();
  // Text typed this frame (UTF-8), for input fields.
  static const std::string& TypedText();

  // A key by its name in scripts: "Escape", "E", "Space", "Left", "Return", "Backspace", "7" ...
  static Key KeyFromName(std::string_view name);

  // ---- Feeding ----
  // Clears this frame's edges (went down/up, typed text, ended touches).
  static void BeginFrame();
  static void SetKey(Key key, bool down);
  static void SetMouseButton(int button, bool down);
  static void SetMousePosition(Vector2 position);
  static void AddTouch(const Touch& touch);
  static void AddTypedText(std::string_view text);
  static void ReleaseAll();
  static void Reset();
};

}  // namespace engine
