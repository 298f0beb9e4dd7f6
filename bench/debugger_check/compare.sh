#!/bin/sh
# Counts the instructions of both builds of the workload under valgrind and fails when ours takes more than
# 10% more. Usage: compare.sh BIN_DIR (the folder of script_loop_plain and script_loop_ours).
set -eu
count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
plain=$(count "$1/script_loop_plain")
ours=$(count "$1/script_loop_ours")
echo "instructions: plain $plain, ours $ours"
awk -v plain="$plain" -v ours="$ours" 'BEGIN {
    ratio = ours / plain
    printf "ours / plain = %.3f (at most 1.100)\n", ratio
    exit ratio > 1.10
}'
