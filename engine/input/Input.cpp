/*
 * Holds the input state that the feeding calls write and the queries read. Setters compare each
 * new state with the held one and record a down or up edge only when it changes. BeginFrame wipes
 * those edges but keeps what is held, so it has to run before a frame's events are fed, not after.
 */
#include "engine/input/Input.h"

#include <array>
#include <cctype>

namespace engine {
namespace {
constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kButtons = 5;
struct State {
  std::array<bool, kKeys> held{}, down{}, up{};
  std::array<bool, kButtons> mouse{}, mouseDown{}, mouseUp{};
  Vector2 mousePos;
  std::vector<Touch> touches;
  std::string typed;
};
State& S() {
  static State s;
  return s;
}
int Idx(Key k) { return static_cast<int>(k); }
}  // namespace

float Input::GetAxisRaw(std::string_view axis) {
  auto& s = S();
  float v = 0;
  if (axis == "Horizontal") {
    // Left and A together still give -1, while opposite directions cancel to 0. An unknown axis
    // name also gives 0.
    if (s.held[Idx(Key::Left)] || s.held[Idx(Key::A)]) v -= 1;
    if (s.held[Idx(Key::Right)] || s.held[Idx(Key::D)]) v += 1;
  } else if (axis == "Vertical") {
    if (s.held[Idx(Key::Down)] || s.held[Idx(Key::S)]) v -= 1;
    if (s.held[Idx(Key::Up)] || s.held[Idx(Key::W)]) v += 1;
  }
  return v;
}

bool Input::GetKey(Key k) { return S().held[Idx(k)]; }
bool Input::GetKeyDown(Key k) { return S().down[Idx(k)]; }
bool Input::GetKeyUp(Key k) { return S().up[Idx(k)]; }
bool Input::AnyKeyDown() {
  for (bool b : S().down)
    if (b) return true;
  return false;
}

// The range test comes first, so an unknown button reads as false instead of indexing past the
// array.
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().mouseUp[b]; }
Vector2 Input::MousePosition() { return S().mousePos; }
const std::vector<Touch>& Input::Touches() { return S().touches; }
const std::string& Input::TypedText() { return S().typed; }

Key Input::KeyFromName(std::string_view name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "escape" || n == "esc" || n == "back") return Key::Escape;
  if (n == "return" || n == "enter") return Key::Return;
  if (n == "space") return Key::Space;
  if (n == "backspace") return Key::Backspace;
  if (n == "tab") return Key::Tab;
  if (n == "left") return Key::Left;
  if (n == "right") return Key::Right;
  if (n == "up") return Key::Up;
  if (n == "down") return Key::Down;
  // Relies on the letters, and below them the digits, being consecutive in Key: "d" gives A + 3,
  // which is D.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(Idx(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<Key>(Idx(Key::Num0) + (n[0] - '0'));
  return Key::None;
}

void Input::BeginFrame() {
  auto& s = S();
  s.down.fill(false);
  s.up.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.typed.clear();
  // A finished touch stays readable until the next frame begins, so its end can be seen once
  // before it is dropped.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // A finger that sends no new report this frame counts as resting.
  for (auto& t : s.touches) t.phase = TouchPhase::Stationary;
}

void Input::SetKey(Key k, bool isDown) {
  // Count is one past the last array slot, and None must never appear pressed.
  if (k == Key::None || k == Key::Count) return;
  auto& s = S();
  int i = Idx(k);
  // A repeated press of a held key makes no new edge. A press and release within one frame leaves
  // both edges set with held false, so a quick tap is not lost.
  if (isDown && !s.held[i]) s.down[i] = true;
  if (!isDown && s.held[i]) s.up[i] = true;
  s.held[i] = isDown;
}

void Input::SetMouseButton(int b, bool isDown) {
  if (b < 0 || b >= kButtons) return;
  auto& s = S();
  if (isDown && !s.mouse[b]) s.mouseDown[b] = true;
  if (!isDown && s.mouse[b]) s.mouseUp[b] = true;
  s.mouse[b] = isDown;
}

void Input::SetMousePosition(Vector2 p) { S().mousePos = p; }

void Input::AddTouch(const Touch& touch) {
  auto& s = S();
  // Keeps one entry per finger: a later report replaces the earlier one in place.
  for (auto& t : s.touches) {
    if (t.fingerId == touch.fingerId) {
      t = touch;
      return;
    }
  }
  s.touches.push_back(touch);
}

void Input::AddTypedText(std::string_view text) { S().typed.append(text); }

void Input::ReleaseAll() {
  // Going through the setters gives each held key or button its up edge, which Reset does not.
  for (int i = 0; i < kKeys; ++i) SetKey(static_cast<Key>(i), false);
  for (int b = 0; b < kButtons; ++b) SetMouseButton(b, false);
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
