#!/usr/bin/env bash
# The folders depend one way: platform on nothing of the game; ads on platform and the run state;
# interaction on shell and below, never on a dish; no game folder on app.
set -u
src=${1:-$(dirname "$0")/..}
cd "$src/src" || exit 1
status=0
check() {  # folder, pattern of forbidden include prefixes, reason
  local hits
  hits=$(grep -rnE "#include \"($2)/" "$1" --include='*.h' --include='*.cpp' || true)
  if [ -n "$hits" ]; then
    echo "FAIL: $1 must not include $2 ($3):"
    echo "$hits"
    status=1
  fi
}
check platform 'run|shell|interaction|recipes|ads|game|app' "the engine layer knows nothing of the game"
check run 'shell|interaction|recipes|ads|game|app' "the run state sits below the shell and the ads"
check ads 'shell|interaction|recipes|game|app' "the ads sit below the shell"
check shell 'interaction|recipes|game|app' "the shell sits below the kit"
check interaction 'recipes|game|app' "a dish registers what the kit must know of it"
check recipes 'game|app' "dishes are registered by the game"
check . 'testkit' "test-only components stay out of the game"
# The headless core (platform but its SDL backend and the libcurl client) and the game build
# without SDL and libcurl.
core_hits=$(grep -rnE '#include (<SDL|<curl/|"platform/backends/|"platform/net/curl_)' \
  platform run shell interaction recipes ads game --include='*.h' --include='*.cpp' |
  grep -vE '^platform/(backends/|net/curl_)' || true)
if [ -n "$core_hits" ]; then
  echo "FAIL: the headless core and the game must not include SDL, libcurl or their backends:"
  echo "$core_hits"
  status=1
fi
[ "$status" -eq 0 ] && echo "layering: ok"
exit $status
