#!/usr/bin/env bash
# Regenerates content/ with every committed generator and compares the result with the committed
# files byte for byte. The generators write into a copy whose generated files (pictures, sounds,
# levels) are emptied first, so a file a generator no longer makes shows up as a difference too.
#   regenerate-content.sh BLOCKTOWER_BINARY SOURCE_DIR
set -euo pipefail
client=${1:?blocktower binary}
root=${2:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$root/content" "$work/content"
find "$work/content" -type f \( -name '*.png' -o -name '*.wav' \) -exec truncate -s 0 {} +
rm -rf "$work/content/levels"

python3 "$root/scripts/gen-framework-sounds.py" "$work/content" >/dev/null
python3 "$root/scripts/gen-interaction-sounds.py" "$work/content" >/dev/null
python3 "$root/scripts/gen-localization-assets.py" "$work/content/localization" >/dev/null
"$client" --generate-levels "$work/content/levels" >/dev/null

if ! diff -r --brief "$root/content" "$work/content"; then
  echo "regenerated content differs from the committed content (above); run the generators and commit" >&2
  exit 1
fi
echo "content/ is what its generators make"
