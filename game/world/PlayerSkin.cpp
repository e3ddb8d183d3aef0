/*
 * Copies one of two sets of art into the PlayerController2D on the same object, chosen by a stored
 * preference. Awake applies it once, and each later Apply reads the preference again.
 */
#include "game/world/PlayerSkin.h"

#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::game {

void PlayerSkin::VisitFields(engine::FieldVisitor& v) {
  v.Field("boyIdle", boyIdle);
  v.Field("boyIdleMask", boyIdleMask);
  v.Field("boyRun", boyRun);
  v.Field("boyRunMask", boyRunMask);
  v.Field("girlIdle", girlIdle);
  v.Field("girlIdleMask", girlIdleMask);
  v.Field("girlRun", girlRun);
  v.Field("girlRunMask", girlRunMask);
  v.Field("boyWalkFront", boyWalkFront);
  v.Field("boyWalkFrontMask", boyWalkFrontMask);
  v.Field("boyWalkBack", boyWalkBack);
  v.Field("boyWalkBackMask", boyWalkBackMask);
  v.Field("girlWalkFront", girlWalkFront);
  v.Field("girlWalkFrontMask", girlWalkFrontMask);
  v.Field("girlWalkBack", girlWalkBack);
  v.Field("girlWalkBackMask", girlWalkBackMask);
  v.Field("boyRunFrames", boyRunFrames);
  v.Field("girlRunFrames", girlRunFrames);
}

// Awake order against the controller does not matter: SetIdle needs only visual, and the
// controller's own Awake calls it again.
void PlayerSkin::Awake() {
  Apply();
}

// Anything but exactly "girl", a missing entry included, means the boy.
bool PlayerSkin::IsGirl() {
  return engine::Prefs::GetString(CharacterKey, "boy") == "girl";
}

void PlayerSkin::Apply() {
  auto* pc = GetComponent<PlayerController2D>();
  if (!pc) return;
  const bool girl = IsGirl();
  pc->idleStrip = girl ? girlIdle : boyIdle;
  pc->idleMask = girl ? girlIdleMask : boyIdleMask;
  pc->runStrip = girl ? girlRun : boyRun;
  pc->runMask = girl ? girlRunMask : boyRunMask;
  // The count also sets the footsteps: at 11 fps, 5 frames sound one every 0.23 s, 4 frames every
  // 0.18 s.
  pc->runFrames = girl ? girlRunFrames : boyRunFrames;
  // A null walk strip is allowed; the controller then shows a still frame of the standing strip.
  pc->walkFront = girl ? girlWalkFront : boyWalkFront;
  pc->walkFrontMask = girl ? girlWalkFrontMask : boyWalkFrontMask;
  pc->walkBack = girl ? girlWalkBack : boyWalkBack;
  pc->walkBackMask = girl ? girlWalkBackMask : boyWalkBackMask;
  pc->walkFrames = 4;
  // Through the controller, so the standing strip's real frame count is used and the
  // controller knows what the figure shows (a skin applied mid-walk starts the gait afresh).
  pc->SetIdle();
}

}  // namespace kadiro::game
