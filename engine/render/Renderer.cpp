#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <memory>

#include "engine/app/App.h"
#include "engine/app/Display.h"
#include "engine/app/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/LeakCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartClock.h"
#include "engine/core/StartHooks.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

ENGINE_MODULE(Renderer);

namespace {
Renderer* g_current = nullptr;
// Counts across renderers, so two of them do not share a generation and a handle made for one is
// not taken for the other's.
std::uint64_t g_generations = 0;

struct PassEntry {
  int id;
  int order;
  Renderer::Pass pass;
};
// A function-local static, because AddPass runs during static initialisation, when a plain global
// might not be built yet.
std::vector<PassEntry>& Passes() {
  static std::vector<PassEntry> p;
  return p;
}
int g_nextPassId = 1;

const int g_worldPass = Renderer::AddPass(Renderer::kWorldPass, [](Renderer& r) { r.DrawWorld(); });

Uint8 Byte(float v) {
  return static_cast<Uint8>(math::Clamp01(v) * 255.0f + 0.5f);
}

// The main thread's longest frame so far, scene loads apart (milliseconds of its CPU time).
std::string FrameTimesLine() {
  App* app = App::Current();
  if (!app) return "";
  const App::FrameTimes& t = app->Times();
  char line[160];
  std::snprintf(line, sizeof line,
                " frames %llu longest_ms %.2f at %llu loads %llu longest_load_ms %.1f",
                static_cast<unsigned long long>(t.frames), t.longestMs,
                static_cast<unsigned long long>(t.longestAt),
                static_cast<unsigned long long>(t.loads), t.longestLoadMs);
  return line;
}

// The still picture is kept when the calls it holds cover this many screens of pixels.
constexpr float kStillCacheScreens = 1.5f;

// Draws calls [from, to) of a recorded frame.
template <class Frame>
void SubmitCalls(SDL_Renderer* renderer, const Frame& f, size_t from, size_t to) {
  const auto* verts = reinterpret_cast<const SDL_Vertex*>(f.vertices.data());
  bool clipped = false;
  for (size_t i = from; i < to; ++i) {
    const auto& c = f.cmds[i];
    if (c.clipped) {
      SDL_Rect r{c.clip[0], c.clip[1], c.clip[2], c.clip[3]};
      SDL_RenderSetClipRect(renderer, &r);
    } else if (clipped) {
      SDL_RenderSetClipRect(renderer, nullptr);
    }
    clipped = c.clipped;
    const int* idx = c.indexCount > 0 ? f.indices.data() + c.firstIndex : nullptr;
    SDL_RenderGeometry(renderer, c.texture, verts + c.firstVertex, c.vertexCount, idx,
                       c.indexCount);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

// Whether call i holds the same drawing in both frames.
template <class Frame>
bool SameCall(const Frame& a, const Frame& b, size_t i) {
  const auto& c = a.cmds[i];
  if (!(c == b.cmds[i])) return false;
  const size_t v0 = static_cast<size_t>(c.firstVertex) * sizeof(SDL_Vertex);
  const size_t v1 = v0 + static_cast<size_t>(c.vertexCount) * sizeof(SDL_Vertex);
  const size_t i0 = static_cast<size_t>(c.firstIndex), i1 = i0 + static_cast<size_t>(c.indexCount);
  if (a.vertices.size() < v1 || b.vertices.size() < v1 || a.indices.size() < i1 ||
      b.indices.size() < i1)
    return false;
  return std::equal(a.vertices.begin() + static_cast<long>(v0),
                    a.vertices.begin() + static_cast<long>(v1),
                    b.vertices.begin() + static_cast<long>(v0)) &&
         std::equal(a.indices.begin() + static_cast<long>(i0),
                    a.indices.begin() + static_cast<long>(i1),
                    b.indices.begin() + static_cast<long>(i0));
}

// How many calls both frames begin with (none when their backgrounds differ).
template <class Frame>
size_t CommonCalls(const Frame& a, const Frame& b) {
  if (!std::equal(a.background, a.background + 3, b.background)) return 0;
  size_t n = 0;
  while (n < a.cmds.size() && n < b.cmds.size() && SameCall(a, b, n)) ++n;
  return n;
}

// Whether `frame` begins with every call of `prefix`.
template <class Frame>
bool StartsWith(const Frame& frame, const Frame& prefix) {
  return CommonCalls(frame, prefix) == prefix.cmds.size();
}

// Pixels the first n calls cover, overlaps counted again (triangle areas, not clipped).
template <class Frame>
float CoveredArea(const Frame& f, size_t n) {
  const auto* verts = reinterpret_cast<const SDL_Vertex*>(f.vertices.data());
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto& c = f.cmds[i];
    const int count = c.indexCount > 0 ? c.indexCount : c.vertexCount - c.vertexCount % 3;
    for (int t = 0; t + 2 < count; t += 3) {
      auto at = [&](int k) {
        return verts[c.firstVertex +
                     (c.indexCount > 0 ? f.indices[static_cast<size_t>(c.firstIndex + k)] : k)]
            .position;
      };
      const SDL_FPoint p = at(t), q = at(t + 1), r = at(t + 2);
      area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5;
    }
  }
  return static_cast<float>(area);
}

std::string FrameLine(const Renderer& r) {
  return "draws " + std::to_string(r.DrawCallsLastFrame()) + " world " +
         std::to_string(r.PassDrawCallsLastFrame(Renderer::kWorldPass)) + " ui " +
         std::to_string(r.PassDrawCallsLastFrame(Renderer::kUiPass)) + " triangles " +
         std::to_string(r.TrianglesLastFrame()) + " drawn " + std::to_string(r.FramesPresented()) +
         " kept " + std::to_string(r.FramesKept()) + " still " +
         std::to_string(r.CachedDrawCallsLastFrame()) + FrameTimesLine();
}

void RegisterScreenshotCommand() {
  // Written at the end of the frame the command runs in; the script resumes on the next
  // frame, so a screenshot as a script's last line is still taken.
  Driver::RegisterCommand(
      "screenshot",
      [](const std::string& args) {
        std::string path = args;
        while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
        if (path.empty()) return CommandResult::Error("screenshot needs a file name");
        Renderer* r = Renderer::Current();
        if (!r || !r->IsOpen()) return CommandResult::Error("screenshot: nothing is being drawn");
        // Answered once the file is written (or could not be): a caller reading the file on
        // "ok" must find it whole.
        auto written = std::make_shared<bool>(false);
        r->CaptureToPng(path, [written](bool ok) { *written = ok; });
        CommandResult result = CommandResult::Frames(1);
        result.answerAfterWait = [written, path] {
          return *written ? CommandResult::Ok()
                          : CommandResult::Error("screenshot: cannot write " + path);
        };
        return result;
      },
      "FILE — writes the frame to a PNG file at the end of this frame; answers once it is written");
  Driver::RegisterCommand(
      "print frame",
      [](const std::string&) {
        Renderer* r = Renderer::Current();
        if (!r || !r->IsOpen()) return CommandResult::Error("print frame: nothing is being drawn");
        return CommandResult::Ok(FrameLine(*r));
      },
      "— the last frame's draw calls (all, the world's, the UI's), triangles, the frames "
      "drawn and kept unchanged so far, and the calls the last one took from the still picture");
  Driver::RegisterCommand(
      "expect draws",
      [](const std::string& a) {
        Renderer* r = Renderer::Current();
        if (!r || !r->IsOpen()) return CommandResult::Error("expect draws: nothing is being drawn");
        std::istringstream in(a);
        int most = -1, uiMost = -1;
        if (!(in >> most) || most < 0)
          return CommandResult::Error("expect draws takes MAX [UI_MAX]");
        if (!(in >> uiMost)) uiMost = -1;
        const int ui = r->PassDrawCallsLastFrame(Renderer::kUiPass);
        const bool ok = r->DrawCallsLastFrame() <= most && (uiMost < 0 || ui <= uiMost);
        return CommandResult::Expect(
            ok,
            "at most " + std::to_string(most) + " draw calls" +
                (uiMost < 0 ? "" : ", " + std::to_string(uiMost) + " for the UI"),
            FrameLine(*r));
      },
      "MAX [UI_MAX] — passes when the last frame took at most MAX draw calls (and the UI at most "
      "UI_MAX)");
}
}  // namespace

ENGINE_START_HOOK(RegisterScreenshotCommand);

Renderer::Renderer() = default;
Renderer::~Renderer() { Close(); }

Renderer* Renderer::Current() { return g_current; }

void Renderer::MakeCurrent() {
  if (_renderer) g_current = this;
}

int Renderer::AddPass(int order, Pass pass) {
  auto& p = Passes();
  int id = g_nextPassId++;
  PassEntry e{id, order, std::move(pass)};
  // upper_bound puts a new pass behind those of equal order, so passes with the same order run as
  // they were added.
  auto at = std::upper_bound(p.begin(), p.end(), order, [](int o, const PassEntry& x) { return o < x.order; });
  p.insert(at, std::move(e));
  return id;
}

void Renderer::RemovePass(int id) {
  auto& p = Passes();
  p.erase(std::remove_if(p.begin(), p.end(), [id](const PassEntry& e) { return e.id == id; }), p.end());
}

bool Renderer::Init(App& app) {
  _app = &app;
  Options o;
  o.headless = app.Headless();
  o.width = app.Options().width;
  o.height = app.Options().height;
  o.vsync = !app.Headless();
  o.title = app.Identity().title;
  if (!Open(o)) return false;
  // Headless, nobody sees the frames: they are built every frame, but rasterised only when a
  // capture asks, which in a software renderer would be most of a scripted run's time.
  _rasterising = !app.Headless();
  app.SetScreenSize(OutputSize());
  return true;
}

void Renderer::Shutdown() { Close(); }

bool Renderer::Open(const Options& options) {
  Close();
  _options = options;
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!video) {
    video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    _ownsVideo = video;
    if (!video) Log::Warning(std::string("[Render] No video driver (") + SDL_GetError() + ")");
  }
  StartClock::Mark(StartClock::kVideo);
  if (video) {
    Uint32 flags = options.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas; drawing at the device's pixel density keeps text sharp on phones.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!_window) Log::Warning(std::string("[Render] Cannot open a window (") + SDL_GetError() + ")");
  }
  if (_window && !options.forceSoftware) {
    Uint32 f = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) f |= SDL_RENDERER_PRESENTVSYNC;
    // A window prefers SDL's OpenGL ES 2 drawing where the platform has it: it compiles each
    // shader at its first use, where the desktop OpenGL one compiles all of them (video formats
    // included) with the context, a tenth of a second of a software driver's start. The same
    // pictures come out. SDL_RENDER_DRIVER still chooses, and headless runs keep their driver.
    const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
    if (!options.headless && !(asked && *asked)) {
      for (int i = 0; i < SDL_GetNumRenderDrivers() && !_renderer; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && SDL_strcmp(info.name, "opengles2") == 0)
          _renderer = SDL_CreateRenderer(_window, i, f);
      }
    }
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, f);
    if (!_renderer) Log::Warning(std::string("[Render] No accelerated renderer (") + SDL_GetError() + ")");
  }
  if (_window && !_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (!_renderer) {
    // The last resort draws into memory: enough for headless runs and screenshots.
    if (_window) {
      SDL_DestroyWindow(_window);
      _window = nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (s) {
      _surface = s;
      _renderer = SDL_CreateSoftwareRenderer(s);
    }
  }
  if (!_renderer) {
    Log::Error(std::string("[Render] Cannot draw at all: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(_renderer, &info);
  _backend = info.name ? info.name : "unknown";
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  StartClock::Mark(StartClock::kWindow);
  _generation = ++g_generations;
  g_current = this;
  _redraw = true;
  _submitted = false;
  _shown.Clear();
  UpdateOutputSize();
  if (_app) _app->SetPresentWaitsForDisplay((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
  Log::Info("[Render] " + _backend + (options.headless ? " (headless) " : " ") + std::to_string(_width) +
            "x" + std::to_string(_height));
  return true;
}

void Renderer::Close() {
  if (_renderer) KeepLibrariesLoadedForLeakCheck();  // before the GL driver goes
  FinishWrites(true);
  for (auto& c : _captures)
    if (c.done) c.done(false);
  _captures.clear();
  DropStillCache();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  _renderer = nullptr;
  if (_surface) SDL_FreeSurface(static_cast<SDL_Surface*>(_surface));
  _surface = nullptr;
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
  if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  _ownsVideo = false;
  // Textures still holding handles of this renderer see a new generation and let them go.
  _generation = ++g_generations;
  if (g_current == this) g_current = nullptr;
  _clips.clear();
  _inFrame = _submitted = false;
}

void Renderer::UpdateOutputSize() {
  if (!_renderer) return;
  int ow = 0, oh = 0;
  SDL_RenderSetLogicalSize(_renderer, 0, 0);
  SDL_GetRendererOutputSize(_renderer, &ow, &oh);
#ifndef __EMSCRIPTEN__  // in the browser the game draws in device pixels and the pointer is scaled
  if (_window) {
    // Pointer positions arrive in window units; where the drawable is larger (high density
    // screens) drawing is scaled so that both speak the same units.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (ww > 0 && wh > 0 && (ww != ow || wh != oh)) {
      SDL_RenderSetLogicalSize(_renderer, ww, wh);
      ow = ww;
      oh = wh;
    }
  }
#endif
  _width = std::max(1, ow);
  _height = std::max(1, oh);
  if (_app) _app->SetScreenSize(OutputSize());
  ReadDisplayDensity();
}

void Renderer::ReadDisplayDensity() {
  // A headless run has no display to ask; a density the command line or the page gave stands
  // (Display keeps it over the platform's).
  if (!_window || _options.headless) return;
#ifdef __EMSCRIPTEN__
  // In the browser a CSS pixel is the web's dp, whatever the devicePixelRatio; the window is
  // measured in CSS pixels and the game draws in the drawing buffer's device pixels.
  int cssW = 0, cssH = 0, bufW = 0, bufH = 0;
  SDL_GetWindowSize(_window, &cssW, &cssH);
  SDL_GetRendererOutputSize(_renderer, &bufW, &bufH);
  if (cssW > 0 && bufW > 0)
    Display::SetWindowUnitsPerCssPixel(static_cast<float>(bufW) / static_cast<float>(cssW));
  return;
#endif
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(_window);
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return;
  // SDL's figure counts the display's pixels; the game speaks window units.
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  SDL_GetRendererOutputSize(_renderer, &pw, &ph);
  Display::SetPlatformPixelsPerInch(
      pw > 0 && ww > 0 ? ddpi * static_cast<float>(ww) / static_cast<float>(pw) : ddpi);
}

void Renderer::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                    e.window.event == SDL_WINDOWEVENT_RESIZED)) {
    UpdateOutputSize();
    _redraw = true;
  } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                           e.window.event == SDL_WINDOWEVENT_SHOWN ||
                                           e.window.event == SDL_WINDOWEVENT_RESTORED)) {
    _redraw = true;  // what the window showed may be gone
  } else if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
    // The GPU copies are gone; textures upload again on their next draw.
    _generation = ++g_generations;
    DropStillCache();
    _redraw = true;
  }
}

