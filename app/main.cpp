/*
 * Parses the command line and, unless that ends the run, hands control to the game, whose result
 * becomes the exit code.
 */
#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    app::GameApp game(std::move(*options));
    return game.run();
}
