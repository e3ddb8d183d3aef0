#pragma once
// `--measure-start`: starts the program again and again in a real window, each time with a
// fresh home, data folder and shader cache, and prints the time from exec to the first drawn
// frame by slice, memory, idle CPU and the first frame of scenes loaded after the start.
//
// The measured program writes what it saw to the pipe named by KADIRO_MEASURE_FD; the
// measuring one subtracts its own clock read taken just before exec. Another build can be
// measured in the same run (`--against PROGRAM`, runs interleaved) when it speaks the same
// protocol.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine::start_measure {

// What one smaps walk finds, in bytes of resident memory.
struct MemoryShare {
  std::int64_t heap = 0;         // [heap]: the C library's main arena
  std::int64_t anonymous = 0;    // private mappings without a file (big blocks, thread arenas)
  std::int64_t driverFiles = 0;  // the GL driver's own libraries (code and data of its files)
  std::int64_t total = 0;        // every mapping of the process
  std::int64_t Ours() const { return heap + anonymous; }
};
// Reads /proc/self/smaps text: Rss of [heap], of mappings with no name (and "[anon:…]"), of the
// GL driver's libraries (Mesa, LLVM, libGL/EGL/glapi/drm), and of everything. Stacks, vdso and
// vvar count only in the total.
MemoryShare ParseSmaps(const std::string& smaps);

// The lines the measured program writes ("mark main 123", "memory MainMenu heap=… …").
struct RunReport {
  std::map<std::string, std::int64_t> marks;  // moment name → CLOCK_MONOTONIC ns
  struct Scene {
    std::string name;
    double firstFrameMs = -1;  // from the start of its load to its first frame on the display
    double loadMs = -1;        // building the scene
    double idleCores = -1;     // CPU time over wall time while nothing is touched
    MemoryShare memory;
    std::int64_t peak = 0;  // VmHWM
  };
  std::vector<Scene> scenes;  // the start page first
  bool ended = false;
};
// Parses what the program wrote; unknown lines are skipped.
RunReport ParseReport(const std::string& text);

// The slices of the start, in milliseconds, from the exec moment and a report's marks: pairs
// of (name, ms) in order, the last being the whole start. Empty when a mark is missing.
std::vector<std::pair<std::string, double>> StartSlices(std::int64_t execNs, const RunReport& r);

double Median(std::vector<double> values);

// The tool: [--runs N] [--against PROGRAM] [--scene NAME] [--stations A,B] [--idle S]
int Run(const std::vector<std::string>& args, const std::string& defaultStations);

}  // namespace engine::start_measure
