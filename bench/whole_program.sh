#!/usr/bin/env bash
# Whole program beside Geany under ../shared/bench/open_large.sh: a start with no file, and
# opening a generated 50 MiB HTML page then ctrl+End until idle. Prints each run and the medians,
# then the figures compared.
#
#   bench/whole_program.sh [BUILD_DIR] [RUNS]      (default: ./build, 5 runs)
#
# Needs geany, xvfb, xdotool, x11-utils (x11-apps and netpbm for SHOTS=DIR screenshots).
# Build first: cmake -S . -B BUILD -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
#              cmake --build BUILD --target tarnwick tw_program_files
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
runs=${2:-5}
shared=${SHARED:-$here/../../shared/bench}
prog=$build/program/tarnwick
[[ -x $prog ]] || { echo "no $prog: build tarnwick and tw_program_files first" >&2; exit 2; }
command -v geany >/dev/null || { echo "geany is not installed" >&2; exit 2; }

work=${TMPDIR:-/tmp}/tw-whole-program
mkdir -p "$work"
file=$work/html_50M.html
[[ -s $file ]] || python3 "$shared/gen_html.py" --out "$work" 50M >/dev/null

# The tip of the day is a modal dialog at start; a fresh configuration turns it off, as a user
# who has seen it once would. Geany shows nothing modal on a fresh configuration.
seed=$work/seed
mkdir -p "$seed/config/Tarnwick"
printf '[Options]\nShow%%20Tips%%20at%%20Startup=0\n' > "$seed/config/Tarnwick/TARN2002.ini"

shots=()
[[ -n ${SHOTS:-} ]] && shots=(-S "$SHOTS")
ol() { "$shared/open_large.sh" -n "$runs" "${shots[@]}" "$@"; }
tw=(-C "$seed" -e QTWEBENGINE_DISABLE_SANDBOX=1 -- "$prog" {FILE})
gy=(-- geany -c {CONF} -i {FILE})

out=$work/results.txt
: > "$out"
{
    ol -l tarnwick "${tw[@]}"
    ol -l geany "${gy[@]}"
    ol -s -f "$file" -l tarnwick "${tw[@]}"
    ol -s -f "$file" -l geany "${gy[@]}"
} 2>&1 | tee "$out"

# Medians: ready for the empty start; ready + scroll (open, then to the end) and the peak after it.
awk '
    / median / {
        f = ($2 == "empty") ? "empty" : "large"
        for (i = 4; i <= NF; i++) { split($i, kv, "[=[]"); v[$1, f, kv[1]] = kv[2] }
    }
    / run[0-9]+ / && $2 != "empty" {     # open + scroll of each run, for its own median
        r = s = ""
        for (i = 4; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "ready") r = kv[2]; if (kv[1] == "scroll") s = kv[2] }
        if (r ~ /^[0-9.]+$/ && s ~ /^[0-9.]+$/) total[$1] = total[$1] " " (r + s)
    }
    END {
        printf "\n%-28s %10s %10s %8s\n", "median", "tarnwick", "geany", "ratio"
        row("start, no file: ready (s)", v["tarnwick","empty","ready"], v["geany","empty","ready"])
        row("start, no file: peak (MiB)", v["tarnwick","empty","hwm"], v["geany","empty","hwm"])
        row("50 MiB: ready (s)", v["tarnwick","large","ready"], v["geany","large","ready"])
        row("50 MiB: scroll to end (s)", v["tarnwick","large","scroll"], v["geany","large","scroll"])
        row("50 MiB: open + scroll (s)", median(total["tarnwick"]), median(total["geany"]))
        row("50 MiB: peak (MiB)", v["tarnwick","large","hwm2"], v["geany","large","hwm2"])
        print "targets: open + scroll ratio <= 0.25, 50 MiB peak ratio <= 1, no-file ready ratio <= 1"
    }
    function median(list,   a, m, x, y, t) {
        m = split(substr(list, 2), a, " ")
        for (x = 1; x <= m; x++) for (y = x + 1; y <= m; y++) if (a[y] + 0 < a[x] + 0) { t = a[x]; a[x] = a[y]; a[y] = t }
        return m ? ((m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2) : 0
    }
    function row(name, a, b) { printf "%-28s %10.3f %10.3f %8.2f\n", name, a, b, (b > 0 ? a / b : 0) }
' "$out"
