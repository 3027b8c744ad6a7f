#!/usr/bin/env python3
"""Measures the game against the bars of its design and prints one table.

Run through tools/bench.sh, which builds the release binaries first. Every number comes from
the release build on this machine:
  - boot: the headless process from exec to an interactive main menu and quit (wall clock,
    median of several runs), and BM_BootToMainMenu (in process);
  - every Google Benchmark row is the median CPU time of its repetitions (the bars are for one
    core; on a busy machine wall time also counts the waits for a core);
  - level build: BM_PreLoadAssetsFirst (the first after boot) and BM_PreLoadAssets (later);
  - simulation: MissionFrame (a real level with its traffic) and LevelFrame/40; the traffic's
    cost per car: LevelFrame at 10, 40, 160 and 640 cars over LevelFrame/0, per car;
  - draw: tools/measure_fps.sh in a 1280x720 window under Xvfb (offscreen is faster, so not
    the bar), and the pixel-shader runs per screen pixel of the same views from Mesa's counters
    (tools/measure_overdraw.sh; the aim is at most 2, a row above it says so without failing),
    and the same without multisampling, whose resolve alone is one run a pixel;
  - memory: the peak resident set of ground level 1's play-through, headless and in a window;
  - rest: the CPU of the main menu in a window under Xvfb left alone (tools/measure_idle_menu.sh).
"""
import argparse
import json
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"]

# Booted, the main menu takes a press: the runner's first frame loads the launch scene, one more
# brings the menu in.
BOOT_SCRIPT = "frames 1\nexpect screen MainMenuHandler\nexpect control GoToModeSelection interactable\nquit\n"
LEVEL_SCRIPT = os.path.join(ROOT, "tests", "scenarios", "level_ground_1.txt")

