#!/usr/bin/env bash
# Runs two builds of fission-yields-dump on every case of a list and checks
# that both give the same dump, the same console output and the same exit
# status, byte for byte.  A faster build counts only when this holds.
#
# Usage: compare_dumps.sh REFERENCE_DUMP CANDIDATE_DUMP CASE_FILE
#   CASE_FILE: one case "Z A E J" a line; blank lines and lines starting
#   with # are skipped.
# Prints one line per differing case and a summary; exit status 0 when every
# case is identical, 1 when one differs, 2 on bad usage.
set -u

if [ $# -ne 3 ]; then
    echo "usage: compare_dumps.sh REFERENCE_DUMP CANDIDATE_DUMP CASE_FILE" >&2
    exit 2
fi
reference=$1
candidate=$2
cases=$3
for program in "$reference" "$candidate"; do
    if [ ! -x "$program" ]; then
        echo "compare_dumps.sh: not an executable: $program" >&2
        exit 2
    fi
done
if [ ! -r "$cases" ]; then
    echo "compare_dumps.sh: cannot read the case file: $cases" >&2
    exit 2
fi

# Fingerprint of one run: md5 of the dump, md5 of the console output, exit status.
fingerprint() {
    local program=$1 Z=$2 A=$3 E=$4 J=$5 status out err
    "$program" "$Z" "$A" "$E" "$J" >"$scratch/out" 2>"$scratch/err"
    status=$?
    out=$(md5sum <"$scratch/out" | cut -d' ' -f1)
    err=$(md5sum <"$scratch/err" | cut -d' ' -f1)
    echo "$out $err $status"
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

total=0
identical=0
with_result=0
while read -r Z A E J rest; do
    case "$Z" in '' | '#'*) continue ;; esac
    if [ -z "${J:-}" ] || [ -n "${rest:-}" ]; then
        echo "compare_dumps.sh: a case needs exactly Z A E J: $Z $A ${E:-} ${J:-} ${rest:-}" >&2
        exit 2
    fi
    total=$((total + 1))
    ref=$(fingerprint "$reference" "$Z" "$A" "$E" "$J")
    cand=$(fingerprint "$candidate" "$Z" "$A" "$E" "$J")
    if [ "$ref" = "$cand" ]; then
        identical=$((identical + 1))
        [ "${ref##* }" = 0 ] && with_result=$((with_result + 1))
    else
        echo "DIFFERS: $Z $A $E $J (reference: $ref; candidate: $cand)"
    fi
done <"$cases"

echo "$total cases, $identical identical ($with_result with a dump, $((identical - with_result)) refused alike), $((total - identical)) differ"
[ "$identical" -eq "$total" ]
