#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build-fuzz, writes their
# seed corpora and runs each for a while. Usage: tests/fuzz/run.sh [seconds per target]
# (QZ_FUZZ_TARGETS="copia datos" runs only those; QZ_JOBS bounds the build's jobs).
set -eu
seconds=${1:-600}
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${QZ_FUZZ_BUILD:-$top/build-fuzz}
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DQZ_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${QZ_JOBS:-$(nproc)}" --target fuzz_seeds fuzz_records fuzz_runtime fuzz_zip fuzz_dcl fuzz_container \
    fuzz_copia fuzz_datos
corpus=$build/fuzz/corpus
# The system font library keeps its caches for the process (the print module's target).
export LSAN_OPTIONS="suppressions=$top/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$build/fuzz/fuzz_seeds" "$corpus"
for target in ${QZ_FUZZ_TARGETS:-records runtime zip dcl container copia datos}; do
    mkdir -p "$corpus/$target" "$build/fuzz/found/$target"
    echo "== fuzz_$target for $seconds s"
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$build/fuzz/found/$target/" -print_final_stats=1 \
        "$corpus/$target" 2>&1 | grep -E "stat::number_of_executed_units|Done|ERROR|SUMMARY|property broken" || true
done