void Renderer::Render() { RenderFrame(); }
void Renderer::EndFrame() { FinishFrame(); }

void Renderer::RenderFrame() {
  if (!_renderer) return;
  _drawCalls = 0;
  _triangles = 0;
  _clips.clear();
  _frame.Clear();
  _batches.clear();
  _pieces.clear();
  _stageVertices.clear();
  _stageIndices.clear();
  _passCalls.clear();
  Color bg = Color::Black();
  if (Camera* cam = Camera::Main()) bg = cam->backgroundColor;
  _frame.background[0] = Byte(bg.r);
  _frame.background[1] = Byte(bg.g);
  _frame.background[2] = Byte(bg.b);
  // Passes may add or remove passes; walk by index over what was there at the start.
  auto& passes = Passes();
  for (size_t i = 0; i < passes.size(); ++i) {
    Pass& p = passes[i].pass;
    if (!p) continue;
    const int before = _drawCalls;
    Runtime::Guarded(nullptr, "a drawing pass", [&] { p(*this); });
    _clips.clear();
    _passCalls.push_back({passes[i].order, _drawCalls - before});
  }
  ComposeFrame();
  _submitted = false;
  _inFrame = true;
  if (_redraw || !(_frame == _shown)) {
    std::swap(_frame, _shown);
    if (_rasterising)
      UpdateStillCache(_frame);
    else
      _cacheUsed = _cacheBuild = false;
    // A capture still gets the frame: reading the pixels draws a frame that was kept.
    if (_rasterising)
      Submit();
    else
      _redraw = true;  // the window still holds an older frame
  }
}

