#!/usr/bin/env bash
# What the readers make of one small sample of every format, against golden JSON files.
# A difference shows as a diff; after a deliberate change of a reader or of the sample
# writers, refresh the files with: UPDATE_GOLDEN=1 tests/e2e/measurement_dump_golden.sh build/bin
set -euo pipefail
bin="$1"
golden="$(cd "$(dirname "$0")" && pwd)/golden"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/lib/system_data.bash"

"$bin/make-samples" "$work/samples" --traces 130 --seed 7 > /dev/null
cells=(--cell raw512M30:-1:1 --cell raw512M30:0:512 --cell raw512M30:30:64 --cell raw1024M30:30:127
       --cell raw768M50:-3:1 --cell raw768M50:0:768 --cell raw768M50:30:96 --cell original768M50:30:96
       --cell raw1536M50:30:191 --cell original1536M50:130:1536 --cell raw768M50:131:1)
status=0
for file in "$work"/samples/*; do
  name="$(basename "$file")"
  "$bin/measurement-dump" "${cells[@]}" "$file" > "$work/$name.json" || true
  if [ "${UPDATE_GOLDEN:-0}" = 1 ]; then
    mkdir -p "$golden"
    cp "$work/$name.json" "$golden/$name.json"
  elif ! diff -u "$golden/$name.json" "$work/$name.json"; then
    echo "FAIL: $name differs from its golden file" >&2
    status=1
  fi
done
exit $status
