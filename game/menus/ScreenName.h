#pragma once
// Where the child is, in one word: the main menu's page ("start", "profile", "map",
// "progress", "quit"), or in a station the open overlay ("settings", "confirm"), the mission
// card ("mission", or "handover" while it asks to pass the device on), the offer panel
// ("offer"), else "station". In front of those: the team dialog ("team"), the treasure ("chest",
// "chest_open", "certificate") and the station exit ("exit", "travel", "arrived", "leaving",
// "going_back").
#include <string>

namespace kadiro::game {

std::string CurrentScreen();
// The station controls' open overlay, or "" (defined with the controls).
std::string ControlsScreen();

}  // namespace kadiro::game