# Google Benchmark runs: row label, benchmark name, bar in ms, scale to the shown unit.
BENCHMARKS = [
    ("boot to main menu, in process (BM_BootToMainMenu)", "BM_BootToMainMenu", "ms", 60.0),
    ("level build, first after boot, level 1 (BM_PreLoadAssetsFirst/0)", "BM_PreLoadAssetsFirst/0", "ms", 20.0),
    ("level build, first after boot, level 6 (BM_PreLoadAssetsFirst/5)", "BM_PreLoadAssetsFirst/5", "ms", 20.0),
    ("level build, later, level 1 (BM_PreLoadAssets/0)", "BM_PreLoadAssets/0", "ms", 20.0),
    ("level build, later, level 6 (BM_PreLoadAssets/5)", "BM_PreLoadAssets/5", "ms", 20.0),
    ("level frame: ground level 2, 40 traffic cars (MissionFrame/1)", "MissionFrame/1", "ms", 0.17),
    ("level frame: city, 40 cars, 60 zones (LevelFrame/40)", "LevelFrame/40", "ms", 0.17),
    ("chase camera frame: lens sweeps beside buildings and traffic (ChaseCameraFrame)", "ChaseCameraFrame", "ms",
     0.05),
]
# The traffic's cost per car: the level frame at these counts over the empty city's.
TRAFFIC_COUNTS = [10, 40, 160, 640]
PER_CAR_BAR_US = 2.0
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def run_benchmarks(bench, repetitions):
    wanted = [b[1] for b in BENCHMARKS] + [f"LevelFrame/{n}" for n in [0] + TRAFFIC_COUNTS]
    names = "|".join(re.escape(n) for n in wanted)
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([bench, f"--benchmark_filter=^({names})$", f"--benchmark_repetitions={repetitions}",
                        "--benchmark_report_aggregates_only=true", f"--benchmark_out={out.name}",
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL)
        data = json.load(open(out.name))
    medians = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") == "median" and not b.get("error_occurred"):
            # The bars are for one core: CPU time, which a loaded machine's waits do not inflate.
            medians[b["run_name"]] = b["cpu_time"] * TO_MS[b["time_unit"]]
    return medians


def median_seconds(cmd, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def boot_seconds(game, runs, env=None):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "boot.txt")
        with open(script, "w") as f:
            f.write(BOOT_SCRIPT)
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            r = subprocess.run(game + ["--headless", "--pref", "policy=1", "--script", script],
                               capture_output=True, text=True, env=env)
            times.append(time.perf_counter() - start)
            if r.returncode != 0 or "2 passed, 0 failed" not in r.stdout:
                sys.exit(f"bench: the boot run did not reach the main menu:\n{r.stdout}{r.stderr}")
    return statistics.median(times)


def script_args(path):
    with open(path) as f:
        first = f.readline()
    return shlex.split(first[2:]) if first.startswith("#!") else []


def find_game(binary, ancestor):
    """The pid of the process running `binary` below `ancestor`, or None."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.readlink(f"/proc/{entry}/exe") != binary:
                continue
            pid = int(entry)
            while pid > 1:
                if pid == ancestor:
                    return int(entry)
                with open(f"/proc/{pid}/stat") as f:
                    pid = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
    return None


def peak_mb(game, windowed, script=LEVEL_SCRIPT):
    """Peak resident memory of a run (/usr/bin/time -v), and the largest anonymous and
    file-backed parts seen while sampling /proc/PID/status (libraries' code is file-backed)."""
    cmd = ["/usr/bin/time", "-v"] + game + ([] if windowed else ["--headless"]) + ["--script", script]
    cmd += script_args(script)
    if windowed:
        cmd = XVFB + cmd
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    anon = files = 0
    pid = None
    while proc.poll() is None:
        pid = pid or find_game(os.path.realpath(game[0]), proc.pid)
        if pid:
            try:
                with open(f"/proc/{pid}/status") as f:
                    status = dict(line.split(":", 1) for line in f if ":" in line)
                anon = max(anon, int(status["RssAnon"].split()[0]))
                files = max(files, int(status["RssFile"].split()[0]) + int(status["RssShmem"].split()[0]))
            except (OSError, KeyError, ValueError):
                pass
        time.sleep(0.02)
    out, err = proc.communicate()
    if proc.returncode != 0:
        sys.exit(f"bench: the level run failed ({' '.join(cmd)}):\n{out[-2000:]}{err[-2000:]}")
    if windowed and "headless" in err:
        sys.exit(f"bench: the windowed level run opened no window:\n{err[-2000:]}")
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", err)
    if not m:
        sys.exit("bench: /usr/bin/time -v gave no peak memory")
    return int(m.group(1)) / 1024.0, anon / 1024.0, files / 1024.0


def per_scene(script, build, frames, scenes, unit, extra_env=None):
    """Runs tools/SCRIPT over the scenes and reads the figure it prints per scene before `unit`."""
    env = dict(os.environ, BUILD=build, **(extra_env or {}))
    r = subprocess.run([os.path.join(ROOT, "tools", script), str(frames)] + scenes, cwd=ROOT, env=env,
                       capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"bench: tools/{script} failed:\n{r.stdout}{r.stderr[-2000:]}")
    found = {}
    for line in r.stdout.splitlines():
        m = re.match(r"(\S+), window 1280x720.*?\s([\d.]+) " + re.escape(unit), line)
        if m:
            found[m.group(1)] = float(m.group(2))
    return found


def fps(build, frames, scenes, msaa=None):
    return per_scene("measure_fps.sh", build, frames, scenes, "fps",
                     None if msaa is None else {"CP_MSAA": str(msaa)})


def overdraw(build, frames, scenes, msaa=None):
    """Pixel-shader runs per screen pixel of each scene (tools/measure_overdraw.sh)."""
    return per_scene("measure_overdraw.sh", build, frames, scenes, "shader runs per pixel",
                     None if msaa is None else {"CP_MSAA": str(msaa)})


def idle_menu_cpu(game, settle):
    """Percent of one core the main menu takes in a window, left alone for `settle` seconds."""
    env = dict(os.environ, CP_IDLE_SETTLE=str(settle))
    r = subprocess.run([os.path.join(ROOT, "tools", "measure_idle_menu.sh"), game, "10"], cwd=ROOT, env=env,
                       capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"bench: tools/measure_idle_menu.sh failed:\n{r.stdout}{r.stderr[-2000:]}")
    return float(r.stdout.split()[-1])


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default="build/bench", help="release build folder of the benchmarks (default build/bench)")
    p.add_argument("--repetitions", type=int, default=5, help="repetitions of each benchmark (median shown)")
    p.add_argument("--boot-runs", type=int, default=21, help="headless boot runs (median shown)")
    p.add_argument("--frames", type=int, default=600, help="frames of each draw measurement")
    p.add_argument("--skip-window", action="store_true", help="leave out the runs under Xvfb")
    a = p.parse_args()
    build = os.path.join(ROOT, a.build) if not os.path.isabs(a.build) else a.build
    game = [os.path.join(build, "app", "citypatrol"), "--data", os.path.join(ROOT, "content")]

    rows = []  # (measure, value, bar, passed)

    def add(label, value, unit, bar_text, passed):
        rows.append((label, f"{value:.3f} {unit}" if value < 1 else f"{value:.1f} {unit}", bar_text,
                     "pass" if passed else "FAIL"))

    boot = boot_seconds(game, a.boot_runs)
    add(f"boot to main menu and quit, headless process (median of {a.boot_runs})", boot * 1000, "ms", "<= 60 ms",
        boot <= 0.060)
    start = median_seconds([game[0], "--help"], a.boot_runs)
    rows.append(("  of which the process start and its libraries (--help)", f"{start * 1000:.1f} ms", "-", "-"))
    # A script's fresh store lives in TMPDIR; each save is made durable (fsync), which costs
    # what the disk makes it cost.
    if os.path.isdir("/dev/shm"):
        shm = boot_seconds(game, a.boot_runs, dict(os.environ, TMPDIR="/dev/shm"))
        rows.append(("  the same with the fresh store in memory (TMPDIR=/dev/shm)", f"{shm * 1000:.1f} ms", "-", "-"))
    medians = run_benchmarks(os.path.join(build, "bench", "citypatrol_bench"), a.repetitions)
    for label, name, unit, bar in BENCHMARKS:
        if name not in medians:
            rows.append((label, "missing", f"< {bar} {unit}", "FAIL"))
            continue
        v = medians[name]
        add(label, v, unit, f"<= {bar:g} {unit}" if name == "BM_BootToMainMenu" else f"< {bar:g} {unit}",
            v <= bar if name == "BM_BootToMainMenu" else v < bar)
    empty = medians.get("LevelFrame/0")
    for n in TRAFFIC_COUNTS:
        frame_ms = medians.get(f"LevelFrame/{n}")
        label = f"  traffic per car at {n} cars (LevelFrame/{n} - LevelFrame/0) / {n}"
        if empty is None or frame_ms is None:
            rows.append((label, "missing", f"< {PER_CAR_BAR_US:g} us", "FAIL"))
            continue
        per_car = (frame_ms - empty) * 1000 / n
        rows.append((label, f"{per_car:.2f} us (frame {frame_ms:.3f} ms)", f"< {PER_CAR_BAR_US:g} us",
                     "pass" if per_car < PER_CAR_BAR_US else "FAIL"))
    frame = medians.get("MissionFrame/1")
    if frame:
        rows.append(("  = times real time at 60 Hz (MissionFrame/1)", f"{1000.0 / 60 / frame:.0f}x", ">= 100x",
                     "pass" if 1000.0 / 60 / frame >= 100 else "FAIL"))
    if not a.skip_window:
        measured = fps(a.build, a.frames, ["Play", "City_PoliceStation"])
        for scene, what in (("Play", "draw: level 1 play screen with HUD, car driving"),
                            ("City_PoliceStation", "draw: the city at the police station")):
            v = measured.get(scene)
            label = f"{what}, 1280x720 window, Xvfb ({scene})"
            if v is None:
                rows.append((label, "missing", ">= 60 fps", "FAIL"))
            else:
                add(label, v, "fps", ">= 60 fps", v >= 60)
                rows.append((f"  = frame time ({scene})", f"{1000.0 / v:.2f} ms", "<= 16.7 ms",
                             "pass" if v >= 60 else "FAIL"))
        # The window multisamples by default (4 samples); the same without, for the difference.
        plain = fps(a.build, a.frames, ["Play"], msaa=0).get("Play")
        if plain is not None:
            rows.append(("  the play screen without multisampling (--msaa 0)", f"{plain:.1f} fps", "-", "-"))
        runs = overdraw(a.build, a.frames, ["Play", "City_PoliceStation"])
        for scene in ("Play", "City_PoliceStation"):
            v = runs.get(scene)
            label = f"  pixel-shader runs per screen pixel, Mesa's counters ({scene})"
            rows.append((label, "missing" if v is None else f"{v:.2f}", "<= 2 (aim)",
                         "-" if v is None else "pass" if v <= 2 else "above aim"))
        # The multisampled window's resolve is one run a pixel of its own: the scene's share.
        plain = overdraw(a.build, a.frames, ["Play", "City_PoliceStation"], msaa=0)
        for scene in ("Play", "City_PoliceStation"):
            if scene in plain:
                rows.append((f"  the same without multisampling (--msaa 0, {scene})", f"{plain[scene]:.2f}", "-", "-"))
    def parts(anon, files):
        rows.append(("  sampled: anonymous (heap, GL buffers) / file-backed (code)", f"{anon:.0f} / {files:.0f} MB",
                     "-", "-"))

    mem, anon, files = peak_mb(game, False)
    add("peak memory, ground level 1 play-through, headless", mem, "MB", "< 55 MB", mem < 55)
    parts(anon, files)
    if not a.skip_window:
        mem, anon, files = peak_mb(game, True)
        add("peak memory, ground level 1 play-through, window (Xvfb)", mem, "MB", "< 150 MB", mem < 150)
        parts(anon, files)
        # What the window and the software renderer cost before any level: the main menu.
        with tempfile.TemporaryDirectory() as tmp:
            menu = os.path.join(tmp, "menu.txt")
            with open(menu, "w") as f:
                f.write("#! --pref policy=1\nwait 2\nexpect screen MainMenuHandler\n")
            mem, anon, files = peak_mb(game, True, menu)
        rows.append(("  the main menu alone, window (Xvfb)", f"{mem:.1f} MB", "-", "-"))
        parts(anon, files)
        # The menu moves (the lapping bike, the light bar, the PLAY pulse) at the full frame rate
        # while the player is there; left alone for 30 s it rests.
        idle = idle_menu_cpu(game[0], 35)
        add("idle main menu, 1280x720 window, Xvfb: CPU of one core after 35 s alone", idle, "%", "< 10 %", idle < 10)
        rows.append(("  the main menu in its first 30 s, moving at the full rate (every idle second before)",
                     f"{idle_menu_cpu(game[0], 5):.1f} %", "-", "-"))

    # Timings under load say little: the table says how busy the machine was.
    load = os.getloadavg()
    print(f"{os.cpu_count()} cores, load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f} at the end")
    widths = [max(len(r[i]) for r in rows + [("measure", "value", "bar", "result")]) for i in range(4)]
    line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(("measure", "value", "bar", "result")))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    return 0 if all(r[3] in ("pass", "-", "above aim") for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