void Renderer::Submit() {
  SDL_RenderSetClipRect(_renderer, nullptr);
  size_t from = 0;
  if (_cacheUsed && _cacheTexture) {
    SDL_RenderCopy(_renderer, _cacheTexture, nullptr, nullptr);
    from = _cache.cmds.size();
  } else {
    SDL_SetRenderDrawColor(_renderer, _shown.background[0], _shown.background[1],
                           _shown.background[2], 255);
    SDL_RenderClear(_renderer);
    if (_cacheBuild) {
      // Drawn where the frame is drawn and read back, so the picture holds exactly the pixels
      // those calls make here (a texture target rasterises upside down, and edges that fall
      // on pixel centres would land a row apart).
      _cacheBuild = false;
      from = _cache.cmds.size();
      SubmitCalls(_renderer, _shown, 0, from);
      std::vector<std::uint8_t> px(static_cast<size_t>(_cacheW) * static_cast<size_t>(_cacheH) * 4);
      if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(),
                               _cacheW * 4) == 0 &&
          SDL_UpdateTexture(_cacheTexture, nullptr, px.data(), _cacheW * 4) == 0) {
        _cacheUsed = _cacheReady = true;
      } else {
        Log::Warning(std::string("[Render] No still picture (") + SDL_GetError() +
                     "); every call is drawn");
        DropStillCache();
        _cacheOn = false;
      }
    }
  }
  SubmitCalls(_renderer, _shown, from, _shown.cmds.size());
  _submitted = true;
  _redraw = false;
}

