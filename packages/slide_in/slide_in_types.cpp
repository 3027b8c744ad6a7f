/*
 * Enters SlideIn in the engine's type registry under the name "SlideIn".
 */
#include "packages/slide_in/slide_in_types.h"

#include "engine/core/types.h"
#include "packages/slide_in/slide_in.h"

namespace slide_in {

void registerTypes(engine::TypeRegistry& t) {
    t.add<SlideIn>("SlideIn");
}

}  // namespace slide_in
