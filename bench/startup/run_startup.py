#!/usr/bin/env python3
"""Start-up to the first frame: the smallest engine program (startup_zyr) beside an SDL2 program
that opens the same OpenGL window and clears it (startup_sdl2).

Each run is started with the first-swap shim preloaded; the shim notes the monotonic clock and the
process's CPU time when the swap of the program's first frame returns, then ends the process. The
engine presents one cleared frame while it sets the renderer up, so its first frame is its second
swap (the "zyr-setup" row gives the first). Rounds run the two
programs back to back, in alternating order; the table gives the medians over the rounds of the
wall time from the start of the process to its first swap, of the CPU time until then, and of the
per-round ratios, with the load average before and after.

The Vulkan validation layer is hidden from both (VK_LAYER_PATH names an empty folder), so the
figures are those of a program run without it. Knobs (environment, defaults in brackets):
BUILD [build/ of this tree], ROUNDS [9], TIMEOUT [60] seconds a run, ENGINE_ENV [] extra
NAME=VALUE words for the engine's runs only.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

if not os.environ.get("DISPLAY"):
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv)

BUILD = os.environ.get("BUILD", os.path.join(REPO, "build"))
ROUNDS = int(os.environ.get("ROUNDS", "9"))
TIMEOUT = float(os.environ.get("TIMEOUT", "60"))
ENGINE_ENV = dict(word.split("=", 1) for word in os.environ.get("ENGINE_ENV", "").split())

subprocess.run(["cmake", "--build", BUILD, "-j3", "--target", "startup_zyr", "startup_sdl2", "first_swap_shim"],
               check=True, stdout=subprocess.DEVNULL)
PROGRAMS = {
    "zyr": os.path.join(BUILD, "bench", "startup_zyr"),
    "sdl2": os.path.join(BUILD, "bench", "startup_sdl2"),
}
SHIM = os.path.join(BUILD, "bench", "libfirst_swap_shim.so")


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


# The program and the swap it is timed to.
RUNS = {"zyr": ("zyr", 2), "zyr-setup": ("zyr", 1), "sdl2": ("sdl2", 1)}


def run_once(run, scratch):
    name, swaps = RUNS[run]
    out = os.path.join(scratch, "first_swap.txt")
    if os.path.exists(out):
        os.remove(out)
    # A fresh data folder a run: the engine's write folder and saved window rectangle start empty.
    home = os.path.join(scratch, "data")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = dict(os.environ, LD_PRELOAD=SHIM, FIRST_SWAP_OUT=out, FIRST_SWAP_COUNT=str(swaps), XDG_DATA_HOME=home,
               VK_LAYER_PATH=os.path.join(scratch, "no-layers"), SDL_AUDIODRIVER="dummy")
    if name == "zyr":
        env.update(ENGINE_ENV)
    start = time.monotonic_ns()
    try:
        subprocess.run([PROGRAMS[name]], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None
    if not os.path.exists(out):
        return None
    fields = dict(word.split("=") for word in open(out).read().split()[1:])
    return (int(fields["monotonic_ns"]) - start) / 1e6, float(fields["cpu_ms"])


def main():
    before = load()
    results = {run: [] for run in RUNS}
    ratios = {"wall": [], "cpu": []}
    with tempfile.TemporaryDirectory() as scratch:
        os.makedirs(os.path.join(scratch, "no-layers"))
        for round_ in range(ROUNDS):
            order = list(RUNS) if round_ % 2 == 0 else list(reversed(RUNS))
            figures_of = {run: run_once(run, scratch) for run in order}
            for run, figures in figures_of.items():
                print(f"round {round_ + 1} {run}: " + ("failed" if figures is None else
                      f"wall {figures[0]:.0f} ms, cpu {figures[1]:.0f} ms"), file=sys.stderr)
                if figures:
                    results[run].append(figures)
            if figures_of["zyr"] and figures_of["sdl2"]:
                ratios["wall"].append(figures_of["zyr"][0] / figures_of["sdl2"][0])
                ratios["cpu"].append(figures_of["zyr"][1] / figures_of["sdl2"][1])
    after = load()

    def median(values):
        return statistics.median(values) if values else float("nan")

    print(f"# start-up to the first buffer swap, {ROUNDS} interleaved rounds, nproc {os.cpu_count()}, "
          f"load average before {before}, after {after}")
    print("| program | runs | wall to the swap, median ms | CPU to the swap, median ms |")
    print("|---|---|---|---|")
    for name, figures in results.items():
        print(f"| {name} | {len(figures)} | {median([f[0] for f in figures]):.0f} | "
              f"{median([f[1] for f in figures]):.0f} |")
    print(f"| zyr / sdl2, median of the rounds' ratios | {len(ratios['wall'])} | "
          f"{median(ratios['wall']):.2f}x | {median(ratios['cpu']):.2f}x |")


main()