void Renderer::SetStillCache(bool on) {
  _cacheOn = on;
  if (!on) DropStillCache();
  _redraw = true;
}

void Renderer::DropStillCache() {
  if (_cacheTexture && _renderer) SDL_DestroyTexture(_cacheTexture);
  _cacheTexture = nullptr;
  _cacheUsed = _cacheBuild = _cacheReady = false;
  _cache.Clear();
}

void Renderer::UpdateStillCache(const FrameRecord& previous) {
  _cacheUsed = false;
  _cacheBuild = false;
  if (!_cacheOn || !_renderer) return;
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(_renderer, &lw, &lh);
  // A scaled output would scale the copy too: drawn otherwise than the calls themselves.
  if (lw != 0 || lh != 0) return DropStillCache();
  const bool alive =
      _cacheTexture && _cacheW == _width && _cacheH == _height && _cacheGeneration == _generation;
  if (alive && _cacheReady && StartsWith(_shown, _cache)) {
    _cacheUsed = true;
    return;
  }
  const size_t n = CommonCalls(_shown, previous);
  // Copying the picture costs about one screen of pixels; calls that cover less are cheaper
  // drawn again.
  if (n == 0 || CoveredArea(_shown, n) <
                    kStillCacheScreens * static_cast<float>(_width) * static_cast<float>(_height))
    return;
  if (!alive) {
    DropStillCache();
    _cacheTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      _width, _height);
    if (!_cacheTexture) {
      Log::Warning(std::string("[Render] No still picture (") + SDL_GetError() +
                   "); every call is drawn");
      _cacheOn = false;
      return;
    }
    SDL_SetTextureBlendMode(_cacheTexture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_cacheTexture, SDL_ScaleModeNearest);
    _cacheW = _width;
    _cacheH = _height;
    _cacheGeneration = _generation;
  }
  const DrawCmd& last = _shown.cmds[n - 1];
  const size_t vertexEnd =
      static_cast<size_t>(last.firstVertex + last.vertexCount) * sizeof(SDL_Vertex);
  const size_t indexEnd = static_cast<size_t>(last.firstIndex + last.indexCount);
  std::copy(_shown.background, _shown.background + 3, _cache.background);
  _cache.cmds.assign(_shown.cmds.begin(), _shown.cmds.begin() + static_cast<long>(n));
  _cache.vertices.assign(_shown.vertices.begin(),
                         _shown.vertices.begin() + static_cast<long>(vertexEnd));
  _cache.indices.assign(_shown.indices.begin(),
                        _shown.indices.begin() + static_cast<long>(indexEnd));
  _cacheReady = false;
  _cacheBuild = true;  // filled as this frame is drawn
}

