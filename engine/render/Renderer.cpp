#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/app/Display.h"
#include "engine/app/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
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
std::uint64_t g_generations = 0;

struct PassEntry {
  int id;
  int order;
  Renderer::Pass pass;
};
std::vector<PassEntry>& Passes() {
  static std::vector<PassEntry> p;
  return p;
}
int g_nextPassId = 1;

const int g_worldPass = Renderer::AddPass(Renderer::kWorldPass, [](Renderer& r) { r.DrawWorld(); });

Uint8 Byte(float v) { return static_cast<Uint8>(math::Clamp01(v) * 255.0f + 0.5f); }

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
        r->CaptureToPng(path);
        return CommandResult::Frames(1);
      },
      "FILE — writes the frame to a PNG file at the end of this frame");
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
    _renderer = SDL_CreateRenderer(_window, -1, f);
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
  for (auto& c : _captures)
    if (c.done) c.done(false);
  _captures.clear();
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
    Runtime::Guarded(nullptr, "a drawing pass", [&] { p(*this); });
    _clips.clear();
  }
  _submitted = false;
  _inFrame = true;
  if (_redraw || !(_frame == _shown)) {
    std::swap(_frame, _shown);
    // A capture still gets the frame: reading the pixels draws a frame that was kept.
    if (_rasterising)
      Submit();
    else
      _redraw = true;  // the window still holds an older frame
  }
}

void Renderer::Submit() {
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, _shown.background[0], _shown.background[1], _shown.background[2], 255);
  SDL_RenderClear(_renderer);
  const auto* verts = reinterpret_cast<const SDL_Vertex*>(_shown.vertices.data());
  bool clipped = false;
  for (const DrawCmd& c : _shown.cmds) {
    if (c.clipped) {
      SDL_Rect r{c.clip[0], c.clip[1], c.clip[2], c.clip[3]};
      SDL_RenderSetClipRect(_renderer, &r);
    } else if (clipped) {
      SDL_RenderSetClipRect(_renderer, nullptr);
    }
    clipped = c.clipped;
    const int* idx = c.indexCount > 0 ? _shown.indices.data() + c.firstIndex : nullptr;
    SDL_RenderGeometry(_renderer, c.texture, verts + c.firstVertex, c.vertexCount, idx, c.indexCount);
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  _submitted = true;
  _redraw = false;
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
  DrawCmd cmd;
  cmd.texture = tex;
  cmd.textureSerial = texture ? texture->UploadSerial() : 0;
  cmd.firstVertex = static_cast<int>(_frame.vertices.size() / sizeof(SDL_Vertex));
  cmd.vertexCount = vertexCount;
  cmd.firstIndex = static_cast<int>(_frame.indices.size());
  cmd.indexCount = indices ? indexCount : 0;
  if (!_clips.empty()) {
    const Rect& c = _clips.back();
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.xMax())), y1 = static_cast<int>(std::ceil(c.yMax()));
    cmd.clipped = true;
    cmd.clip[0] = x0;
    cmd.clip[1] = y0;
    cmd.clip[2] = std::max(0, x1 - x0);
    cmd.clip[3] = std::max(0, y1 - y0);
  }
  // Drawing after drawing with the same picture and clip joins the one call before: a town of
  // sprites from one atlas or picture costs one call, not one per sprite. Painting order is
  // kept, since the triangles follow in the order they came.
  DrawCmd* join = nullptr;
  if (indices && !_frame.cmds.empty()) {
    DrawCmd& last = _frame.cmds.back();
    if (last.indexCount > 0 && last.texture == cmd.texture && last.textureSerial == cmd.textureSerial &&
        last.clipped == cmd.clipped && std::equal(last.clip, last.clip + 4, cmd.clip) &&
        last.firstVertex + last.vertexCount == cmd.firstVertex)
      join = &last;
  }
  const size_t at = _frame.vertices.size();
  _frame.vertices.resize(at + static_cast<size_t>(vertexCount) * sizeof(SDL_Vertex));
  auto* out = reinterpret_cast<SDL_Vertex*>(_frame.vertices.data() + at);
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    out[i].position = {v.position.x, v.position.y};
    out[i].color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
    // SDL's rows run top-down and it refuses coordinates outside 0..1.
    out[i].tex_coord = {math::Clamp01(v.uv.x), 1.0f - math::Clamp01(v.uv.y)};
  }
  _triangles += indexCount / 3;
  if (join) {
    const int base = join->vertexCount;
    for (int i = 0; i < indexCount; ++i) _frame.indices.push_back(indices[i] + base);
    join->vertexCount += vertexCount;
    join->indexCount += indexCount;
    return;
  }
  if (indices) _frame.indices.insert(_frame.indices.end(), indices, indices + indexCount);
  _frame.cmds.push_back(cmd);
  ++_drawCalls;
}

void Renderer::DrawQuad(const Texture* texture, Rect dst, Color color, Rect uv) {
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
  _scratchVerts.clear();
  _scratchIndices.clear();
  sprite.AppendQuads(dst, color, sliced, borderScale, _scratchVerts, _scratchIndices);
  DrawTriangles(sprite.texture.get(), _scratchVerts.data(), static_cast<int>(_scratchVerts.size()),
                _scratchIndices.data(), static_cast<int>(_scratchIndices.size()));
}

void Renderer::PushClip(Rect r) {
  if (!_clips.empty()) {
    const Rect& c = _clips.back();
    float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
    float x1 = std::min(r.xMax(), c.xMax()), y1 = std::min(r.yMax(), c.yMax());
    r = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
  }
  _clips.push_back(r);
}

void Renderer::PopClip() {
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
  _drawCallsLast = _drawCalls;
  _trianglesLast = _triangles;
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
  if (_renderer) SDL_RenderPresent(_renderer);
}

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
  rgba.resize(static_cast<size_t>(ow) * oh * 4);
  int rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), ow * 4);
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
