#!/usr/bin/env bash
# Builds the game, generates the demo data set if it is missing or older than
# the generator (so an update brings its new data along), and starts
# the English edition on it. Extra arguments are ignored; the scripted-run
# variables (see README) pass through the environment.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVENIK_BUILD_TESTS=OFF -DTALVENIK_WERROR=OFF >/dev/null
cmake --build "$build" --target talvenik_e talvenik mkdata -j "$(nproc)"

data="$root/demo-data"
if [ ! -f "$data/talvenik_e.dat" ] || [ "$build/tools/mkdata/mkdata" -nt "$data/talvenik_e.dat" ]; then
  "$build/tools/mkdata/mkdata" "$data"
fi

# The game reads its packs from the folder it is started in and, once loaded,
# the rest from its own folder: run a copy that lives beside the data. Each
# copy is written beside its target and renamed over it, so a game started
# earlier and still open keeps running its own file.
for program in talvenik_e talvenik; do
  cp "$build/$program" "$data/.$program.new"
  mv -f "$data/.$program.new" "$data/$program"
done
cd "$data"
exec ./talvenik_e
