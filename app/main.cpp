// The kadiro program: everything it is lives in the engine and game libraries.
#include "engine/app/App.h"

int main(int argc, char** argv) { return engine::App::Main(argc, argv, KADIRO_SOURCE_ASSETS); }
