#pragma once
// LeakSanitizer looks for leaks after exit, when SDL has already unloaded the libraries it
// opened itself (the GL driver with its loader, the sound back ends). What their own globals
// still held then reads as leaked, from code it can no longer name, so no suppression can
// tell it apart from a leak of ours. Builds with AddressSanitizer therefore keep every library
// mapped once loaded: its memory stays reachable exactly as while the game ran, and a real
// leak of its own still shows under the library's name. Other builds do nothing here.
namespace engine {

// Marks every library loaded now as never to be unloaded. Called before SDL closes a subsystem.
void KeepLibrariesLoadedForLeakCheck();

}  // namespace engine
