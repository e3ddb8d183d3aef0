/*
 * Holds keyboard, mouse, touch and typed-text state in one shared object and answers queries from
 * it. The setters record the current level of a key or button and also its edges, the changes
 * since the last BeginFrame. BeginFrame clears those edges, so it must run before the new frame's
 * events are fed in; run after them, it would wipe presses before they could be read.
 */
#include "engine/input/Input.h"

#include <array>
#include <cctype>
#include <cstdio>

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
// Kept outside State, so Reset leaves the installed hit test in place.
Input::UiHitTest g_uiHitTest = nullptr;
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
    // Opposite keys cancel: Left with D gives -1 + 1 = 0, while Left with A is still -1. An
    // unknown axis name gives 0.
    if (s.held[Idx(Key::Left)] || s.held[Idx(Key::A)]) v -= 1;
    if (s.held[Idx(Key::Right)] || s.held[Idx(Key::D)]) v += 1;
  } else if (axis == "Vertical") {
    if (s.held[Idx(Key::Down)] || s.held[Idx(Key::S)]) v -= 1;
    if (s.held[Idx(Key::Up)] || s.held[Idx(Key::W)]) v += 1;
  }
  return v;
}

// The key is used as an index unchecked, so it must be below Key::Count. The mouse queries differ:
// they return false for a button outside 0 to 4.
bool Input::GetKey(Key k) { return S().held[Idx(k)]; }
bool Input::GetKeyDown(Key k) { return S().down[Idx(k)]; }
bool Input::GetKeyUp(Key k) { return S().up[Idx(k)]; }
bool Input::AnyKeyDown() {
  for (bool b : S().down)
    if (b) return true;
  return false;
}

bool Input::AnyHeld() {
  const State& s = S();
  for (bool b : s.held)
    if (b) return true;
  for (bool b : s.mouse)
    if (b) return true;
  for (const Touch& t : s.touches)
    if (t.Held()) return true;
  return false;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().mouseUp[b]; }
Vector2 Input::MousePosition() { return S().mousePos; }
const std::vector<Touch>& Input::Touches() { return S().touches; }
const std::string& Input::TypedText() { return S().typed; }

const Touch* Input::FirstTouch() {
  // Testing pressedThisFrame as well keeps a tap visible when it begins and ends within one frame.
  // The result points into the touch list, so don't keep it past a call that changes the list.
  for (const Touch& t : S().touches)
    if (t.Held() || t.pressedThisFrame) return &t;
  return nullptr;
}

void Input::SetUiHitTest(UiHitTest test) { g_uiHitTest = test; }

bool Input::IsPointerOverUi() { return g_uiHitTest && g_uiHitTest(S().mousePos); }

bool Input::IsTouchOverUi() {
  const Touch* t = FirstTouch();
  return t && g_uiHitTest && g_uiHitTest(t->position);
}

std::string_view Input::KeyName(Key k) {
  static const char* const named[] = {"", "Escape", "Return", "Space", "Backspace", "Tab",
                                      "Left", "Right", "Up", "Down"};
  static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  int i = Idx(k);
  // The tables depend on the enum's order: the named keys run from 0 to Down, and letters and
  // digits each form an unbroken run. Key::C is 2 past Key::A and so picks "C".
  if (i >= 0 && i <= Idx(Key::Down)) return named[i];
  if (i >= Idx(Key::A) && i <= Idx(Key::Z)) return letters[i - Idx(Key::A)];
  if (i >= Idx(Key::Num0) && i <= Idx(Key::Num9)) return digits[i - Idx(Key::Num0)];
  return "";
}

namespace {
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

std::string Input::Describe() {
  auto& s = S();
  std::string out = "keys";
  bool any = false;
  // Index 0 has an empty name and would print as a stray space, so the loop starts at 1.
  for (int i = 1; i < kKeys; ++i)
    if (s.held[i]) {
      out += ' ';
      out += KeyName(static_cast<Key>(i));
      any = true;
    }
  if (!any) out += " none";
  out += " axes " + Number(GetAxisRaw("Horizontal")) + " " + Number(GetAxisRaw("Vertical"));
  out += std::string(" mouse ") + (s.mouse[0] ? "1" : "0") + " at " + Number(s.mousePos.x) + " " +
         Number(s.mousePos.y);
  if (const Touch* t = FirstTouch())
    out += " touch 1 at " + Number(t->position.x) + " " + Number(t->position.y);
  else
    out += " touch 0";
  return out;
}

Key Input::KeyFromName(std::string_view name) {
  std::string n;
  // The cast matters because tolower is undefined for negative char values, which non-ASCII bytes
  // can be.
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
  // Finished touches are dropped here, not when their end arrives, so they stay readable during
  // the frame they ended in. The rest turn Stationary until a new event updates them.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.pressedThisFrame = false;
  }
}

void Input::SetKey(Key k, bool isDown) {
  if (k == Key::None || k == Key::Count) return;
  auto& s = S();
  int i = Idx(k);
  // An edge needs a change of level, so a repeated press of a held key sets nothing. A press and
  // release within one frame leave both down and up set while held is false.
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
  Touch n = touch;
  // Derived from the phase, so whatever the caller put in this flag is overwritten.
  n.pressedThisFrame = touch.phase == TouchPhase::Began;
  for (auto& t : s.touches) {
    if (t.fingerId == touch.fingerId) {
      // A finger that went down this frame stays seen as pressed though it lifts at once.
      n.pressedThisFrame = n.pressedThisFrame || t.pressedThisFrame;
      // A finger that begins at one point and moves in the same frame still reads as Began, but at
      // the new position. Ended and Canceled are not masked, so BeginFrame can remove the touch.
      if (t.phase == TouchPhase::Began && (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary))
        n.phase = TouchPhase::Began;
      t = n;
      return;
    }
  }
  // Moves or ends of a finger never seen down (its press came before the app listened) are
  // taken as they come; a move counts as a finger down.
  s.touches.push_back(n);
}

void Input::AddTypedText(std::string_view text) { S().typed.append(text); }

// Going through the setters gives each held key and button its up edge. Touches and typed text are
// left alone.
void Input::ReleaseAll() {
  for (int i = 0; i < kKeys; ++i) SetKey(static_cast<Key>(i), false);
  for (int b = 0; b < kButtons; ++b) SetMouseButton(b, false);
}

// Unlike ReleaseAll, this raises no up edges: touches, typed text and pending edges are discarded
// too.
void Input::Reset() { S() = State{}; }

}  // namespace engine
