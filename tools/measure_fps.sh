#!/usr/bin/env bash
# Frames per second of the renderer test scene (2,000 boxes and the full interface) at
# 1280x720 under Mesa's software renderer: in a window under Xvfb, and headless through the
# offscreen context (a screenshot opens it). Two runs that differ only in the number of frames
# cancel out boot and loading; what remains is the cost of a frame (update, draw, present).
# Usage: tools/measure_fps.sh [FRAMES [SCENE...]]   (default 600 frames; each SCENE, e.g.
#        City_PoliceStation, is measured after the renderer test scene in the same run; the
#        SCENE "Play" is level 1 in the city, the play screen with its HUD and minimap, the car
#        driven along the route to Central Parking by the runner's autopilot)
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-600}
shift $(($# > 0 ? 1 : 0))
scenes=(RenderTest "$@")
build=${BUILD:-build/bench}
tools/deps.sh libbenchmark-dev xvfb xauth >&2
# The measuring folder of tools/bench.sh, configured the same way so neither undoes the other.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCP_BUILD_TESTS=OFF -DCP_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"${CP_JOBS:-$(nproc)}" --target citypatrol >&2
game=("$PWD/$build/app/citypatrol" --data "$PWD/content" --pref policy=1 --pref Mode=0 --pref Level_Number=0
      --pref CarID=0 --pref Tutorial=1 --pref Tutorials=1)
# CP_MSAA=N draws with N samples a pixel (0: none) instead of the game's default.
if [ -n "${CP_MSAA:-}" ]; then game+=(--msaa "$CP_MSAA"); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script() {  # script NAME FRAMES SCENE
    if [ "$3" = Play ]; then
        printf 'frames 2\ncall Manager.UnLoadSceneAdditive\nframes 2\ncall Manager.PreLoadAssets\nframes 1\n%s\n' \
            'call Manager.StartGamePlayScreen' >"$work/$1.txt"
        printf 'frames 2\npress GamePlayManager.startEngine\nroute -18.5 0 206\nscreenshot %s/%s.png\ndrive %s\n' \
            "$work" "$1" "$(echo "$2 / 60" | bc -l)" >>"$work/$1.txt"
        return
    fi
    # The main menu's own scene comes in over the first frames: a scene loaded before it would be
    # replaced, and the frames measured would be the menu's.
    printf 'frames 300\nscene %s\nscreenshot %s/%s.png\nframes %s\n' "$3" "$work" "$1" "$2" >"$work/$1.txt"
}
seconds() {  # seconds CMD...: wall-clock time of one run
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
measure() {  # measure SCENE LABEL PREFIX...
    local scene=$1 label=$2
    shift 2
    script short 10 "$scene"
    script long $((frames + 10)) "$scene"
    local a b
    a=$(seconds "$@" "${game[@]}" --script "$work/short.txt")
    b=$(seconds "$@" "${game[@]}" --script "$work/long.txt")
    printf '%-56s %6.1f fps (%d frames in %.2f s)\n' "$label" "$(echo "$frames / ($b - $a)" | bc -l)" "$frames" \
        "$(echo "$b - $a" | bc -l)"
}
# Headless, every frame is drawn only when a picture is asked for; the window draws each one.
for scene in "${scenes[@]}"; do
    measure "$scene" "$scene, window 1280x720 (Xvfb, llvmpipe)" xvfb-run -a -s "-screen 0 1280x720x24"
done