void Renderer::DrawWorld() {
  Camera* cam = Camera::Main();
  if (!cam) return;
  WorldView view = WorldView::Of(*cam, OutputSize());
  _sorted.clear();
  for (RenderComponent* rc : RenderRegistry::All()) {
    if (!rc->IsActiveAndEnabled() || rc->gameObject().IsDestroying()) continue;
    Rect b = rc->WorldBounds();
    // Zero-size bounds (a point) still count when inside the view.
    if (!b.Overlaps(view.viewRect) && !(b.width == 0 && b.height == 0 && view.viewRect.Contains(b.Center())))
      continue;
    _sorted.push_back({SortingLayers::IndexOf(rc->sortingLayerName), rc->sortingOrder, rc->SubmissionIndex(), rc});
  }
  // The submission number is unique, so the order is total and a plain sort gives what a
  // stable one would, without the buffer std::stable_sort asks the heap for every frame.
  std::sort(_sorted.begin(), _sorted.end(), [](const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.submission < b.submission;
  });
  for (const SortKey& k : _sorted) {
    RenderComponent* rc = k.component;
    Runtime::Guarded(rc, "Draw", [&] { rc->Draw(*this, view); });
  }
}

void Renderer::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
  if (!_renderer || !vertices || vertexCount <= 0) return;
  if (!indices) indexCount = vertexCount - vertexCount % 3;
  if (indexCount <= 0 || indexCount % 3 != 0) return;
  if (!_clips.empty() && (_clips.back().width <= 0 || _clips.back().height <= 0)) return;
  SDL_Texture* tex = nullptr;
  if (texture) {
    tex = const_cast<Texture*>(texture)->Handle(_renderer, _generation);
    if (!tex) return;
  }
  if (indices) {
    for (int i = 0; i < indexCount; ++i)
      if (indices[i] < 0 || indices[i] >= vertexCount) return;
  } else {
    vertexCount = indexCount;  // whole triangles only
  }
  Batch want;
  want.texture = tex;
  want.textureSerial = texture ? texture->UploadSerial() : 0;
  if (!_clips.empty()) {
    const Rect& c = _clips.back();
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.xMax())), y1 = static_cast<int>(std::ceil(c.yMax()));
    want.clipped = true;
    want.clip[0] = x0;
    want.clip[1] = y0;
    want.clip[2] = std::max(0, x1 - x0);
    want.clip[3] = std::max(0, y1 - y0);
  }
  Piece piece;
  piece.firstVertex = static_cast<int>(_stageVertices.size() / sizeof(SDL_Vertex));
  piece.vertexCount = vertexCount;
  piece.firstIndex = static_cast<int>(_stageIndices.size());
  piece.indexCount = indexCount;
  _stageVertices.resize(_stageVertices.size() +
                        static_cast<size_t>(vertexCount) * sizeof(SDL_Vertex));
  auto* out = reinterpret_cast<SDL_Vertex*>(_stageVertices.data()) + piece.firstVertex;
  float box[4] = {vertices[0].position.x, vertices[0].position.y, vertices[0].position.x,
                  vertices[0].position.y};
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    out[i].position = {v.position.x, v.position.y};
    out[i].color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
    // SDL's rows run top-down and it refuses coordinates outside 0..1.
    out[i].tex_coord = {math::Clamp01(v.uv.x), 1.0f - math::Clamp01(v.uv.y)};
    box[0] = std::min(box[0], v.position.x);
    box[1] = std::min(box[1], v.position.y);
    box[2] = std::max(box[2], v.position.x);
    box[3] = std::max(box[3], v.position.y);
  }
  if (indices) {
    _stageIndices.insert(_stageIndices.end(), indices, indices + indexCount);
  } else {
    for (int i = 0; i < indexCount; ++i) _stageIndices.push_back(i);
  }
  _triangles += indexCount / 3;
  // A pixel's colour depends on the order of what covers it; anything that covers none of the
  // same pixels may be drawn earlier. So the piece joins the latest call with its picture and
  // clip unless something drawn since that call began may cover what it covers (a pixel of
  // margin for the rasteriser's rounding; nothing is drawn outside a clip). A screen of panels,
  // icons and words from a few pictures then costs a few calls, in any order of its nodes.
  box[0] -= 1;
  box[1] -= 1;
  box[2] += 1;
  box[3] += 1;
  if (want.clipped) {
    box[0] = std::max(box[0], static_cast<float>(want.clip[0]));
    box[1] = std::max(box[1], static_cast<float>(want.clip[1]));
    box[2] = std::min(box[2], static_cast<float>(want.clip[0] + want.clip[2]));
    box[3] = std::min(box[3], static_cast<float>(want.clip[1] + want.clip[3]));
  }
  constexpr int kLookBack = 32;  // bounds the search on a long frame of many pictures
  int join = -1;
  for (int b = static_cast<int>(_batches.size()) - 1, seen = 0; b >= 0 && seen < kLookBack;
       --b, ++seen) {
    const Batch& c = _batches[static_cast<size_t>(b)];
    if (c.texture == want.texture && c.textureSerial == want.textureSerial &&
        c.clipped == want.clipped && std::equal(c.clip, c.clip + 4, want.clip)) {
      join = b;
      break;
    }
    if (c.box[0] <= box[2] && box[0] <= c.box[2] && c.box[1] <= box[3] && box[1] <= c.box[3]) break;
  }
  if (join < 0) {
    join = static_cast<int>(_batches.size());
    std::copy(box, box + 4, want.box);
    _batches.push_back(want);
    ++_drawCalls;
  } else {
    Batch& c = _batches[static_cast<size_t>(join)];
    c.box[0] = std::min(c.box[0], box[0]);
    c.box[1] = std::min(c.box[1], box[1]);
    c.box[2] = std::max(c.box[2], box[2]);
    c.box[3] = std::max(c.box[3], box[3]);
  }
  Batch& into = _batches[static_cast<size_t>(join)];
  into.vertexCount += vertexCount;
  into.indexCount += indexCount;
  piece.batch = join;
  _pieces.push_back(piece);
}

