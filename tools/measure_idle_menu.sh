#!/usr/bin/env bash
# CPU of an idle main menu in a 1280x720 window under Xvfb: the game's share of one core
# (user + system time over wall time, percent) while nothing is pressed, measured for SECONDS
# after the menu was left alone for CP_IDLE_SETTLE seconds (default 35: the menu rests after
# 30 s without input; a short settle measures it still moving at its full frame rate).
# Usage: tools/measure_idle_menu.sh [GAME [SECONDS]]   (default build/release/app/citypatrol, 10 s)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/release/app/citypatrol}")
seconds=${2:-10}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/run.sh" <<INNER
#!/usr/bin/env bash
XDG_DATA_HOME="$tmp/data" SDL_AUDIODRIVER=dummy "$game" --data "$PWD/content" --pref policy=1 --pref Tutorial=1 \
    >"$tmp/out" 2>&1 &
pid=\$!
sleep ${CP_IDLE_SETTLE:-35}
ticks() { awk '{print \$14 + \$15}' /proc/\$pid/stat; }
a=\$(ticks); t0=\$(date +%s.%N)
sleep $seconds
b=\$(ticks); t1=\$(date +%s.%N)
kill \$pid; wait \$pid || true
echo "\$a \$b \$t0 \$t1 \$(getconf CLK_TCK)" | awk '{printf "%.1f\n", 100 * (\$2 - \$1) / \$5 / (\$4 - \$3)}'
INNER
chmod +x "$tmp/run.sh"
xvfb-run -a -s "-screen 0 1280x720x24" "$tmp/run.sh"
