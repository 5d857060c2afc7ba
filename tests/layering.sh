#!/usr/bin/env bash
# The layers of src/, lowest first: platform, run, ads, shell, interaction, recipes, game, app.
# Each folder is its own library in CMakeLists.txt that sees only itself and the layers below it
# (its include path holds links to those folders and no others), so an include of a higher layer
# does not compile; this script states the same rule for a reader, and also catches a header that
# no file of its own layer includes. Then what Android lacks: SDL's paths, file access and
# blocking calls outside the places made for them.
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
check platform 'run|ads|shell|interaction|recipes|game|app' "the engine layer knows nothing of the game"
check run 'ads|shell|interaction|recipes|game|app' "the run state sits below the ads and the shell"
check ads 'shell|interaction|recipes|game|app' "the ads sit below the shell (they ask for the gate through run/)"
check shell 'interaction|recipes|game|app' "the shell sits below the kit"
check interaction 'recipes|game|app' "a dish registers what the kit must know of it"
check recipes 'game|app' "dishes are registered by the game"
check game 'app' "the game is driven by the front end, never the other way"
check . 'testkit' "test-only components stay out of the game"
# An include path that climbs out of its folder would get round the layers' include paths.
climb=$(grep -rnE '#include "[^"]*\.\./' . --include='*.h' --include='*.cpp' || true)
if [ -n "$climb" ]; then
  echo "FAIL: includes are written from src/, never with ../:"
  echo "$climb"
  status=1
fi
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

# What a phone does not have. Grep sees calls by name only: a blocking call made through a
# library (a synchronous read inside the picture or sound loaders at a scene load, a name lookup
# inside libcurl) or through a function of our own that only waits on the main thread at run
# time is not caught here; the unit tests' virtual clock and the frame loop's single thread are
# what keep those honest.
forbid() {  # reason, pattern, folders...; hits in allowed files are filtered by $allow
  local reason=$1 pattern=$2 hits
  shift 2
  hits=$(grep -rnE "$pattern" "$@" --include='*.h' --include='*.cpp' |
    grep -vE "^[^:]+:[0-9]+: *//" | { [ -n "${allow:-}" ] && grep -vE "^($allow):" || cat; } || true)
  if [ -n "$hits" ]; then
    echo "FAIL: $reason:"
    echo "$hits"
    status=1
  fi
}
all=(platform run shell interaction recipes ads game app)
game=(run shell interaction recipes ads game)
# On Android the base path is inside the package and the preferences folder is the app's own;
# only the SDL backend asks SDL for them.
allow='platform/backends/sdl/[a-z_]+\.cpp' \
  forbid "SDL's base and preferences paths are asked for only by the SDL backend" \
  'SDL_Get(Base|Pref)Path' "${all[@]}"
# Assets come in through the engine's asset store and scene loader, settings through the stored
# settings; the game itself opens no file and walks no folder.
allow='' forbid "the game opens no file itself (assets through the engine, settings through StoredSettings)" \
  'std::(i|o)?fstream|<fstream>|std::filesystem|<filesystem>|\bfopen\(|\bfreopen\(|(^|[^A-Za-z0-9_])::open\(|\bopendir\(|SDL_RWFrom|/proc/self' \
  "${game[@]}"
# The desktop front end reads only the files its command line names (--input, --ads); finding
# the asset folders beside the binary is desktop-only and lives in app.cpp.
allow='app/(drivers/input_script|ad_options)\.cpp' forbid "the front end opens only the files named on its command line" \
  'std::(i|o)?fstream|\bfopen\(|\bfreopen\(|(^|[^A-Za-z0-9_])::open\(|\bopendir\(|SDL_RWFrom' app
allow='app/app\.cpp' forbid "the executable's own path is looked up only by the desktop front end" '/proc/self' app
# Nothing waits on the main thread: no sleeps, no blocking transfer (libcurl's multi interface on
# its worker thread only), no waiting for a transfer, no shell. The window's frame cap and its
# wait for events while hidden are the loop's own pacing.
allow='platform/backends/sdl/sdl_window\.cpp' forbid "no sleep or blocking wait on the main thread" \
  '\b(u|nano)?sleep\(|sleep_for|sleep_until|SDL_Delay|SDL_WaitEvent' "${all[@]}"
allow='' forbid "no blocking libcurl transfer (the multi interface runs on the client's worker)" \
  'curl_easy_perform' "${all[@]}"
allow='platform/net/(curl_)?http_client\.(h|cpp)|platform/backends/web/web_http_client\.h' forbid "no wait for a transfer, shell or name lookup on the main thread (only tests wait for one)" \
  'waitForFinished\(|\bstd::system\(|\bpopen\(|\bgetaddrinfo\(' "${all[@]}"
allow='platform/net/curl_http_client\.(h|cpp)' forbid "the only thread the code starts is the HTTP client's worker" \
  'std::(thread|jthread|async)\b|pthread_create|SDL_CreateThread' "${all[@]}"
# An address leaves the game only through the grown-up gate, product UI of the shell: only the
# gate grants an open, the game asks the gate, never the OS layer, to open one, and the layers
# below the shell ask for the gate the shell installed (askGrownUpThenOpen).
allow='shell/grown_up_gate\.cpp|platform/os/os_services\.(h|cpp)' \
  forbid "only the grown-up gate grants an open of an address" 'grantOpenFromGate' "${all[@]}"
allow='shell/grown_up_gate\.cpp' forbid "the game opens addresses through the grown-up gate (openThroughGate)" \
  '\bopenUrl\(' "${game[@]}" app
allow='' forbid "below the shell an address is opened by asking for the gate (askGrownUpThenOpen)" \
  '\bopenThroughGate\b|\bGrownUpGate\b' platform run ads

[ "$status" -eq 0 ] && echo "layering: ok"
exit $status
