// The kadiro program: everything it is lives in the engine and game libraries; here it tells
// the engine its name.
#include "engine/app/App.h"

int main(int argc, char** argv) {
  engine::AppIdentity identity;
  identity.program = "kadiro";
  identity.title = "Kadiro";
  identity.organisation = "Kadiro";
  identity.settingsFolder = "kadiro";
  identity.sourceAssets = KADIRO_SOURCE_ASSETS;
  return engine::App::Main(argc, argv, identity);
}
