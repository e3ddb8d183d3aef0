#pragma once
// What the automation driver can do and read in a station beyond walking: play the offer and
// the mission card like a child who knows every answer, tap a world object where it is drawn,
// and list every usable thing.
#include <string>

namespace engine {
class GameObject;
}

namespace kadiro::game {

// One line per live interactable ("interactable Giver01 ready 1 used 0", and for a giver its
// marker: "giver Giver01 task 01 marker done"), then the gate ("gate Gate open doorway 1"),
// the station's open missions ("missions left 2"), the offer panel ("offer closed") and what
// the toast says while it shows ("toast ...").
std::string InteractableLines();
// The first active object of this name in the world (not the interface), or null.
engine::GameObject* WorldObjectNamed(const std::string& name);

}  // namespace kadiro::game
