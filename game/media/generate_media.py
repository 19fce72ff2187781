#!/usr/bin/python3
"""Writes every image and sound the game reads into its program folder.

    generate_media.py OUTPUT_FOLDER [--contact-sheet FILE]

manifest.txt, beside this script, lists the files with the sizes and animation sheets the game
expects; each file is made by the maker named for it below and checked against its line. The
output is the same, byte for byte, on every run."""

import argparse
import functools
import multiprocessing
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing generated lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import media_effects as fx  # noqa: E402
import media_screens as screens  # noqa: E402
import media_ships as ships  # noqa: E402
import media_sounds as sounds  # noqa: E402
from media_draw import FONT_BOLD  # noqa: E402

MANIFEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "manifest.txt")
BULLET_YELLOW = [(255, 255, 235), (255, 250, 150), (255, 220, 40), (190, 150, 20), (80, 70, 20)]
BULLET_GREEN = [(240, 255, 240), (170, 255, 170), (60, 230, 90), (20, 140, 50), (20, 60, 30)]
OPTION_ROWS = [("DIFFICULTY", 525), ("ASTEROIDS", 705), ("WEAPON AUTO-SWITCH", 885), ("AUDIO", 1065),
               ("DISPLAY", 1245)]
POWERUPS = ["armor", "reflector", "extralife", "health", "weapon", "nuke_bomb", "fireball", "seeker_missiles",
            "dual_seekers", "dual_yellow", "dual_green", "single_white"]
BUTTONS = ["start", "controls", "options", "quit", "resume", "restart", "confirm", "cancel", "continue"]


def image_makers():
    """Path -> function of (width, height) that draws the image."""
    makers = {
        "backgrounds/stars_2.png": screens.stars,
        "splashscreen/splash_background.png": screens.splash_background,
        "splashscreen/plumbrook_mobile.png": screens.splash_logo,
        "gui/hud_bar.png": screens.hud_bar,
        "gui/health_bar_background.png": screens.health_bar_background,
        "gui/menu_box.png": screens.menu_box,
        "gui/options_menu.png": lambda w, h: screens.options_menu(w, h, OPTION_ROWS),
        "gui/wave_tally_box.png": screens.wave_tally_box,
        "gui/controls_panel.png": screens.controls_panel,
        "gui/pc_controls_panel.png": screens.pc_controls_panel,
        "gui/arrow.png": screens.arrow,
        "fonts/nebulox_font_72.png": screens.bitmap_font,
        "ships/player_ship_1.png": ships.player_ship,
        "projectiles/fireball.png": lambda w, h: fx.fireball_sheet(h, w // h),
        "projectiles/laser_1.png": lambda w, h: fx.laser((255, 60, 60), w, h),
        "projectiles/laser_2.png": lambda w, h: fx.laser((80, 200, 255), w, h),
        "explosions/explode.png": lambda w, h: fx.explosion_sheet(256, 256, 64, 8, fx.WARM, 11, supersample=1),
        "explosions/bullet_explode.png": lambda w, h: fx.explosion_sheet(128, 96, 20, 5, fx.WARM, 12, smoke=False),
        "explosions/bullet_explode_yellow.png":
            lambda w, h: fx.explosion_sheet(128, 96, 20, 5, BULLET_YELLOW, 13, smoke=False),
        "explosions/bullet_explode_green.png":
            lambda w, h: fx.explosion_sheet(128, 96, 20, 5, BULLET_GREEN, 14, smoke=False),
        "powerups/highlight.png": lambda w, h: fx.highlight(w),
        "powerups/bubble.png": lambda w, h: fx.bubble(w),
        "powerups/reflector_shield_2.png": lambda w, h: fx.reflector_shield(w),
        "particles/thrust-particle.png": lambda w, h: fx.particle_dot(w),
        "particles/tracer-particle.png": lambda w, h: fx.particle_dot(w),
    }
    for name in BUTTONS:
        makers[f"gui/{name}_button.png"] = functools.partial(screens.button, name)
    for kind in range(27):
        makers[f"ships/ship-pack-{kind + 1}.png"] = functools.partial(ships.fighter, kind)
    for index in range(3):
        makers[f"ships/ion-cannon-{index + 1}.png"] = functools.partial(ships.ion_cannon, index)
        makers[f"ships/boss_ship_{index + 1}.png"] = functools.partial(ships.boss, index)
    for number in fx.BULLETS:
        makers[f"projectiles/bullet_{number}.png"] = functools.partial(fx.bullet, number)
    for index in range(5):
        makers[f"asteroids/asteroid_{index + 1}.png"] = functools.partial(ships.asteroid, index)
    for name in POWERUPS:
        makers[f"powerups/{name}.png"] = lambda w, h, name=name: fx.powerup(name, w)
    return makers


def read_manifest():
    """(path, numbers) for every line, in order."""
    entries = []
    with open(MANIFEST) as lines:
        for line in lines:
            fields = line.split("#", 1)[0].split()
            if fields:
                entries.append((fields[0], [int(n) for n in fields[1:]]))
    return entries


def make(job):
    """Writes one file; returns its path and a fault, or None."""
    out_folder, path, numbers = job
    target = os.path.join(out_folder, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if path.endswith(".png"):
        image = image_makers()[path](numbers[0], numbers[1])
        if image.size != (numbers[0], numbers[1]):
            return path, f"drawn {image.size[0]} x {image.size[1]}, listed {numbers[0]} x {numbers[1]}"
        image.save(target)
    elif path.endswith(".ico"):
        screens.icon_ico(target, numbers[0])
    elif path.endswith(".wav"):
        sounds.effect(os.path.basename(path)[:-4], target)
    else:
        serial = 1000 + sorted(sounds.TRACKS).index(os.path.basename(path)[:-4])
        sounds.music(os.path.basename(path)[:-4], target, serial)
    return path, None


def contact_sheet(out_folder, entries, target):
    images = [path for path, _ in entries if path.endswith(".png")]
    subprocess.run(["/usr/bin/montage", "-font", FONT_BOLD, "-label", "%d/%f", "-pointsize", "11",
                    "-background", "#303040",
                    "-fill", "white", "-geometry", "160x160+6+6", "-tile", "10x", *images,
                    "-define", "png:exclude-chunk=date,time", target], check=True, cwd=out_folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--contact-sheet")
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    started = time.monotonic()
    entries = read_manifest()
    images = {path for path, _ in entries if path.endswith(".png")}
    makers = set(image_makers())
    if images != makers:
        sys.exit(f"manifest and makers differ: {sorted(images ^ makers)}")
    # The slow sheets and tracks first, so the workers finish together.
    jobs = sorted(((args.output, path, numbers) for path, numbers in entries),
                  key=lambda job: (not job[1].endswith((".ogg", "explode.png")), job[1]))
    with multiprocessing.Pool(args.jobs) as pool:
        faults = [f"{path}: {fault}" for path, fault in pool.imap_unordered(make, jobs) if fault]
    if faults:
        sys.exit("\n".join(faults))
    if args.contact_sheet:
        contact_sheet(args.output, entries, args.contact_sheet)
    total = sum(os.path.getsize(os.path.join(args.output, path)) for path, _ in entries)
    print(f"{len(entries)} files, {total / 1e6:.1f} MB, in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    main()
