#pragma once
// What the benchmarks that draw share: one off-screen target for the whole program, the UI's
// drawing pass for the length of one benchmark, and a frame as the program runs it.
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace kadiro::bench {

// Heap blocks taken so far by anyone (C++ and C, libraries and the GL driver), counted at
// malloc (MissionBench.cpp holds the counter).
std::uint64_t MallocCount();

// Opened on first use, with the shipped assets and a quiet log, and made current each call.
inline engine::Renderer& OffscreenTarget() {
  static engine::Renderer* r = [] {
    engine::Log::SetEcho(false);
    engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
    auto* x = new engine::Renderer();
    engine::Renderer::Options o;
    o.headless = true;
    o.vsync = false;
    x->Open(o);
    return x;
  }();
  r->MakeCurrent();
  return *r;
}

// Added for one benchmark and removed after it, so each draws only its own screen.
struct UiPass {
  int id = engine::Renderer::AddPass(engine::Renderer::kUiPass,
                                     [](engine::Renderer& rr) { engine::UiSystem::Draw(rr); });
  ~UiPass() { engine::Renderer::RemovePass(id); }
};

inline void Frame(engine::Renderer& r) {
  engine::UiSystem::BeginFrame();
  engine::Runtime::StepFrame(1.0f / 60.0f);
  r.RenderFrame();
  r.FinishFrame();
}

}  // namespace kadiro::bench
