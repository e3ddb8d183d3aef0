#pragma once
// What the automation driver can do and read in a station beyond walking: play the offer and
// the mission card like a child who knows every answer, tap a world object where it is drawn,
// and list every usable thing.
#include <string>

namespace engine {
class GameObject;
}

namespace kadiro::game {

// One line per live interactable ("interactable Giver01 ready 1 used 0"), then the gate's
// state ("gate Gate closed") and the station's open missions ("missions left 2").
std::string InteractableLines();
// The first active object of this name in the world (not the interface), or null.
engine::GameObject* WorldObjectNamed(const std::string& name);

}  // namespace kadiro::game
