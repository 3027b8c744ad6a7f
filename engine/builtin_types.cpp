#include "engine/builtin_types.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void registerBuiltinTypes(Engine& e) {
    e.types().add<Rigidbody>("Rigidbody");
    e.types().add<BoxCollider>("BoxCollider");
    e.types().add<SphereCollider>("SphereCollider");
    e.types().add<CapsuleCollider>("CapsuleCollider");
}

}  // namespace engine
