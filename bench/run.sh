#!/usr/bin/env bash
# Measures loading and searching on the large sample catalogue against xz and ripgrep, in
# alternating pairs on the same machine, and writes the table of ratios to bench/RESULTS.md.
# With `gui`, instead times painting and scrolling the main window offscreen and writes the
# "GUI smoothness" section of bench/RESULTS.md, leaving the rest of it alone.
# Usage: bench/run.sh [PAIRS]
#        bench/run.sh gui [REPEAT]
# Environment: TORVIX_BENCH_BUILD = the Release build directory; TORVIX_BENCH_DATA = for gui, a
# catalogue made with `torvix-mkcatalogue --preset large` to use instead of the one made here.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TORVIX_BENCH_BUILD:-$ROOT/build/bench-release}
MODE=load-query
if [ "${1:-}" = gui ]; then
    MODE=gui
    shift
fi
PAIRS=${1:-5}
CATALOGUE=$BUILD/bench-catalogue
DATA=$CATALOGUE/data
RESULTS=$ROOT/bench/RESULTS.md
GUI_HEADING='## GUI smoothness'
TEXT=$CATALOGUE/page-text.txt
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

for tool in xz rg jq bc cmake ninja /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench/run.sh needs $tool" >&2; exit 1; }
done

echo "== Release build in $BUILD" >&2
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target torvix-bench torvix-mkcatalogue torvix-cli -j2 >/dev/null

machine_line() {
    echo "- Machine: $(uname -srm), $(nproc) hardware threads, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
}

# The GUI figures: one run of the gui mode, its repetitions interleaved, as a section of its own.
if [ "$MODE" = gui ] && [ -n "${TORVIX_BENCH_DATA:-}" ]; then
    DATA=$TORVIX_BENCH_DATA
    CATALOGUE=
