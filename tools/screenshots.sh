#!/usr/bin/env bash
# Boots the game in a real window under Xvfb (1280x720) and takes screenshots: the renderer
# test scene, the vehicle models, the city, a first launch, the main menu of a later start, the
# menu walk of tools/scenarios/menu_walk.txt, the walk-throughs of a first run, the play screen in each controller mode and the
# truck's camera, the HUD of each vehicle kind, each vehicle kind driving on the test track, and every screen template under
# content/templates/screens/ shown on its own; and docs/level.png, the picture of README.md.
# Usage: tools/screenshots.sh [OUTPUT_DIR]     (default build/screenshots)
#        HEADLESS=1 tools/screenshots.sh       the same through the offscreen context, no X
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "${1:-build/screenshots}" && cd "${1:-build/screenshots}" && pwd)
build=${BUILD:-build/pictures}
tools/deps.sh xvfb xauth >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCP_BUILD_TESTS=OFF -DCP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target citypatrol >&2
game=("$PWD/$build/app/citypatrol" --data "$PWD/content")
# A player past the walk-throughs; the first launch and tools/scenarios/tutorials.txt show them.
seen=(--pref Tutorial=1 --pref Tutorials=1)

run() {  # run SCRIPT [ARGS...]: one scripted run, windowed under Xvfb unless HEADLESS is set
    local script=$1
    shift
    if [ -n "${HEADLESS:-}" ]; then
        "${game[@]}" --headless --script "$script" "$@"
    else
        xvfb-run -a -s "-screen 0 1280x720x24" "${game[@]}" --script "$script" "$@"
    fi
}

scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT

sed "s|shots/|$out/|" tools/scenarios/render_test.txt >"$scripts/render_test.txt"
run "$scripts/render_test.txt"

# Every vehicle model, by day and with a lit siren at night.
sed "s|shots/|$out/|" tools/scenarios/models.txt >"$scripts/models.txt"
run "$scripts/models.txt"

sed "s|shots/|$out/|" tools/scenarios/boot.txt >"$scripts/boot.txt"
run "$scripts/boot.txt"
sed "s|shots/|$out/|" tools/scenarios/main_menu.txt >"$scripts/main_menu.txt"
run "$scripts/main_menu.txt" --pref policy=1 "${seen[@]}"

# The picture at the top of README.md, kept in the tree (docs/level.png).
mkdir -p docs
sed "s|shots/|$PWD/docs/|" tools/scenarios/readme_level.txt >"$scripts/readme_level.txt"
run "$scripts/readme_level.txt" --pref policy=1 --pref Mode=0 --pref Level_Number=0 --pref CarID=0 "${seen[@]}"

# The city from above, from the air and at street level by each landmark.
sed "s|shots/|$out/|" tools/scenarios/city.txt >"$scripts/city.txt"
run "$scripts/city.txt"
# Traffic on the avenue and at a junction, from the chase camera of a car level.
sed "s|shots/|$out/|" tools/scenarios/traffic.txt >"$scripts/traffic.txt"
run "$scripts/traffic.txt" --pref policy=1 --pref Mode=0 --pref Level_Number=0 --pref CarID=0 "${seen[@]}"
# In play, with the HUD and minimap: the chase camera by each landmark, and a junction's traffic.
sed "s|shots/|$out/|" tools/scenarios/city_landmarks.txt >"$scripts/city_landmarks.txt"
run "$scripts/city_landmarks.txt" --pref policy=1 --pref Mode=0 --pref Level_Number=0 --pref CarID=0 "${seen[@]}"

# The menus as a player walks through them (the walk's own first line gives its options).
if [ -f tools/scenarios/menu_walk.txt ]; then
    mkdir -p "$out/walk"
    sed "s|shots/|$out/walk/|" tools/scenarios/menu_walk.txt >"$scripts/menu_walk.txt"
    run "$scripts/menu_walk.txt" --pref policy=1 --pref Level_Unlock=4 "${seen[@]}"
fi

