// What the page around the browser build calls into (tools/web/pre.js): the phone's back
// gesture, the text a phone keyboard sends, the page being hidden, and one automation command
// at a time for the browser test. Nothing here exists in the desktop build.
#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstring>
#include <string>

#include "engine/app/Driver.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/text/Utf8.h"

namespace {

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
  // Down and up in one frame still counts as a press: the game reads presses, not holds.
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

}  // namespace

extern "C" {

// The page is going away or out of sight: what the child did must be on disk (and from there
// in IndexedDB) before the browser may drop the tab.
EMSCRIPTEN_KEEPALIVE void kadiro_page_hidden() {
  if (engine::Prefs::Dirty()) engine::Prefs::Save();
}

// The back gesture, the browser's back button or the phone's back key.
EMSCRIPTEN_KEEPALIVE void kadiro_back() {
  PushKey(SDLK_AC_BACK);
}

// Text from the phone's keyboard, which reaches the page as input events rather than keys.
EMSCRIPTEN_KEEPALIVE void kadiro_type(const char* text) {
  if (!text) return;
  std::string_view rest(text);
  // A text event holds a few bytes; longer text goes in pieces cut between characters.
  constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
  while (!rest.empty()) {
    size_t cut = 0;
    for (size_t i = 0; i < rest.size();) {
      size_t next = i;
      engine::utf8::Next(rest, next);
      if (next > kRoom) break;
      cut = i = next;
    }
    if (cut == 0) break;  // a broken sequence longer than an event: drop the rest
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, rest.data(), cut);
    SDL_PushEvent(&e);
    rest.remove_prefix(cut);
  }
}

EMSCRIPTEN_KEEPALIVE void kadiro_erase() {
  PushKey(SDLK_BACKSPACE);
}

// Whether a text field has asked for the keyboard (the page then focuses its own text box).
EMSCRIPTEN_KEEPALIVE int kadiro_keyboard_wanted() {
  return SDL_IsTextInputActive() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double kadiro_frames() {
  return static_cast<double>(engine::Time::FrameCount());
}

// One automation command ("print screen", "where text …"), answered at once: its output, or
// "error: …" / "fail: …". Waiting commands are not waited for.
EMSCRIPTEN_KEEPALIVE const char* kadiro_run(const char* line) {
  static std::string answer;
  engine::CommandResult r = engine::Driver::Execute(line ? line : "");
  switch (r.kind) {
    case engine::CommandResult::Kind::Ok:
      answer = r.output;
      break;
    case engine::CommandResult::Kind::Error:
      answer = "error: " + r.message;
      break;
    case engine::CommandResult::Kind::ExpectFailed:
      answer = "fail: " + r.message;
      break;
  }
  return answer.c_str();
}
}
#endif
