#!/usr/bin/env bash
# Every C++ file of the tree is laid out as .clang-format says, by clang-format 14 (the version
# scripts/setup installs; another version lays some lines out otherwise): one layout for every
# reader, and a change shows only what it changes. `tests/format.sh SRC --fix` lays them out.
set -u
src=${1:-$(dirname "$0")/..}
cd "$src" || exit 1
tool=$(command -v clang-format-14) || { echo "FAIL: clang-format-14 is not installed (scripts/setup)"; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no C++ files found under $src"; exit 1; }
if [ "${2:-}" = "--fix" ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  "$tool" "$f" | cmp -s - "$f" || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "FAIL: ${#bad[@]} files are not laid out as .clang-format says (tests/format.sh . --fix):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "format: ok (${#files[@]} files)"