void Renderer::ComposeFrame() {
  // Each call's pieces, in the order they came, one after the other in the frame's arrays.
  int vertexAt = 0, indexAt = 0;
  for (Batch& b : _batches) {
    b.writeVertex = vertexAt;
    b.writeIndex = indexAt;
    DrawCmd cmd;
    cmd.texture = b.texture;
    cmd.textureSerial = b.textureSerial;
    cmd.firstVertex = vertexAt;
    cmd.vertexCount = b.vertexCount;
    cmd.firstIndex = indexAt;
    cmd.indexCount = b.indexCount;
    cmd.clipped = b.clipped;
    std::copy(b.clip, b.clip + 4, cmd.clip);
    _frame.cmds.push_back(cmd);
    vertexAt += b.vertexCount;
    indexAt += b.indexCount;
  }
  _frame.vertices.resize(static_cast<size_t>(vertexAt) * sizeof(SDL_Vertex));
  _frame.indices.resize(static_cast<size_t>(indexAt));
  const auto* stage = reinterpret_cast<const SDL_Vertex*>(_stageVertices.data());
  auto* verts = reinterpret_cast<SDL_Vertex*>(_frame.vertices.data());
  for (const Piece& p : _pieces) {
    Batch& b = _batches[static_cast<size_t>(p.batch)];
    std::copy(stage + p.firstVertex, stage + p.firstVertex + p.vertexCount, verts + b.writeVertex);
    // Indices count from the call's first vertex.
    const int base = b.writeVertex - _frame.cmds[static_cast<size_t>(p.batch)].firstVertex;
    for (int i = 0; i < p.indexCount; ++i)
      _frame.indices[static_cast<size_t>(b.writeIndex + i)] =
          _stageIndices[static_cast<size_t>(p.firstIndex + i)] + base;
    b.writeVertex += p.vertexCount;
    b.writeIndex += p.indexCount;
  }
}

