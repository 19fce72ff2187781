"""Sound effects and looping music made with sox and oggenc. Every sox runs with -R (repeatable
noise and dither) and every Ogg stream gets a fixed serial number, so the files come out the same
on every run."""

import os
import random
import subprocess
import tempfile

SOX = "/usr/bin/sox"
OGGENC = "/usr/bin/oggenc"
RATE = "44100"


def _run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def _piece(synth):
    """A sox input that makes one piece of mono sound from synth arguments."""
    return f"|{SOX} -R -r {RATE} -c 1 -n -p synth {synth}"


def _notes(length, wave, freqs, extra=""):
    return [_piece(f"{length} {wave} {f} {extra}".strip() + f" fade 0.004 {length} {min(length / 2, 0.03)}")
            for f in freqs]


EFFECTS = {
    # name: (pieces, effects applied to the whole)
    "pause_sound": (_notes(0.07, "sine", [880]) + _notes(0.12, "sine", [660]), ""),
    "nuke_bomb_sound": ([_piece("1.8 brownnoise synth 1.8 sine mix 90-28")], "lowpass 500 fade 0 1.8 1.5"),
    "bullet_sound_1": ([_piece("0.12 square 1400-500")], "lowpass 4000 fade 0 0.12 0.09"),
    "bullet_sound_2": ([_piece("0.1 sawtooth 1800-600")], "lowpass 5000 fade 0 0.1 0.08"),
    "bullet_sound_3": ([_piece("0.14 square 900-250")], "lowpass 3000 fade 0 0.14 0.1"),
    "bullet_sound_5": ([_piece("0.16 sine 2200-400")], "fade 0 0.16 0.12"),
    "bullet_sound_6": ([_piece("0.13 triangle 1600-300 tremolo 60 60")], "fade 0 0.13 0.1"),
    "bullet_sound_7": ([_piece("0.18 square 600-150")], "lowpass 2500 fade 0 0.18 0.14"),
    "fireball_sound": ([_piece("0.55 pinknoise synth 0.55 sine mix 200-90")], "lowpass 1400 fade 0.06 0.55 0.35"),
    "laser_sound_1": ([_piece("0.22 sine 3000-700 synth 0.22 square mix 1500-350")], "lowpass 6000 fade 0 0.22 0.15"),
    "hit_sound_1": ([_piece("0.09 whitenoise")], "lowpass 2500 fade 0 0.09 0.07"),
    "shield_hit_sound": ([_piece("0.32 sine 1200 synth 0.32 sine mix 1810")], "fade 0 0.32 0.29"),
    "explode_sound_1": ([_piece("0.95 brownnoise synth 0.95 sine mix 70-35")], "lowpass 900 fade 0 0.95 0.8"),
    "life_lost_sound": (_notes(0.13, "triangle", [660, 554, 440, 330]), ""),
    "shield_powerup_sound": (_notes(0.08, "sine", [440, 554, 659, 880]), ""),
    "health_powerup_sound": (_notes(0.08, "triangle", [523, 659, 784, 1046]), ""),
    "weapon_powerup_sound": (_notes(0.06, "square", [392, 523, 659, 784, 1046]), "lowpass 5000"),
    "extra_life_sound": (_notes(0.1, "sine", [659, 784, 988, 1318]) + _notes(0.25, "sine", [1760]), ""),
    "fireball_pickup_sound": ([_piece("0.4 pinknoise synth 0.4 sine mix 300-1200")], "lowpass 3000 fade 0.02 0.4 0.15"),
    "wave_tally_sound": ([_piece("0.45 sine 1318 synth 0.45 sine mix 1976")], "fade 0.005 0.45 0.4"),
    "wave_end_sound": (_notes(0.15, "triangle", [523, 659, 784]) + _notes(0.45, "triangle", [1046]), ""),
    "game_over_sound": (_notes(0.3, "triangle", [392, 330, 262]) + _notes(0.9, "triangle", [196]), ""),
    "button_click_sound": ([_piece("0.05 square 1000")], "lowpass 3500 fade 0 0.05 0.04"),
    # Replayed whenever none is playing, so it stays short: 30 ms.
    "tally_click_sound": ([_piece("0.03 sine 2000")], "fade 0 0.03 0.025"),
}


def effect(name, path):
    pieces, effects = EFFECTS[name]
    _run([SOX, "-R", *pieces, "-b", "16", "-r", RATE, "-c", "1", path, *effects.split(), "gain", "-n", "-3"])


# Music: a minor-key chord loop with pad, arpeggio and bass; the loop's length is whole bars, so
# the track repeats without a break.
TRACKS = {  # name: (seed, seconds)
    "title_screen_music": (1, 24), "wave_tally_music": (2, 12),
    **{f"music_{n}": (10 + n, 14 + (n * 7) % 15) for n in range(1, 11)},
}
SCALE = [0, 2, 3, 5, 7, 8, 10]  # natural minor
PROGRESSIONS = [[0, 5, 3, 4], [0, 3, 5, 4], [0, 6, 5, 4], [0, 4, 5, 3], [0, 5, 6, 4]]


def _freq(root, degree, octave=0):
    semis = SCALE[degree % 7] + 12 * (degree // 7 + octave)
    return root * 2 ** (semis / 12)


def _bar(folder, index, root, degree, beat, pattern):
    chord = [degree, degree + 2, degree + 4]
    bar = beat * 4
    pad = f"{bar} sine {_freq(root, chord[0]):.2f}" + "".join(
        f" synth {bar} sine mix {_freq(root, d):.2f}" for d in chord[1:])
    pad_path = os.path.join(folder, f"pad{index}.wav")
    _run([SOX, "-R", _piece(pad), pad_path, "fade", "0.05", str(bar), "0.05", "vol", "0.25"])
    arp = [_freq(root, chord[step % 3], 1 + step // 3) for step in pattern]
    arp_path = os.path.join(folder, f"arp{index}.wav")
    _run([SOX, "-R", *[_piece(f"{beat / 2} pluck {f:.2f} fade 0 {beat / 2} {beat / 4}") for f in arp], arp_path,
          "vol", "0.45"])
    bass_path = os.path.join(folder, f"bass{index}.wav")
    _run([SOX, "-R", *[_piece(f"{beat} triangle {_freq(root, degree, -1):.2f} fade 0.01 {beat} 0.08")] * 4, bass_path,
          "vol", "0.5"])
    out = os.path.join(folder, f"bar{index}.wav")
    _run([SOX, "-R", "-m", pad_path, arp_path, bass_path, out])
    return out


def music(name, path, serial):
    seed, seconds = TRACKS[name]
    rng = random.Random(seed)
    root = rng.choice([110.0, 123.47, 130.81, 146.83, 98.0])
    beat = 60 / rng.choice([96, 104, 112, 120, 128, 136])
    progression = rng.choice(PROGRESSIONS)
    pattern = [rng.choice([0, 1, 2, 3, 4, 5]) for _ in range(8)]
    with tempfile.TemporaryDirectory() as folder:
        bars = [_bar(folder, i, root, degree, beat, pattern) for i, degree in enumerate(progression)]
        loop = beat * 16  # the four bars of the progression
        count = max(1, round(seconds / loop))
        while count * loop < 10:
            count += 1
        while count * loop > 30:
            count -= 1
        wav = os.path.join(folder, "track.wav")
        _run([SOX, "-R", *bars * count, "-b", "16", "-c", "2", wav, "gain", "-n", "-2"])
        _run([OGGENC, "-Q", "--serial", str(serial), "-q", "3", "-o", path, wav])
