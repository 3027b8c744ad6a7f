/*
 * Fills the engine's type registry with component types under the names content files use, and
 * gives the content store a loader for audio clips and one for meshes. Templates find a component
 * by its registered name, so registration has to come before any content is loaded, and renaming
 * an entry breaks the files that mention the old name.
 */
#include "engine/builtin_types.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/atmosphere.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/static_batch.h"
#include "engine/ui/ui_types.h"

namespace engine {

void registerBuiltinTypes(Engine& engine) {
    TypeRegistry& t = engine.types();

    // Audio
    t.add<AudioSource>("AudioSource").op("Play", &AudioSource::play).op("Stop", &AudioSource::stop);
    t.add<AudioListener>("AudioListener");
    // The store keeps assets of different kinds as shared pointers to const void; the type given
    // here is the key under which load() finds this loader again.
    engine.content().addLoader(typeid(AudioClip), [](Content&, const std::filesystem::path& file,
                                                     const std::string& rel, std::string& error) {
        return std::static_pointer_cast<const void>(loadAudioClip(file, rel, error));
    });

    // Animation
    t.add<Animator>("Animator");

    // Rendering
    t.add<Camera>("Camera");
    t.add<MeshRenderer>("MeshRenderer");
    t.add<Light>("Light");
    t.add<Atmosphere>("Atmosphere");
    t.add<BlobShadow>("BlobShadow");
    t.add<LineRenderer>("LineRenderer");
    t.add<StaticBatchRoot>("StaticBatchRoot");
    // The city's meshes embed one atlas: the loader keeps what it has read to share it.
    auto textures = std::make_shared<MeshTextureShare>();
    // Capturing the shared pointer by value ties the texture store's life to the loader; a
    // reference would dangle once this function returns.
    engine.content().addLoader(typeid(MeshAsset), [textures](Content&, const std::filesystem::path& file,
                                                             const std::string& rel, std::string& error) {
        return std::static_pointer_cast<const void>(loadMeshAsset(file, rel, error, textures.get()));
    });

    // Physics
    t.add<Rigidbody>("Rigidbody");
    t.add<BoxCollider>("BoxCollider");
    t.add<SphereCollider>("SphereCollider");
    t.add<CapsuleCollider>("CapsuleCollider");

    registerUiTypes(engine);
}

}  // namespace engine
