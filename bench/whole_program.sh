#!/usr/bin/env bash
# The whole program beside Geany and FeatherPad, in one run, at 1280 x 1024 (bench/session.sh,
# one Xvfb and a fresh home per session). Each round runs every editor once on every scenario, the
# editors in turn, so that the machine's load falls on all of them alike:
#   empty    start with no file: ready time, peak memory
#   10M      open a generated 10 MiB page, ctrl+End until idle
#   50M      open a generated 50 MiB page, ctrl+End until idle, then one typed character at the
#            end, at the start (ctrl+Home) and in the middle (each editor's go-to-line), each until
#            idle
#   line     open one line of 20 MiB, ctrl+End until idle, one typed character until idle
# Prints every session, then medians over the rounds and the median of the per-round ratios to Geany.
#
#   bench/whole_program.sh [BUILD_DIR] [ROUNDS]      (default: ./build, 5 rounds)
#
# SCENARIOS (default "empty 10M 50M line") runs some of them only.
# Needs geany, featherpad, xvfb, xdotool, x11-utils (imagemagick for SHOTS=DIR screenshots). TIMEOUT (s, default 180) ends a phase that does
# not finish; an editor that timed out on a scenario is not run on it again (its figure stays "-").
# Build first: cmake --build BUILD --target tarnwick tw_program_files
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
rounds=${2:-5}
shared=${SHARED:-$here/../../shared/bench}
prog=$build/program/tarnwick
timeout_s=${TIMEOUT:-180}
[[ -x $prog ]] || { echo "no $prog: build tarnwick and tw_program_files first" >&2; exit 2; }
for tool in geany featherpad; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

work=${TMPDIR:-/tmp}/tw-whole-program
mkdir -p "$work"
[[ -s $work/html_10M.html ]] || python3 "$shared/gen_html.py" --out "$work" 10M >/dev/null
[[ -s $work/html_50M.html ]] || python3 "$shared/gen_html.py" --out "$work" 50M >/dev/null
line=$work/line_20M.html
if [[ ! -s $line ]]; then    # a minified page: one line of markup, 20 MiB
    python3 - "$line" <<'EOF'
import random, sys
r = random.Random(1)
out, n = [], 0
while n < 20 << 20:
    s = '<td class="c%d"><a href="p%d.htm">caf\u00e9 %d</a></td>' % (r.randrange(50), r.randrange(10**6), r.randrange(10**9))
    out.append(s); n += len(s.encode())
open(sys.argv[1], 'w', encoding='utf-8').write(''.join(out))
EOF
fi
lines50=$(wc -l < "$work/html_50M.html")
middle=$(((lines50 + 1) / 2))

# The tip of the day is a modal dialog at start; a fresh configuration turns it off, as a user
# who has seen it once would. Geany and FeatherPad show nothing modal on a fresh configuration.
seed=$work/seed
mkdir -p "$seed/config/Tarnwick"
printf '[Options]\nShow%%20Tips%%20at%%20Startup=0\n' > "$seed/config/Tarnwick/TARN2002.ini"

declare -A cmd goto
cmd[tarnwick]="-C $seed -e QTWEBENGINE_DISABLE_SANDBOX=1 -- $prog {FILE}"
cmd[geany]="-- geany -c {CONF} -i {FILE}"
cmd[featherpad]="-- featherpad {FILE}"
# Go to a line: the key that asks for it, the number, Return (FeatherPad's bar then keeps the
# keyboard until Escape).
goto[tarnwick]=ctrl+g
goto[geany]=ctrl+l
goto[featherpad]=ctrl+j
editors=(tarnwick geany featherpad)

session() {   # EDITOR SCENARIO
    local ed=$1 sc=$2 steps=() file=''
    case $sc in
        empty) ;;
        10M) file=$work/html_10M.html; steps=(-k "scroll=ctrl+End") ;;
        50M) file=$work/html_50M.html
             steps=(-k "scroll=ctrl+End" -k "type_end=type:x" -k "_home=ctrl+Home" -k "type_start=type:x"
                    -k "_goto=${goto[$ed]}" -k "_line=type:$middle" -k "_go=Return")
             [[ $ed == featherpad ]] && steps+=(-k "_back=Escape")
             steps+=(-k "type_middle=type:x") ;;
        line) file=$line; steps=(-k "scroll=ctrl+End" -k "type=type:x") ;;
    esac
    # shellcheck disable=SC2086
    "$here/session.sh" -t "$timeout_s" -l "$ed" ${file:+-f "$file"} ${SHOTS:+-S "$SHOTS/$ed-$sc.png"} \
        "${steps[@]}" ${cmd[$ed]}
}

