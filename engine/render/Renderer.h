#pragma once
// The drawing module: it owns the window and SDL's renderer, and draws every frame in passes.
//
// One drawing path for everything: textured triangles with per-vertex colour
// (SDL_RenderGeometry), so a windowed run, a headless run (SDL's "offscreen" video driver:
// the same OpenGL renderer through EGL with no display) and a screenshot show the same pixels.
//
// Coordinates of the low-level API are output pixels, origin at the top left, y down — the
// same as pointer positions. Texture coordinates follow the engine's convention (u right,
// v UP, 0..1; see Texture.h) and are clamped into 0..1.
//
// A frame: Render() clears to the main camera's background (black without one) and runs the
// passes in ascending order: the world (kWorldPass: sorted renderers through the main
// camera), then overlays such as UI canvases (kUiPass and above). EndFrame() writes any
// requested capture — the frame exactly as drawn at its end — then presents.
//
// The passes' drawing is recorded first and reaches SDL only when it differs from what the
// window already shows (or the window asks to be drawn again): an unchanged frame is neither
// rasterised nor presented. A still menu then costs next to nothing, which on a phone is
// battery and under a software rasteriser is most of a machine. Reading pixels or capturing
// always gets the frame drawn.
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/app/Module.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;
class Sprite;

// One corner of a triangle: output pixels, colour (multiplies the texture), texture coords.
struct Vertex {
  Vector2 position;
  Color color = Color::White();
  Vector2 uv;
};

class Renderer final : public Module {
 public:
  struct Options {
    bool headless = false;
    int width = 1600;
    int height = 900;
    std::string title;
    bool vsync = true;
    // Skips the GPU drivers and draws with SDL's software renderer (slow; tests of the
    // fallback itself).
    bool forceSoftware = false;
  };

  static constexpr int kWorldPass = 0;
  static constexpr int kUiPass = 100;

  Renderer();
  ~Renderer() override;

  // The open renderer (the module in a running app, or one a test opened); null otherwise.
  static Renderer* Current();
  // Makes this open renderer the one that Current() answers (a test holding two targets of
  // different sizes switches between them).
  void MakeCurrent();

  // Opens the window (or the off-screen target) and the renderer. False, logged, on failure.
  bool Open(const Options& options);
  void Close();
  bool IsOpen() const { return _renderer != nullptr; }
  // "opengl", "opengles2", "software" ...
  const std::string& BackendName() const { return _backend; }
  bool Headless() const { return _options.headless; }

  // ---- Module ----
  const char* Name() const override { return "Renderer"; }
  int Order() const override { return -100; }  // opens before modules that draw
  bool Init(App& app) override;
  void Shutdown() override;
  void HandleEvent(const SDL_Event& e) override;
  void Render() override;
  void EndFrame() override;

  // ---- The frame, for code that runs frames without the app (tests, tools) ----
  void RenderFrame();  // clear + every pass
  void FinishFrame();  // captures, then presents

  // ---- Passes ----
  using Pass = std::function<void(Renderer&)>;
  // Adds a pass drawn every frame in ascending `order` (equal orders: first added first).
  // Answers an id for RemovePass. Passes belong to no renderer, so a module may add its pass
  // before the renderer opens.
  static int AddPass(int order, Pass pass);
  static void RemovePass(int id);

