// The page's side of the browser build, run before the game's runtime starts: the game's options
// from the query string, its output on the console, the stored settings folder in IndexedDB,
// the download's progress picture, the audio unlock and the pause while the page is hidden.
(() => {
  // One query key for one option: ?autoplay&autoplay-dish=4Dosa is --autoplay --autoplay-dish
  // 4Dosa. Only the options a player or a test may set from a link are taken; the others (file
  // and folder options) name nothing in a page. A link cannot send the game to a feed of its
  // choosing: the feed's address must be the page's own server or a server on this machine.
  const taken = new Set(["autoplay", "autoplay-dish", "autoplay-idle", "scene", "seed", "size",
    "seconds", "window", "log", "log-sounds", "families", "offline", "clumsy", "clumsy-for", "ad-fill",
    "ad-delay", "ad-fail-show", "ad-close", "consent", "icon-feed"]);
  const feedAllowed = (value) => {
    try {
      const u = new URL(value);
      if (u.protocol !== "http:" && u.protocol !== "https:") return false;
      return u.origin === location.origin || u.hostname === "127.0.0.1" ||
             u.hostname === "localhost" || u.hostname === "[::1]";
    } catch (e) {
      return false;
    }
  };
  const args = [];
  // (No destructuring here: the build's minifier of this Emscripten mangles it.)
  for (const pair of new URLSearchParams(location.search)) {
    const key = pair[0], value = pair[1];
    if (!taken.has(key)) {
      console.warn("kids-kitchen: the page takes no option " + JSON.stringify(key));
      continue;
    }
    if (key === "icon-feed" && !feedAllowed(value)) {
      console.warn("kids-kitchen: icon-feed must be on this page's server or this machine");
      continue;
    }
    args.push("--" + key);
    if (value !== "") args.push(value);
  }
  Module.arguments = args;
  const size = /^(\d+)x(\d+)$/.exec(new URLSearchParams(location.search).get("size") || "");

  // A page cannot close itself: a game quit by its player (the exit question's yes) starts again
  // from its start-up scene, as an app opened again would. A timed or played run keeps its
  // last picture (the tests read it).
  const query = new URLSearchParams(location.search);
  Module.kkOnRunEnded = () => {
    if (query.has("autoplay") || query.has("seconds")) return;
    const again = new URLSearchParams(location.search);
    again.delete("scene");
    const rest = again.toString();
    location.replace(location.pathname + (rest ? "?" + rest : ""));
  };

  // The game's lines: its output and information on the console's log, only its errors as
  // errors.
  Module.print = (line) => console.log(line);
  Module.printErr = (line) => (line.startsWith("error: ") ? console.error : console.log)(line);

  const canvas = document.getElementById("canvas");
  Module.canvas = canvas;
  if (size) {
    canvas.style.width = size[1] + "px";
    canvas.style.height = size[2] + "px";
    canvas.style.left = "calc(50% - " + size[1] / 2 + "px)";
    canvas.style.top = "calc(50% - " + size[2] / 2 + "px)";
  }

  // The download's progress: the pot on the loading picture fills as the data arrives.
  const fill = document.getElementById("loading-fill");
  const loading = document.getElementById("loading");
  Module.setStatus = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
    if (m && fill) fill.setAttribute("height", String(Math.round(60 * Number(m[1]) / Number(m[2]))));
  };
  Module.postRun = Module.postRun || [];
  Module.postRun.push(() => { if (loading) loading.remove(); });

  // The settings folder lives in IndexedDB: read before the game starts, written after each
  // save (the settings' folder sync asks for it); one store at a time, one more if asked during.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir("/prefs");
    FS.mount(IDBFS, {}, "/prefs");
    addRunDependency("kk-prefs");
    FS.syncfs(true, (err) => {
      if (err) console.warn("kids-kitchen: the stored settings could not be read: " + err);
      removeRunDependency("kk-prefs");
    });
  });
  let storing = false, again = false;
  Module.kkStorePrefs = () => {
    if (storing) { again = true; return; }
    storing = true;
    FS.syncfs(false, (err) => {
      storing = false;
      if (err) console.warn("kids-kitchen: the settings could not be stored: " + err);
      Module.kkPrefsStored = (Module.kkPrefsStored || 0) + 1;
      if (again) { again = false; Module.kkStorePrefs(); }
    });
  };

  // Browsers keep audio locked until the first tap or key: each one tries to start it, until it
  // runs. A hidden page goes quiet; shown again, the sound goes on.
  const audio = () => (Module.SDL2 && Module.SDL2.audioContext) || null;
  const unlock = () => {
    const ctx = audio();
    if (ctx && ctx.state !== "running" && !document.hidden) ctx.resume();
  };
  for (const kind of ["pointerdown", "touchend", "mousedown", "keydown"])
    window.addEventListener(kind, unlock, {capture: true, passive: true});
  document.addEventListener("visibilitychange", () => {
    const ctx = audio();
    if (!ctx) return;
    if (document.hidden) ctx.suspend(); else ctx.resume();
  });
  // No long-press menu, no page scrolling, zoom or pull-to-refresh.
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("touchmove", (e) => e.preventDefault(), {passive: false});
  document.addEventListener("gesturestart", (e) => e.preventDefault());
})();