fi
run_gui() {
    echo "== GUI: main window offscreen, $PAIRS interleaved repetitions" >&2
    "$BUILD/torvix-bench" gui --data-dir "$DATA" --repeat "$PAIRS" >"$WORK/gui.json"
    {
        echo "$GUI_HEADING"
        echo
        machine_line
        echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
        jq -r '"- Catalogue: \(.teases) teases; main window \(.window.width)×\(.window.height) on the \(.platform) platform, \(.cardsInView) cards in view",
            "- Medians of \(.repetitions) interleaved runs. Every step ends with the whole window painted, so a ratio is",
            "  (the step'"'"'s own work + one full paint) / one full paint, both measured in the same run. The last column",
            "  splits a step'"'"'s median: the change itself, the events it queued (card refresh, Qt'"'"'s own paints), the full paint.",
            "",
            "| Step | Median | Min | Ratio to a full paint | Goal | Change / events / paint |",
            "|---|---|---|---|---|---|",
            "| Paint the whole window, full list shown (baseline) | \(.baselinePaint.medianMs * 10 | round / 10) ms | \(.baselinePaint.minMs * 10 | round / 10) ms | 1× | | \(.baselinePaint.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "| Swap in a result list of all \(.teases) matches | \(.swapList.medianMs * 10 | round / 10) ms | \(.swapList.minMs * 10 | round / 10) ms | \(.swapList.ratioToBaseline * 100 | round / 100)× | ≤ 3× | \(.swapList.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "| Card list down one page (\(.cardPageStepPixels) px) | \(.cardPage.medianMs * 10 | round / 10) ms | \(.cardPage.minMs * 10 | round / 10) ms | \(.cardPage.ratioToBaseline * 100 | round / 100)× | ≤ 3× | \(.cardPage.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "| Table down one page (\(.tablePageStepPixels) px) | \(.tablePage.medianMs * 10 | round / 10) ms | \(.tablePage.minMs * 10 | round / 10) ms | \(.tablePage.ratioToBaseline * 100 | round / 100)× | ≤ 3× | \(.tablePage.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "| Swap in \(.hostileData.titleTeases) matches with titles of \(.hostileData.titleBytes / 1048576 | round) MB each | \(.hostileData.swapMegabyteTitles.medianMs * 10 | round / 10) ms | \(.hostileData.swapMegabyteTitles.minMs * 10 | round / 10) ms | \(.hostileData.swapMegabyteTitles.ratioToBaseline * 100 | round / 100)× | (information) | \(.hostileData.swapMegabyteTitles.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "| Paint the whole window, those titles shown | \(.hostileData.paintMegabyteTitles.medianMs * 10 | round / 10) ms | \(.hostileData.paintMegabyteTitles.minMs * 10 | round / 10) ms | \(.hostileData.paintMegabyteTitles.ratioToBaseline * 100 | round / 100)× | (information) | \(.hostileData.paintMegabyteTitles.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "| Table down one page, those titles shown | \(.hostileData.tablePageMegabyteTitles.medianMs * 10 | round / 10) ms | \(.hostileData.tablePageMegabyteTitles.minMs * 10 | round / 10) ms | \(.hostileData.tablePageMegabyteTitles.ratioToBaseline * 100 | round / 100)× | (information) | \(.hostileData.tablePageMegabyteTitles.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "| Card list down one page, those titles shown | \(.hostileData.cardPageMegabyteTitles.medianMs * 10 | round / 10) ms | \(.hostileData.cardPageMegabyteTitles.minMs * 10 | round / 10) ms | \(.hostileData.cardPageMegabyteTitles.ratioToBaseline * 100 | round / 100)× | (information) | \(.hostileData.cardPageMegabyteTitles.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "| Select a tease with one page of \(.hostileData.pageBytes / 1048576 | round) MB, shown whole | \(.hostileData.selectLongPage.medianMs * 10 | round / 10) ms | \(.hostileData.selectLongPage.minMs * 10 | round / 10) ms | \(.hostileData.selectLongPage.ratioToBaseline * 100 | round / 100)× | (information) | \(.hostileData.selectLongPage.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "| Text panel to the end of that page | \(.hostileData.longPageToEnd.medianMs * 10 | round / 10) ms | \(.hostileData.longPageToEnd.minMs * 10 | round / 10) ms | \(.hostileData.longPageToEnd.ratioToBaseline * 100 | round / 100)× | (information) | \(.hostileData.longPageToEnd.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "| Card list down one page, \(.cardScroll.pages) pages in a row | \(.cardScroll.timing.medianMs * 10 | round / 10) ms | \(.cardScroll.timing.minMs * 10 | round / 10) ms | \(.cardScroll.timing.ratioToBaseline * 100 | round / 100)× | (information) | \(.cardScroll.timing.phaseMedianMs | "\(.change * 10 | round / 10) / \(.events * 10 | round / 10) / \(.paint * 10 | round / 10) ms") |",
            "",
            "Scrolling the cards through \(.cardScroll.pages) pages decoded \(.cardScroll.thumbnailsDecoded) thumbnails and kept \(.cardScroll.thumbnailsCached) (the cache holds at most \(.cardScroll.thumbnailCacheCapacity));",
            "resident memory went from \(.cardScroll.residentBytesBefore / 1e6 | round) MB to \(.cardScroll.residentBytesAfter / 1e6 | round) MB (\((.cardScroll.residentBytesAfter - .cardScroll.residentBytesBefore) / 1e6 | round) MB; after loading the catalogue: \(.residentBytesAfterLoad / 1e6 | round) MB)."' \
            "$WORK/gui.json"
        # The query strip: each key is timed from the key to the strip painted again.
        jq -r 'select(.queryPanel) | .queryPanel as $q | def ms: . * 10 | round / 10;
            def row($name; $step; $goal): "| \($name) | \($step.medianMs | ms) ms | \($step.maxMs | ms) ms | \($goal) | \($step.phaseMedianMs | "\(.change | ms) / \(.events | ms) / \(.paint | ms) ms") |";
            "",
            "Query strip: one key at a time into the query, timed to the strip painted again; the last column splits the",
            "median into the key itself (the check of the query, its marks and completions), the events it queued, a paint of the strip.",
            "",
            "| Step | Median | Max | Goal | Key / events / paint |",
            "|---|---|---|---|---|",
            row("Type into 52 regular-expression conditions (\($q.typeRegexConditions.queryBytes) bytes)"; $q.typeRegexConditions; "key ≤ 10 ms"),
            row("Type after 400 `or`s (\($q.typeAfter400Ors.queryBytes) bytes)"; $q.typeAfter400Ors; ""),
            row("Type after 4,000 `or`s (\($q.typeAfter4000Ors.queryBytes) bytes)"; $q.typeAfter4000Ors; "≈ 10× the row above"),
            row("Type inside 30,000 nested parentheses (\($q.typeInNestedParentheses.queryBytes) bytes)"; $q.typeInNestedParentheses; "(information)"),
            row("Type after a 60,000-character word (\($q.typeAfterLongWord.queryBytes) bytes)"; $q.typeAfterLongWord; "(information)"),
            row("Click into 4,000 `or`s"; $q.clickIn4000Ors; "(information)"),
            row("Paste 1 MB, refused"; $q.refusedPaste; "(information)"),
            "",
            "Idle for \($q.idleWith4000Ors.idleMs / 1000) s with 4,000 `or`s in the focused entry: \($q.idleWith4000Ors.cpuMs | ms) ms of processor time, \($q.idleWith4000Ors.paints) paints (the caret blinking)."' \
            "$WORK/gui.json"
    } >"$WORK/gui.md"
    # Everything above the GUI section stays as the load and query run left it.
    {
        if [ -f "$RESULTS" ]; then
            awk -v heading="$GUI_HEADING" '$0 == heading { exit } { line[++n] = $0 }
                END { while (n > 0 && line[n] == "") n--; for (i = 1; i <= n; i++) print line[i]; if (n) print "" }' "$RESULTS"
        fi
        cat "$WORK/gui.md"
    } >"$WORK/RESULTS.md"
    cp "$WORK/RESULTS.md" "$RESULTS"
    cat "$WORK/gui.md"
}
if [ "$MODE" = gui ] && [ -z "$CATALOGUE" ]; then
    run_gui
    exit 0
fi

# The large preset, made once; its page text also as one plain file for ripgrep.
if [ ! -f "$CATALOGUE/complete" ]; then
    echo "== Making the large catalogue (a few minutes)" >&2
    rm -rf "$CATALOGUE"
    "$BUILD/torvix-mkcatalogue" --preset large --seed 1 --out "$DATA" --dump-text "$CATALOGUE/text" >&2
    find "$CATALOGUE/text" -type f -name '*.txt' -print0 | sort -zV | xargs -0 cat >"$TEXT"
    rm -rf "$CATALOGUE/text"
    xz -dc -T1 "$DATA/torvix-teases.dat" | wc -c >"$CATALOGUE/json-bytes"
    touch "$CATALOGUE/complete"
fi
if [ "$MODE" = gui ]; then
    run_gui
    exit 0
fi
JSON_BYTES=$(cat "$CATALOGUE/json-bytes")
TEXT_BYTES=$(stat -c %s "$TEXT")
FILE_BYTES=$(stat -c %s "$DATA/torvix-teases.dat")

now() { date +%s.%N; }
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# (a) Loading both files vs unpacking the tease file alone, alternating.
echo "== Load vs xz -dc -T1, $PAIRS pairs" >&2
: >"$WORK/load.txt"
: >"$WORK/xz.txt"
: >"$WORK/load-peak.txt"
: >"$WORK/load-cpu.txt"
: >"$WORK/xz-cpu.txt"
for ((i = 0; i < PAIRS; i++)); do
    "$BUILD/torvix-bench" load --data-dir "$DATA" >"$WORK/load.json"
    jq '.teases.seconds + .thumbnails.seconds' "$WORK/load.json" >>"$WORK/load.txt"
    jq '.peakResidentBytes' "$WORK/load.json" >>"$WORK/load-peak.txt"
    jq '.cpuSeconds' "$WORK/load.json" >>"$WORK/load-cpu.txt"
    start=$(now)
    /usr/bin/time -f '%U + %S' -o "$WORK/xz-time.txt" xz -dc -T1 "$DATA/torvix-teases.dat" >/dev/null
    echo "$(now) - $start" | bc -l >>"$WORK/xz.txt"
    bc -l <"$WORK/xz-time.txt" >>"$WORK/xz-cpu.txt"
done
LOAD=$(median "$WORK/load.txt")
XZ=$(median "$WORK/xz.txt")
LOAD_PEAK=$(median "$WORK/load-peak.txt")
LOAD_CPU=$(median "$WORK/load-cpu.txt")
XZ_CPU=$(median "$WORK/xz-cpu.txt")

# (a2) Whole torvix-cli processes, each loading the catalogue and running one query: a trivial
# metadata query (the warm start, against xz), and text queries whose extra time over the metadata
# query is the first text search with all its preparation (against ripgrep on the same text). A
# first run makes the snapshot in a private cache directory; every timed run then starts warm.
echo "== Whole processes: warm start and first text query, $PAIRS rounds" >&2
export XDG_CACHE_HOME=$WORK/cache
CLI=("$BUILD/torvix-cli" -C "$DATA" -q -o count)
"${CLI[@]}" 'title contains night' >/dev/null || true
time_of() {
    local start
    start=$(now)
    "$@" >/dev/null || true
    echo "$(now) - $start" | bc -l
}
FIRST_WORDS=(the castle)
: >"$WORK/warm.txt"
: >"$WORK/warm-xz.txt"
for word in "${FIRST_WORDS[@]}"; do : >"$WORK/first-$word.txt"; : >"$WORK/first-rg-$word.txt"; done
for ((i = 0; i < PAIRS; i++)); do
    time_of "${CLI[@]}" 'title contains night' >>"$WORK/warm.txt"
    time_of xz -dc -T1 "$DATA/torvix-teases.dat" >>"$WORK/warm-xz.txt"
    for word in "${FIRST_WORDS[@]}"; do
        time_of "${CLI[@]}" "text contains $word" >>"$WORK/first-$word.txt"
        time_of rg -i -F --count-matches --no-filename "$word" "$TEXT" >>"$WORK/first-rg-$word.txt"
    done
done
WARM=$(median "$WORK/warm.txt")
WARM_XZ=$(median "$WORK/warm-xz.txt")

# (b) and (c) The query suite: text queries alternate with the same search by ripgrep.
RG_LITERAL="rg -i -F --count-matches --no-filename"
RG_REGEX="rg -i -U --multiline-dotall --count-matches --no-filename"
T=$'\t'
cat >"$WORK/suite.tsv" <<SUITE
common${T}text contains the${T}$RG_LITERAL the '$TEXT'
rare${T}text contains castle${T}$RG_LITERAL castle '$TEXT'
non-ASCII${T}text contains smörgåsbord${T}$RG_LITERAL smörgåsbord '$TEXT'
regex prefix${T}text matches 'keep\s+going'${T}$RG_REGEX 'keep\s+going' '$TEXT'
regex no prefix${T}text matches '(wait|rest)\s+(again|now)'${T}$RG_REGEX '(wait|rest)\s+(again|now)' '$TEXT'
title${T}title contains night
common title word${T}title contains the
tag${T}tag is denial
date and rating${T}date >= 2015 and rating >= 4
rating, date, not tag${T}rating >= 3 and date < 2020 and not tag is game
nested not${T}(title contains castle or tag is game) and not (rating < 2 or author contains a)
SUITE
echo "== Query suite, $PAIRS repetitions each" >&2
"$BUILD/torvix-bench" query --data-dir "$DATA" --suite "$WORK/suite.tsv" --repeat "$PAIRS" >"$WORK/query.json"
cp "$WORK/query.json" "$CATALOGUE/last-query.json"

# (d) Memory after 20 mixed queries, each run once, their results dropped, after 2 s idle.
cat >"$WORK/mixed.tsv" <<MIXED
1${T}text contains the
2${T}title contains night
3${T}text matches 'keep\s+going'
4${T}tag is denial
5${T}text contains castle
6${T}date >= 2015 and rating >= 4
7${T}text contains smörgåsbord
8${T}author contains a
9${T}text matches '(wait|rest)\s+(again|now)'
10${T}summary contains the
11${T}text contains you and rating >= 3
12${T}title contains the
13${T}text matches '\bstop\b'
14${T}not text contains zzzq
15${T}text contains ing
16${T}rating >= 3 and date < 2020 and not tag is game
17${T}text contains a
18${T}text matches 'e'
19${T}(title contains castle or tag is game) and not (rating < 2 or author contains a)
20${T}text contains door or text contains key
MIXED
echo "== 20 mixed queries once each, then idle" >&2
"$BUILD/torvix-bench" query --data-dir "$DATA" --suite "$WORK/mixed.tsv" --repeat 1 >"$WORK/mixed.json"
LOADED_RSS=$(jq '.residentBytesAfterLoad' "$WORK/mixed.json")
MIXED_IDLE_RSS=$(jq '.idleResidentBytes' "$WORK/mixed.json")

# (e) A large variables file (40,000 variables), loaded and saved.
echo "== User variables, $PAIRS rounds" >&2
: >"$WORK/variables-load.txt"
: >"$WORK/variables-save.txt"
for ((i = 0; i < PAIRS; i++)); do
    "$BUILD/torvix-bench" variables --count 40000 >"$WORK/variables.json"
    jq '.loadSeconds' "$WORK/variables.json" >>"$WORK/variables-load.txt"
    jq '.saveSeconds' "$WORK/variables.json" >>"$WORK/variables-save.txt"
done
VARIABLES_LOAD=$(median "$WORK/variables-load.txt")
VARIABLES_SAVE=$(median "$WORK/variables-save.txt")
# (f) Planning the update of an installed release of 10,000 files, each of them hashed.
echo "== Update plan of 10,000 files, $PAIRS repetitions" >&2
"$BUILD/torvix-bench" plan --files 10000 --repeat "$PAIRS" >"$WORK/plan.json"
PLAN=$(jq '.medianSeconds' "$WORK/plan.json")

# The table: one row per goal.
LITERAL=$(jq '.queries[] | select(.name == "common") | .medianSeconds' "$WORK/query.json")
PREPARED_RSS=$(jq '.residentBytesAfterPreparing' "$WORK/query.json")
FINAL_RSS=$(jq '.finalResidentBytes' "$WORK/query.json")
{
    echo "# Benchmark results"
    echo
    machine_line
    echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "- Catalogue: large preset, seed 1: $(jq '.teases' "$WORK/query.json") teases, tease file $FILE_BYTES bytes," \
        "JSON $JSON_BYTES bytes, page text $TEXT_BYTES bytes"
    echo "- Medians of $PAIRS alternating runs"
    echo
    echo "| Measure | Torvix | Reference | Ratio | Goal | Matches (Torvix / reference) |"
    echo "|---|---|---|---|---|---|"
    printf '| Load both files vs `xz -dc -T1` | %.3f s | %.3f s | %.2f× | ≤ 1.15× | |\n' "$LOAD" "$XZ" "$(echo "$LOAD / $XZ" | bc -l)"
    printf '| Warm start: whole `torvix-cli` process, `title contains night`, vs `xz -dc -T1` | %.3f s | %.3f s | %.3f× | ≤ 0.15× | |\n' \
        "$WARM" "$WARM_XZ" "$(echo "$WARM / $WARM_XZ" | bc -l)"
    for word in "${FIRST_WORDS[@]}"; do
        FIRST=$(echo "$(median "$WORK/first-$word.txt") - $WARM" | bc -l)
        FIRST_RG=$(median "$WORK/first-rg-$word.txt")
        printf '| First `text contains %s` after loading (process minus the metadata one) vs ripgrep | %d ms | %d ms | %.2f× | ≤ 1.0× | |\n' \
            "$word" "$(echo "$FIRST * 1000 / 1" | bc)" "$(echo "$FIRST_RG * 1000 / 1" | bc)" "$(echo "$FIRST / $FIRST_RG" | bc -l)"
    done
    printf '| Processor time (all threads) of the same load vs xz | %.3f s | %.3f s | %.2f× | (information) | |\n' \
        "$LOAD_CPU" "$XZ_CPU" "$(echo "$LOAD_CPU / $XZ_CPU" | bc -l)"
    printf '| Peak memory during load / JSON | %d MB | %d MB | %.2f× | ≤ 2.5× | |\n' \
        "$((LOAD_PEAK / 1000000))" "$((JSON_BYTES / 1000000))" "$(echo "$LOAD_PEAK / $JSON_BYTES" | bc -l)"
    printf '| Memory after loading the tease file / JSON | %d MB | %d MB | %.2f× | ≤ 1.3× | |\n' \
        "$((LOADED_RSS / 1000000))" "$((JSON_BYTES / 1000000))" "$(echo "$LOADED_RSS / $JSON_BYTES" | bc -l)"
    printf '| Memory after 20 mixed queries, results dropped, 2 s idle / JSON | %d MB | %d MB | %.2f× | ≤ 1.5× | |\n' \
        "$((MIXED_IDLE_RSS / 1000000))" "$((JSON_BYTES / 1000000))" "$(echo "$MIXED_IDLE_RSS / $JSON_BYTES" | bc -l)"
    printf '| Load 40,000 user variables | %d ms | | | ≤ 250 ms | |\n' "$(echo "$VARIABLES_LOAD * 1000 / 1" | bc)"
    printf '| Save 40,000 user variables | %d ms | | | ≤ 250 ms | |\n' "$(echo "$VARIABLES_SAVE * 1000 / 1" | bc)"
    printf '| Plan the update of an installed release of 10,000 files (each one hashed) | %d ms | | | ≤ 1000 ms | |\n' \
        "$(echo "$PLAN * 1000 / 1" | bc)"
    jq -r --argjson literal "$LITERAL" '.queries[] |
        if .error then "| `\(.query)` | error: \(.error) | | | | |"
        elif .reference then
            "| `\(.query)` vs ripgrep | \(.medianSeconds * 1000 | floor) ms | \(.reference.medianSeconds * 1000 | floor) ms | \((.medianSeconds / .reference.medianSeconds * 100 | round) / 100)× | ≤ \(if (.query | test("matches")) then "1.0" else "0.5" end)× | \(.matchCount) / \(.reference.matchCount)\(if .matchCount == .reference.matchCount then "" else " (differ)" end) |"
        else
            "| `\(.query)` / literal text query | \(.medianSeconds * 1000 * 10 | round / 10) ms | \($literal * 1000 | floor) ms | \((.medianSeconds / $literal * 1000 | round) / 1000)× | ≤ 0.03× | \(.matchCount) |"
        end' "$WORK/query.json"
    echo
    echo "Lower-casing the short fields (titles, summaries, authors, tags) once took" \
        "$(jq '.prepareSeconds * 1000 | floor' "$WORK/query.json") ms; page texts are searched as they are." \
        "Resident memory after preparing: $((PREPARED_RSS / 1000000)) MB; right after the last query of the suite" \
        "(its results freed): $((FINAL_RSS / 1000000)) MB ($(printf %.2f "$(echo "$FINAL_RSS / $JSON_BYTES" | bc -l)")× JSON);" \
        "peak $(($(jq '.peakResidentBytes' "$WORK/query.json") / 1000000)) MB."
    # The GUI section of an earlier gui run is kept.
    if [ -f "$RESULTS" ] && grep -q "^$GUI_HEADING\$" "$RESULTS"; then
        echo
        sed -n "/^$GUI_HEADING\$/,\$p" "$RESULTS"
    fi
} >"$WORK/RESULTS.md"
cp "$WORK/RESULTS.md" "$RESULTS"
cat "$WORK/RESULTS.md"

# Counts must agree where the semantics are the same (all the text queries of the suite).
jq -e '[.queries[] | select(.reference) | .matchCount == .reference.matchCount] | all' "$WORK/query.json" >/dev/null ||
    { echo "Match counts differ from ripgrep's" >&2; exit 1; }