int Renderer::PassDrawCallsLastFrame(int order) const {
  int n = 0;
  for (const PassCalls& p : _passCallsLast)
    if (p.order == order) n += p.calls;
  return n;
}

void Renderer::DrawQuad(const Texture* texture, Rect dst, Color color, Rect uv) {
  // Screen y runs down while texture v runs up, so the top corners take uv.yMax(). The two
  // triangles share the diagonal from corner 0 to corner 2.
  Vertex v[4] = {
      {{dst.x, dst.y}, color, {uv.x, uv.yMax()}},
      {{dst.xMax(), dst.y}, color, {uv.xMax(), uv.yMax()}},
      {{dst.xMax(), dst.yMax()}, color, {uv.xMax(), uv.y}},
      {{dst.x, dst.yMax()}, color, {uv.x, uv.y}},
  };
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, v, 4, idx, 6);
}

void Renderer::DrawSprite(const Sprite& sprite, Rect dst, Color color, bool sliced, float borderScale) {
  // The scratch buffers are members so their memory is reused. DrawTriangles copies them, which
  // leaves them free for the next sprite.
  _scratchVerts.clear();
  _scratchIndices.clear();
  sprite.AppendQuads(dst, color, sliced, borderScale, _scratchVerts, _scratchIndices);
  DrawTriangles(sprite.texture.get(), _scratchVerts.data(), static_cast<int>(_scratchVerts.size()),
                _scratchIndices.data(), static_cast<int>(_scratchIndices.size()));
}

// Narrows the new clip to the one around it, so a child cannot draw outside its parent. Widths 0
// to 100 and 50 to 150 leave 50 to 100.
void Renderer::PushClip(Rect r) {
  if (!_clips.empty()) {
    const Rect& c = _clips.back();
    float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
    float x1 = std::min(r.xMax(), c.xMax()), y1 = std::min(r.yMax(), c.yMax());
    // Without the inner max, clips that do not meet would get a negative size. For 0 to 10 and 20
    // to 30 both edges become 20, and the empty result stops drawing until it is popped.
    r = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
  }
  _clips.push_back(r);
}

void Renderer::PopClip() {
  // An extra pop is ignored.
  if (!_clips.empty()) _clips.pop_back();
}

Rect Renderer::CurrentClip() const {
  if (_clips.empty()) return {0, 0, static_cast<float>(_width), static_cast<float>(_height)};
  return _clips.back();
}

