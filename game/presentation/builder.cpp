/*
 * Fills a grid with copies of a template, parented to this object, and merges them for drawing
 * after each column.
 */
#include "game/presentation/builder.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/render/static_batch.h"

namespace game {

void Builder::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, _blueprint);
    CP_FIELD(v, _grid);
    CP_FIELD(v, _offset);
}

void Builder::start() {
    Build();
}

void Builder::Build() {
    const engine::Template* blueprint = _blueprint.get();
    int made = 0;
    for (int x = 0; static_cast<float>(x) < _grid.x; ++x) {
        for (int y = 0; static_cast<float>(y) < _grid.y; ++y) {
            // Without a template nothing is made, but the loops still run and combine is still
            // called.
            if (!blueprint) continue;
            engine::GameObject& copy = engine().instantiate(*blueprint, &gameObject());
            copy.transform().setLocalPosition(
                {static_cast<float>(x) * _offset.x, 0.f, static_cast<float>(y) * _offset.y});
            // The number runs on across columns: with three rows, the first copy of the second
            // column is "3".
            copy.setName(std::to_string(made));
            ++made;
        }
        // Batched column by column, so what is built so far draws as one.
        engine::StaticBatchRoot::combine(gameObject());
    }
}

}  // namespace game
