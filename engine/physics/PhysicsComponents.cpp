// Every physics component type that scene files can name, and the module that steps them.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
ENGINE_COMPONENT(Rigidbody2D);
ENGINE_COMPONENT(BoxCollider2D);
ENGINE_COMPONENT(CircleCollider2D);
ENGINE_COMPONENT(PolygonCollider2D);
ENGINE_COMPONENT(EdgeCollider2D);
ENGINE_MODULE(Physics2D);
}  // namespace engine