void Renderer::FinishFrame() {
  if (!_renderer) return;
  if (!_captures.empty()) {
    std::vector<Capture> captures;
    captures.swap(_captures);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    bool read = ReadPixels(px, w, h);
    std::vector<std::uint8_t> big;
    for (auto& c : captures) {
      if (c.background && read) {
        Writing job;
        job.path = c.path;
        job.done = std::move(c.done);
        job.written = std::async(std::launch::async, [path = c.path, rgba = px, bw = w, bh = h,
                                                      mw = c.minWidth, mh = c.minHeight]() mutable {
          EnlargeTo(rgba, bw, bh, mw, mh);
          return WritePng(path, rgba.data(), bw, bh);
        });
        _writing.push_back(std::move(job));
        continue;
      }
      bool ok = false;
      if (read && (w < c.minWidth || h < c.minHeight)) {
        big = px;
        int bw = w, bh = h;
        EnlargeTo(big, bw, bh, c.minWidth, c.minHeight);
        ok = WritePng(c.path, big.data(), bw, bh);
      } else {
        ok = read && WritePng(c.path, px.data(), w, h);
      }
      if (ok) Log::Info("[Render] Screenshot " + c.path);
      if (c.done) Runtime::Guarded(nullptr, "a capture callback", [&] { c.done(ok); });
    }
  }
  if (!_writing.empty()) FinishWrites(_options.headless);
  _drawCallsLast = _drawCalls;
  _trianglesLast = _triangles;
  _passCallsLast.swap(_passCalls);
  if (_submitted) {
    Present();
    ++_framesPresented;
  } else {
    ++_framesKept;
  }
  _submitted = false;
  _inFrame = false;
}

void Renderer::Present() {
  if (!_renderer) return;
  StartClock::Mark(StartClock::kPresentBegin);
  SDL_RenderPresent(_renderer);
  StartClock::Mark(StartClock::kPresentEnd);
}

// Queues a capture for the end of the frame. `done` gets its answer at once when there is no
// renderer, otherwise from FinishFrame or, if that comes first, from Close.
void Renderer::CaptureToPng(const std::string& path, std::function<void(bool)> done) {
  if (!_renderer) {
    Log::Error("[Render] Cannot capture " + path + ": nothing is being drawn");
    if (done) done(false);
    return;
  }
  _captures.push_back({path, std::move(done)});
}

void Renderer::CaptureToPng(const std::string& path, int minWidth, int minHeight,
                            std::function<void(bool)> done) {
  CaptureToPng(path, std::move(done));
  if (!_captures.empty() && _captures.back().path == path) {
    _captures.back().minWidth = minWidth;
    _captures.back().minHeight = minHeight;
  }
}

void Renderer::CaptureToPngInBackground(const std::string& path, int minWidth, int minHeight,
                                        std::function<void(bool)> done) {
  CaptureToPng(path, minWidth, minHeight, std::move(done));
  if (!_captures.empty() && _captures.back().path == path) _captures.back().background = true;
}

void Renderer::FinishWrites(bool wait) {
  for (size_t i = 0; i < _writing.size();) {
    Writing& w = _writing[i];
    if (!wait && w.written.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++i;
      continue;
    }
    const bool ok = w.written.get();
    if (ok) Log::Info("[Render] Screenshot " + w.path);
    auto done = std::move(w.done);
    _writing.erase(_writing.begin() + static_cast<long>(i));
    if (done) Runtime::Guarded(nullptr, "a capture callback", [&] { done(ok); });
  }
}

// Reads the drawable at its full size, which can be larger than OutputSize() on high density
// screens. Width and height are set only on success, while `rgba` may be resized even when reading
// fails.
bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!_renderer) return false;
  // A kept frame was not drawn into the buffer being read: draw it now (its textures are
  // alive until the frame ends).
  if (_inFrame && !_submitted) Submit();
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(_renderer, &ow, &oh);
  // The whole drawable, whatever the logical scaling and clipping.
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(_renderer, &lw, &lh);
  SDL_Rect clip;
  SDL_RenderGetClipRect(_renderer, &clip);
  bool clipped = SDL_RenderIsClipEnabled(_renderer);
  if (lw) SDL_RenderSetLogicalSize(_renderer, 0, 0);
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_RenderSetViewport(_renderer, nullptr);
  // The cast comes first so that the product is computed as size_t. A width of 1600 takes 6400
  // bytes per row, the pitch passed below.
  rgba.resize(static_cast<size_t>(ow) * oh * 4);
  int rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), ow * 4);
  // Scaling and clip are put back before the result is checked, so a failed read does not leave
  // them changed for later drawing.
  if (lw) SDL_RenderSetLogicalSize(_renderer, lw, lh);
  if (clipped) SDL_RenderSetClipRect(_renderer, &clip);
  if (rc != 0) {
    Log::Error(std::string("[Render] Cannot read the frame: ") + SDL_GetError());
    return false;
  }
  width = ow;
  height = oh;
  return true;
}

}  // namespace engine