  // ---- Low-level drawing (inside a pass) ----
  // Triangles by index (indexCount a multiple of 3), or a plain triangle list when indices is
  // null. `texture` null draws vertex colours only.
  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount);
  // A rectangle; `uv` is (u0, v0, width, height) in texture coordinates (default whole).
  void DrawQuad(const Texture* texture, Rect dst, Color color, Rect uv = {0, 0, 1, 1});
  void FillRect(Rect dst, Color color) { DrawQuad(nullptr, dst, color); }
  // A sprite stretched over `dst`; sliced keeps its nine-slice corners at `borderScale`
  // screen pixels per sprite pixel.
  void DrawSprite(const Sprite& sprite, Rect dst, Color color, bool sliced = false,
                  float borderScale = 1);

  // Clipping: each push intersects with the current clip; pops restore the previous one.
  void PushClip(Rect r);
  void PopClip();
  Rect CurrentClip() const;
  int ClipDepth() const { return static_cast<int>(_clips.size()); }

  // The drawing surface in pixels (what pointer coordinates refer to).
  Vector2 OutputSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }

  // Off: every pass still runs and builds its frame (textures upload as they are first drawn),
  // but nothing is handed to SDL or presented, except a frame a capture asks for. A program
  // started headless begins with it off (nobody watches, and rasterising in software would be
  // most of the cost); a window begins with it on.
  void SetRasterising(bool on) { _rasterising = on; }
  bool Rasterising() const { return _rasterising; }

  // The still part of a moving frame: where consecutive frames begin with the same draw calls
  // (a still camera over the ground while palms sway on it), those calls are drawn once into
  // an off-screen picture and each frame starts by copying it, drawing only what follows.
  // Decided from what is drawn, so the order of drawing stays exactly as recorded. On by
  // default where the renderer can draw into textures; off draws every call every frame.
  void SetStillCache(bool on);
  // Draw calls the last drawn frame took from the still picture (0: none).
  int CachedDrawCallsLastFrame() const {
    return _cacheUsed ? static_cast<int>(_cache.cmds.size()) : 0;
  }

  // ---- Capture ----
  // Writes the frame as drawn at its end (this frame's EndFrame, or FinishFrame) into a PNG.
  // Parent folders are created. `done` is called with the outcome once written.
  void CaptureToPng(const std::string& path, std::function<void(bool ok)> done = {});
  // The same, enlarged (smoothly, keeping its shape) to at least `minWidth` x `minHeight` when
  // the window is smaller: for pictures meant to be printed.
  void CaptureToPng(const std::string& path, int minWidth, int minHeight,
                    std::function<void(bool ok)> done);
  // RGBA rows enlarged by one factor so both sides reach the minimum; unchanged when they do.
  static void EnlargeTo(std::vector<std::uint8_t>& rgba, int& width, int& height, int minWidth,
                        int minHeight);
  // The same, but the picture is encoded and written by a worker, so a large one does not hold
  // the frame up; `done` comes on this thread at the end of a later frame. Headless runs wait
  // for it at the end of the frame, so a script sees the file when the frame is over.
  void CaptureToPngInBackground(const std::string& path, int minWidth, int minHeight,
                                std::function<void(bool ok)> done);
  // Reads this frame as drawn (between RenderFrame and FinishFrame): RGBA bytes, rows top-down.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  // Writes RGBA rows (top-down) to a PNG; false, logged, on failure.
  static bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height);

  // Draw calls (SDL_RenderGeometry calls) and triangles of the last finished frame.
  int DrawCallsLastFrame() const { return _drawCallsLast; }
  int TrianglesLastFrame() const { return _trianglesLast; }
  // The draw calls the passes of this order began in the last finished frame (a pass's
  // drawing that joined an earlier call counts where that call began).
  int PassDrawCallsLastFrame(int order) const;
  // Frames drawn and presented, and frames kept because they looked as the one shown.
  std::uint64_t FramesPresented() const { return _framesPresented; }
  std::uint64_t FramesKept() const { return _framesKept; }

  SDL_Renderer* Sdl() const { return _renderer; }
  SDL_Window* Window() const { return _window; }
  std::uint64_t Generation() const { return _generation; }

  // The world pass: every render component through the main camera, sorted.
  void DrawWorld();

 private:
  void UpdateOutputSize();
  void ReadDisplayDensity();  // from SDL, for a window on a real display
  void Present();
  // Draws the recorded frame `_shown` through SDL.
  void Submit();

  // One recorded draw call: a run of vertices and indices of the frame's arrays.
  struct DrawCmd {
    SDL_Texture* texture = nullptr;
    std::uint64_t textureSerial = 0;  // the texture's upload when recorded
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // indexCount 0: the vertices are a triangle list
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
    bool operator==(const DrawCmd&) const = default;
  };
  struct FrameRecord {
    unsigned char background[3] = {0, 0, 0};
    std::vector<unsigned char> vertices;  // SDL_Vertex records
    std::vector<int> indices;
    std::vector<DrawCmd> cmds;
    void Clear() {
      vertices.clear();
      indices.clear();
      cmds.clear();
    }
    bool operator==(const FrameRecord&) const = default;
  };
  // Keeps, builds or drops the still picture for `_shown`, `previous` being the frame before.
  void UpdateStillCache(const FrameRecord& previous);
  void DropStillCache();

  Options _options;
  App* _app = nullptr;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  void* _surface = nullptr;  // SDL_Surface* of the last-resort software target
  bool _ownsVideo = false;
  std::string _backend;
  int _width = 0, _height = 0;
  std::uint64_t _generation = 0;
  std::vector<Rect> _clips;
  struct Capture {
    std::string path;
    std::function<void(bool)> done;
    int minWidth = 0, minHeight = 0;
    bool background = false;
  };
  std::vector<Capture> _captures;
  struct Writing {
    std::future<bool> written;
    std::string path;
    std::function<void(bool)> done;
  };
  std::vector<Writing> _writing;
  void FinishWrites(bool wait);
  int _drawCalls = 0, _triangles = 0, _drawCallsLast = 0, _trianglesLast = 0;
  // Being recorded, and the last drawn (what the window shows); swapped, never reallocated, so
  // steady drawing allocates nothing.
  FrameRecord _frame, _shown;
  bool _inFrame = false;    // between RenderFrame and FinishFrame
  bool _submitted = false;  // this frame has reached SDL
  bool _redraw = true;      // the window must be drawn again whatever the frame holds
  bool _rasterising = true;  // frames reach SDL (see SetRasterising)
  std::uint64_t _framesPresented = 0, _framesKept = 0;
  // The still picture: the calls of `_cache` (its arrays hold just their data) drawn over its
  // background, read back into `_cacheTexture`, at this size and renderer generation.
  bool _cacheOn = true;
  bool _cacheUsed = false;   // the frame being shown starts from it
  bool _cacheBuild = false;  // the frame being shown fills it as it is drawn
  bool _cacheReady = false;  // it holds the pixels of `_cache`
  SDL_Texture* _cacheTexture = nullptr;
  int _cacheW = 0, _cacheH = 0;
  std::uint64_t _cacheGeneration = 0;
  FrameRecord _cache;
  std::vector<Vertex> _scratchVerts;
  std::vector<int> _scratchIndices;

  // Drawing as it comes, before it is grouped into draw calls: each piece goes into the
  // latest call with its texture and clip that nothing drawn since overlaps.
  struct Batch {
    SDL_Texture* texture = nullptr;
    std::uint64_t textureSerial = 0;
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
    float box[4] = {0, 0, 0, 0};  // what it covers so far: x0, y0, x1, y1 (pixels)
    int vertexCount = 0, indexCount = 0;
    int writeVertex = 0, writeIndex = 0;  // where its pieces go in the frame's arrays
  };
  struct Piece {
    int batch = 0;
    int firstVertex = 0, vertexCount = 0;  // in _stageVertices
    int firstIndex = 0, indexCount = 0;    // in _stageIndices, from the piece's first vertex
  };
  void ComposeFrame();
  std::vector<Batch> _batches;
  std::vector<Piece> _pieces;
  std::vector<unsigned char> _stageVertices;  // SDL_Vertex records
  std::vector<int> _stageIndices;
  struct PassCalls {
    int order = 0;
    int calls = 0;
  };
  std::vector<PassCalls> _passCalls, _passCallsLast;
  struct SortKey {
    int layer;
    int order;
    std::uint64_t submission;
    class RenderComponent* component;
  };
  std::vector<SortKey> _sorted;
};

}  // namespace engine
