// Keeps the game library non-empty before any game source exists.
namespace kadiro::game {
int LibraryMarker() { return 0; }
}  // namespace kadiro::game