out=$work/results.txt
: > "$out"
echo "# $(date -u '+%F %T') UTC, $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg), $rounds rounds" | tee -a "$out"
declare -A skip
for ((r = 1; r <= rounds; r++)); do
    for sc in ${SCENARIOS:-empty 10M 50M line}; do
        for ed in "${editors[@]}"; do
            if [[ -n ${skip[$ed,$sc]:-} ]]; then
                echo "round$r $sc $ed skipped (timed out before)" | tee -a "$out"
                continue
            fi
            res=$(session "$ed" "$sc")
            echo "round$r $sc $res" | tee -a "$out"
            [[ $res == *status=timeout* || $res == *=-* ]] && skip[$ed,$sc]=1
        done
    done
    echo "# after round $r: load average $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out"
done

# Medians over the rounds, and the median of each round's ratio to Geany.
awk '
    $1 ~ /^round/ && $4 != "skipped" {
        r = $1; sc = $2; ed = $3
        for (i = 5; i <= NF; i++) {
            split($i, kv, "="); k = kv[1]; v = kv[2]
            if (v ~ /^[0-9.]+$/) val[ed, sc, k, r] = v
        }
        rounds[r] = 1
    }
    function median(list,   a, m, x, y, t) {
        m = split(substr(list, 2), a, " ")
        for (x = 1; x <= m; x++) for (y = x + 1; y <= m; y++) if (a[y] + 0 < a[x] + 0) { t = a[x]; a[x] = a[y]; a[y] = t }
        return m ? ((m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2) : -1
    }
    function fig(ed, sc, k,   r, l) { l = ""; for (r in rounds) if ((ed, sc, k, r) in val) l = l " " val[ed, sc, k, r]; return median(l) }
    function ratio(ed, sc, k,   r, l) {
        l = ""
        for (r in rounds) if ((ed, sc, k, r) in val && (("geany", sc, k, r) in val) && val["geany", sc, k, r] > 0)
            l = l " " val[ed, sc, k, r] / val["geany", sc, k, r]
        return median(l)
    }
    function show(v, d) { return v < 0 ? "-" : sprintf("%.*f", d, v) }
    function row(name, sc, k, d) {
        printf "%-34s %10s %10s %10s %8s %8s\n", name, show(fig("tarnwick", sc, k), d), show(fig("geany", sc, k), d),
            show(fig("featherpad", sc, k), d), show(ratio("tarnwick", sc, k), 2), show(ratio("featherpad", sc, k), 2)
    }
    END {
        printf "\n%-34s %10s %10s %10s %8s %8s\n", "median", "tarnwick", "geany", "featherpd", "tw/gy", "fp/gy"
        row("start, no file: ready (s)", "empty", "ready", 3)
        row("start, no file: peak (MiB)", "empty", "hwm", 1)
        row("10 MiB: ready (s)", "10M", "ready", 3)
        row("10 MiB: ctrl+End until idle (s)", "10M", "scroll", 3)
        row("10 MiB: open + ctrl+End (s)", "10M", "total", 3)
        row("10 MiB: peak (MiB)", "10M", "hwm_end", 1)
        row("50 MiB: ready (s)", "50M", "ready", 3)
        row("50 MiB: ctrl+End until idle (s)", "50M", "scroll", 3)
        row("50 MiB: open + ctrl+End (s)", "50M", "total", 3)
        row("50 MiB: peak (MiB)", "50M", "hwm_end", 1)
        row("50 MiB: key at end, until idle (s)", "50M", "type_end", 3)
        row("50 MiB: key at end, CPU (s)", "50M", "type_end_cpu", 3)
        row("50 MiB: key at start, until idle (s)", "50M", "type_start", 3)
        row("50 MiB: key at start, CPU (s)", "50M", "type_start_cpu", 3)
        row("50 MiB: key in middle, until idle", "50M", "type_middle", 3)
        row("50 MiB: key in middle, CPU (s)", "50M", "type_middle_cpu", 3)
        row("20 MiB line: ready (s)", "line", "ready", 3)
        row("20 MiB line: ctrl+End until idle", "line", "scroll", 3)
        row("20 MiB line: key, until idle (s)", "line", "type", 3)
        row("20 MiB line: key, CPU (s)", "line", "type_cpu", 3)
        row("20 MiB line: peak (MiB)", "line", "hwm_end", 1)
    }
' < <(awk '$1 ~ /^round/ && $4 != "skipped" {   # open + ctrl+End of each session, as a figure of its own
        r = s = ""
        for (i = 5; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "ready") r = kv[2]; if (kv[1] == "scroll") s = kv[2] }
        if (r ~ /^[0-9.]+$/ && s ~ /^[0-9.]+$/) $0 = $0 " total=" (r + s)
        print; next } { print }' "$out") | tee -a "$out"
