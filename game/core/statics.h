#pragma once

namespace game {

// Puts back every static the game keeps, as before any boot. Run when a new game boots in the
// same process (registerGameTypes); see statics.cpp for the list.
void resetStatics();

}  // namespace game