# The play screen in each controller mode, and the truck's chase camera.
sed "s|shots/|$out/|" tools/scenarios/play_controls.txt >"$scripts/play_controls.txt"
run "$scripts/play_controls.txt" --pref policy=1 --pref controls=0 "${seen[@]}"
sed "s|shots/|$out/|" tools/scenarios/play_truck.txt >"$scripts/play_truck.txt"
run "$scripts/play_truck.txt" --pref policy=1 --pref Level_Number=3 "${seen[@]}"

# The HUD of each vehicle kind in a level over the city (and the big map once).
hud() {  # hud KIND [ARGS...]
    local kind=$1
    shift
    sed "s|shots/|$out/|" "tools/scenarios/hud_$kind.txt" >"$scripts/hud_$kind.txt"
    run "$scripts/hud_$kind.txt" --pref policy=1 "${seen[@]}" "$@"
}
hud car --pref Level_Number=1
hud fuel --pref Level_Number=8
hud truck --pref Level_Number=3
hud bike --pref Level_Number=5
hud helicopter --pref Mode=1 --pref Level_Numb=1

# Each vehicle kind driving on the test track, and the helicopter in flight over its airfield.
sed "s|shots/|$out/|" tools/scenarios/vehicles.txt >"$scripts/vehicles.txt"
run "$scripts/vehicles.txt" --pref policy=1 "${seen[@]}"
sed "s|shots/|$out/|" tools/scenarios/vehicles_helicopter.txt >"$scripts/vehicles_helicopter.txt"
run "$scripts/vehicles_helicopter.txt" --pref policy=1 --pref Mode=1 --pref Level_Numb=1 "${seen[@]}"

# The walk-throughs of a first run: the hand on each menu screen, the in-level one on the wheel.
sed "s|shots/|$out/|" tools/scenarios/tutorials.txt >"$scripts/tutorials.txt"
run "$scripts/tutorials.txt" --pref policy=1

# The level-end screens with the confetti, and the two mid-level cutscenes over a built level.
sed "s|shots/|$out/|" tools/scenarios/level_end.txt >"$scripts/level_end.txt"
run "$scripts/level_end.txt" --pref policy=1 --pref Level_Number=2 --pref Coins=2500 --pref Min=1 --pref Sec=5 "${seen[@]}"
# The display car's flashing light bar and the bike behind it in the garage; level 2's spinning badges.
sed "s|shots/|$out/|" tools/scenarios/scene_utilities.txt >"$scripts/scene_utilities.txt"
run "$scripts/scene_utilities.txt" --pref policy=1 --pref Mode=0 --pref Level_Unlock=2 --pref CarID=0 "${seen[@]}"
sed "s|shots/|$out/|" tools/scenarios/cutscenes.txt >"$scripts/cutscenes.txt"
run "$scripts/cutscenes.txt" --pref policy=1 --pref Level_Number=2 "${seen[@]}"
# The loading screen's indicators and the start cutscene of ground level 4 after it; the end
# cutscenes of ground levels 5 and 10 with the congratulations screen.
sed "s|shots/|$out/|" tools/scenarios/cutscenes_start.txt >"$scripts/cutscenes_start.txt"
run "$scripts/cutscenes_start.txt" --pref policy=1 --pref Mode=0 --pref Level_Number=3 "${seen[@]}"
sed "s|shots/|$out/|" tools/scenarios/cutscenes_end.txt >"$scripts/cutscenes_end.txt"
run "$scripts/cutscenes_end.txt" --pref policy=1 --pref Mode=0 --pref Level_Number=4 "${seen[@]}"

# The ads with a network that fills: the banner over the screens, the overlay, an
# interstitial and the daily reward's rewarded video (the script's own first line gives its options).
sed "s|shots/|$out/|" tools/scenarios/ads.txt >"$scripts/ads.txt"
run "$scripts/ads.txt" $(sed -n '1s/^#!//p' tools/scenarios/ads.txt)

{
    echo "# Every screen template, shown on its own over the booted game."
    echo "wait 1"
    for t in content/templates/screens/*.json; do
        name=$(basename "$t" .json)
        echo "show templates/screens/$name.json"
        echo "wait 0.5"
        echo "screenshot $out/screen_$name.png"
    done
} >"$scripts/screens.txt"
run "$scripts/screens.txt" --pref policy=1 "${seen[@]}"

ls -1 "$out"/*.png "$out"/walk/*.png 2>/dev/null
