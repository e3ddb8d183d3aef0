#pragma once
// Driver commands that read and move the station world: `print world` (one line per fact),
// `expect world TEXT` (some line contains TEXT), `place X Y` / `place NAME` (the explorer at a
// point, or just in front of an object, standing still) and `expect explorer X Y TOL`.
//
// Other parts of the world add their own lines to `print world` without touching this file:
//   WorldCommands::AddLines("gate", [](std::vector<std::string>& out) { out.push_back(...); });
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace kadiro::game {

class WorldCommands {
 public:
  using LineSource = std::function<void(std::vector<std::string>&)>;
  // Adds a source of lines, printed after the explorer's and the camera's in the order the
  // sources were added. A second source under the same key replaces the first (start hooks run
  // again between tests).
  static void AddLines(const std::string& key, LineSource source);

  // Every line of `print world` as the world stands now.
  static std::vector<std::string> Lines();

  // Where an object is drawn: the union of the world bounds of its active renderers and of
  // its children's; a zero rectangle at its position when it draws nothing.
  static engine::Rect DrawnBounds(const engine::GameObject& object);
  // The point just in front of an object (below it on the screen), where a child would stand
  // to talk to it: clear of its drawn feet and of its colliders.
  static engine::Vector2 InFrontOf(const engine::GameObject& object);

  // Puts the explorer at a world point with no velocity; false without an explorer.
  static bool PlaceExplorer(engine::Vector2 at);

  // Numbers as the lines print them: two decimals, never "-0.00".
  static std::string Num(float v);

  static void RegisterCommands();
};

}  // namespace kadiro::game
