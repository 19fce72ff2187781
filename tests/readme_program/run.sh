#!/usr/bin/env bash
# Builds the README's program as a project of its own with the program's warnings on, runs it on
# the display (Xvfb under ctest) until it draws, presses Escape and sees it end by itself:
#   run.sh subdirectory|package ENGINE_SOURCE ENGINE_BUILD WORK
# subdirectory: the engine sits in the project as zyrforge/, built with the program's own flags,
#   UndefinedBehaviorSanitizer among them, and no build type;
# package: the engine's build is installed into a prefix and found with find_package; the program
#   is built with AddressSanitizer, and its leak check at exit must pass.
set -euo pipefail
mode=$1 engine_source=$2 engine_build=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # Debian's, with PIL (python3-pil)

# The README shows the program and both CMake files exactly as they stand here.
"$python" - "$engine_source/README.md" "$here/bounce.cpp" "$here/subdirectory/CMakeLists.txt" \
  "$here/package/CMakeLists.txt" <<'PY'
import sys
readme = open(sys.argv[1]).read()
for path in sys.argv[2:]:
    if open(path).read() not in readme:
        sys.exit(f"README.md does not show {path} as it stands")
PY

rm -rf "$work"
mkdir -p "$work/project"
cp "$here/bounce.cpp" "$here/$mode/CMakeLists.txt" "$work/project/"
configure=(cmake -S "$work/project" -B "$work/build" -G Ninja)
if command -v ccache >/dev/null; then
  configure+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
case $mode in
  subdirectory)
    # The whole engine is compiled here, as the README's CMake lines leave it: no build type.
    ln -s "$engine_source" "$work/project/zyrforge"
    configure+=("-DCMAKE_CXX_FLAGS=-Wall -Wextra -fsanitize=undefined")
    ;;
  package)
    cmake --install "$engine_build" --prefix "$work/prefix" >/dev/null
    configure+=("-DCMAKE_CXX_FLAGS=-Wall -Wextra -fsanitize=address" -DCMAKE_BUILD_TYPE=RelWithDebInfo
                -DCMAKE_PREFIX_PATH="$work/prefix")
    ;;
esac
"${configure[@]}" >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
cmake --build "$work/build" --target bounce >"$work/build.log" || { tail -50 "$work/build.log"; exit 1; }
# The program is compiled with nothing of the engine's insides, and the build shows none of the
# engine's warnings.
commands=$(ninja -C "$work/build" -t commands bounce)
compile=$(grep -F bounce.cpp <<<"$commands")
if grep -Eq 'VK_NO_PROTOTYPES|B2_|/renderer|/platform/' <<<"$compile"; then
  echo "the engine's internals reach the program's compile line: $compile"
  exit 1
fi
if grep -q 'warning:' "$work/build.log"; then
  grep -A3 'warning:' "$work/build.log"
  exit 1
fi
# Without a build type of the program's, the engine still compiles optimised.
if [[ $mode == subdirectory ]]; then
  engine_compiles=$(grep -F 'zyr.dir/' <<<"$commands" | grep -F -e ' -c ')
  if grep -vq -e ' -O2 ' <<<"$engine_compiles"; then
    echo "the engine compiles without optimisation: $(head -1 <<<"$engine_compiles")"
    exit 1
  fi
fi

# The clear colour fills most of the window, the square and the text show on it. A busy machine
# may take a while to show the first frames, so the screen is looked at once a second, for at most
# 30 s, until it shows them.
screen_shows_the_program() {
  import -window root "$work/screen.png"
  "$python" - "$work/screen.png" <<'PY'
import sys
from PIL import Image
colours = Image.open(sys.argv[1]).convert("RGB").getcolors(1 << 24)
count = {colour: n for n, colour in colours}
clear = count.get((20, 40, 80), 0)
square = count.get((255, 200, 0), 0)
light = sum(n for colour, n in count.items() if min(colour) > 200 and colour != (255, 200, 0))
if clear < 640 * 480 // 2 or square < 16 * 16 or light < 100:
    sys.exit(f"the screen shows {clear} clear, {square} square and {light} light text pixels")
PY
}

# Frames until the screen shows them, then Escape: the program must end by itself, cleanly. The
# write folder carries the company name the program gave.
export XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ASAN_OPTIONS=detect_leaks=1
"$work/build/bounce" &
program=$!
for (( second = 1; ; ++second )); do
  sleep 1
  kill -0 "$program" || { echo "bounce ended early"; wait "$program"; exit 1; }
  if screen_shows_the_program 2>"$work/screen.log"; then break; fi
  (( second < 30 )) || { cat "$work/screen.log"; kill -TERM "$program"; exit 1; }
done
# The other way's program may share the display: the window is found by the process, and a press
# that focus moved away from is repeated (with the input read after Sync, none would ever count).
for (( tenth = 0; tenth < 300; ++tenth )); do
  kill -0 "$program" 2>/dev/null || break
  if (( tenth % 20 == 0 )); then
    timeout 10 xdotool search --sync --pid "$program" --name '^Bounce$' windowfocus --sync key Escape || true
  fi
  sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
  echo "bounce did not end on Escape"
  kill -TERM "$program"
  exit 1
fi
status=0
wait "$program" || status=$?
[[ $status -eq 0 ]] || { echo "bounce ended with status $status"; exit 1; }
[[ -d "$XDG_DATA_HOME/ZYRApps/My Studio/bounce" ]] || { echo "no write folder under My Studio"; exit 1; }
echo "bounce ($mode) built, drew and ended on Escape"
