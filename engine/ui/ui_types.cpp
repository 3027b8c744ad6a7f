/*
 * Connects the UI component classes to one engine instance. Each class is entered in that engine's
 * type registry under a fixed string, and the content store is given a function that turns a file
 * into a Sprite.
 */
#include "engine/ui/ui_types.h"

#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace engine {

void registerUiTypes(Engine& engine) {
    TypeRegistry& t = engine.types();
    t.add<Canvas>("Canvas");
    t.add<CanvasGroup>("CanvasGroup");
    t.add<CanvasScaler>("CanvasScaler");
    t.add<EventSystem>("EventSystem");
    t.add<GraphicRaycaster>("GraphicRaycaster");
    t.add<InputModule>("InputModule");
    t.add<RectMask>("RectMask");
    t.add<RectTransform>("RectTransform");
    t.add<Image>("Image");
    t.add<Text>("Text");
    t.add<Button>("Button");
    t.add<Toggle>("Toggle");
    t.add<PointerArea>("PointerArea");
    t.add<KeyShortcut>("KeyShortcut");
    t.add<Scrollbar>("Scrollbar");
    t.add<ScrollRect>("ScrollRect");
    // The op also makes Burst callable by its name, not just the type.
    t.add<ParticleEmitter>("ParticleEmitter").op("Burst", &ParticleEmitter::Burst);

    // Keyed by the Sprite type. The shared pointer is cast to const void without losing shared
    // ownership, and checking() is read at each load, not once at registration.
    engine.content().addLoader(typeid(Sprite), [](Content& content, const std::filesystem::path& file,
                                                  const std::string& rel, std::string& error) {
        return std::static_pointer_cast<const void>(loadSprite(file, rel, error, content.checking()));
    });
}

}  // namespace engine
