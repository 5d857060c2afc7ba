// The browser build's tests, in Debian's Chromium (headless) through playwright-core:
//   node run.js SITE_DIR SOURCE_DIR NATIVE_GAME OUT_DIR
// SITE_DIR is build/web/site, NATIVE_GAME the release build's game (its headless screenshots
// are what the page's are compared with); pictures and figures go to OUT_DIR. Exits 1 when any
// check fails, 77 when there is no Chromium.
"use strict";
const { chromium } = require("playwright-core");
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");

const [site, source, nativeGame, out] = process.argv.slice(2);
if (!out) {
  console.error("usage: node run.js SITE_DIR SOURCE_DIR NATIVE_GAME OUT_DIR");
  process.exit(2);
}
const chromiumPath = process.env.KK_CHROMIUM || "/usr/bin/chromium";
if (!fs.existsSync(chromiumPath)) {
  console.log("skipped: no Chromium at " + chromiumPath);
  process.exit(77);
}
fs.mkdirSync(out, { recursive: true });

const kitchens = ["2CholayBathuray", "3Samosay", "4Dosa", "5VadaPau", "6Baryani"];
const failures = [];
const figures = {};
const check = (ok, what) => {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures.push(what);
};

// A server of ours on a free port: resolves with the port once it prints its address.
function serve(args, pattern) {
  return new Promise((resolve, reject) => {
    const p = spawn("python3", args, { stdio: ["ignore", "pipe", "inherit"] });
    const lines = [];
    let found = false;
    p.stdout.setEncoding("utf8");
    p.stdout.on("data", (d) => {
      for (const line of d.split("\n")) {
        if (!line) continue;
        lines.push(line);
        const m = pattern.exec(line);
        if (m && !found) {
          found = true;
          resolve({ proc: p, port: Number(m[1]), lines });
        }
      }
    });
    p.on("exit", (code) => { if (!found) reject(new Error(args.join(" ") + " exited " + code)); });
  });
}

let origin, feed, browser;
const feeds = [];
const allowedOrigins = () => [origin, ...feeds.map((f) => "http://127.0.0.1:" + f.port)];
const errors = [];
const outside = [];

// A page of its own context (its own IndexedDB unless `context` is given), watched for console
// errors and requests to any other address.
async function open(query, opts = {}) {
  const context = opts.context || await browser.newContext({
    viewport: opts.viewport || { width: 1280, height: 720 },
    deviceScaleFactor: opts.scale || 1,
    hasTouch: !!opts.touch,
    isMobile: !!opts.touch,
  });
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => {
    lines.push(m.text());
    if (m.type() === "error" && !(opts.expectedErrors && opts.expectedErrors.test(m.text())))
      errors.push(query + ": " + m.text());
  });
  page.on("pageerror", (e) => errors.push(query + ": " + e));
  page.on("request", (r) => {
    const u = r.url();
    if (u.startsWith("data:") || u.startsWith("blob:")) return;
    if (!allowedOrigins().includes(new URL(u).origin)) outside.push(u);
  });
  await page.goto(origin + "/" + query);
  return { page, context, lines };
}

const waitLine = async (p, re, ms) => {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    const hit = p.lines.find((l) => re.test(l));
    if (hit) return hit;
    await p.page.waitForTimeout(50);
  }
  return null;
};
const exitCode = (p, ms) =>
  p.page.waitForFunction(() => window.Module && Module.kkExitCode !== undefined, null, { timeout: ms })
    .then(() => p.page.evaluate(() => Module.kkExitCode)).catch(() => null);
// Where a node is, in the page's CSS pixels.
async function where(p, node) {
  return p.page.evaluate((n) => {
    const at = Module.ccall("kk_web_where", "string", ["string"], [n]);
    if (!at) return null;
    const c = document.getElementById("canvas");
    const [x, y] = at.split(",").map(Number);
    const r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
  }, node);
}
async function waitScene(p, name, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const now = await p.page.evaluate(() => (window.Module && Module.calledRun &&
                                             Module.ccall("kk_web_scene", "string", [], [])) || "")
      .catch(() => "");
    if (now === name) return true;
    if (Date.now() > until) return false;
    await p.page.waitForTimeout(100);
  }
}
async function waitWhere(p, node, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const at = await where(p, node);
    if (at || Date.now() > until) return at;
    await p.page.waitForTimeout(100);
  }
}
// A real touch drag: touchstart, moves along the line, a still moment, touchend. With `second`,
// another finger comes down there a third of the way and lifts two thirds of the way.
async function touchDrag(p, from, to, seconds, second) {
  const cdp = await p.context.newCDPSession(p.page);
  const touch = (x, y, id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  await send("touchStart", [touch(from.x, from.y, 1)]);
  const steps = 30;
  for (let i = 1; i <= steps; ++i) {
    await p.page.waitForTimeout((seconds * 1000) / steps);
    const x = from.x + ((to.x - from.x) * i) / steps, y = from.y + ((to.y - from.y) * i) / steps;
    const first = touch(x, y, 1);
    const two = second && i >= steps / 3 && i < (2 * steps) / 3;
    if (second && i === steps / 3) await send("touchStart", [first, touch(second.x, second.y, 2)]);
    else if (second && i === (2 * steps) / 3) await send("touchEnd", [touch(second.x, second.y, 2)]);  // the points lifted
    else await send("touchMove", two ? [first, touch(second.x, second.y, 2)] : [first]);
  }
  await p.page.waitForTimeout(300);
  await send("touchEnd", []);
}
// The mean difference of two pictures of the same size, 0..255 per channel, read in the page.
async function meanDifference(page, a, b) {
  const url = (f) => "data:image/png;base64," + fs.readFileSync(f).toString("base64");
  return page.evaluate(async ([ua, ub]) => {
    const pixels = async (u) => {
      const img = new Image();
      img.src = u;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [pa, pb] = [await pixels(ua), await pixels(ub)];
    if (pa.width !== pb.width || pa.height !== pb.height) return 255;
    let sum = 0, n = 0;
    for (let i = 0; i < pa.data.length; i += 4)
      for (let k = 0; k < 3; ++k, ++n) sum += Math.abs(pa.data[i + k] - pb.data[i + k]);
    return sum / n;
  }, [url(a), url(b)]);
}

// The shipped files within 8 MiB compressed, each served as its gzip copy with its MIME type.
async function served() {
  const kinds = { "index.html": "text/html", "kids-kitchen.js": "text/javascript",
                  "kids-kitchen.wasm": "application/wasm", "kids-kitchen.data": "application/octet-stream" };
  let total = 0;
  const wrong = [];
  for (const [file, kind] of Object.entries(kinds)) {
    total += fs.statSync(path.join(site, file + ".gz")).size;
    const r = await fetch(origin + "/" + file, { headers: { "Accept-Encoding": "gzip" } });
    await r.arrayBuffer();
    if (r.headers.get("content-encoding") !== "gzip" || !(r.headers.get("content-type") || "").startsWith(kind))
      wrong.push(file + ": " + r.headers.get("content-type") + ", " + r.headers.get("content-encoding"));
  }
  figures["compressed bytes"] = total;
  check(total <= 8 * 1024 * 1024 && wrong.length === 0,
        "the page, script, WebAssembly and data are " + (total / 1048576).toFixed(2) +
        " MiB compressed and served compressed" + (wrong.length ? ": " + wrong.join("; ") : ""));
}

async function kitchensFinish() {
  for (const k of kitchens) {
    const started = Date.now();
    const p = await open("?autoplay&scene=" + k);
    const code = await exitCode(p, 180000);

    const done = p.lines.find((l) => l.startsWith("dish complete: " + k));
    check(code === 0 && !!done, k + " finishes by the player: " + (done || "no dish complete") +
          " (" + ((Date.now() - started) / 1000).toFixed(1) + " s)");
    await p.context.close();
  }
}

async function trip() {
  const p = await open("?autoplay&autoplay-dish=3Samosay");
  const code = await exitCode(p, 240000);
  check(code === 0 && p.lines.some((l) => l.includes("dish complete: 3Samosay")) &&
        p.lines.some((l) => l.includes("back in menu")),
        "a trip from the start-up scene through the menu and a dish ends back in menu");
  await p.context.close();
}

async function touchAt(width, height, scale, twoFingers) {
  const p = await open("?scene=0MainScene", { viewport: { width, height }, scale, touch: true });
  const name = width + "x" + height;
  await waitScene(p, "0MainScene", 30000);
  const audio = () => p.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext &&
                                             Module.SDL2.audioContext.state) || "none");
  // A phone's browser keeps audio locked until the first tap; this headless Chromium may not, so
  // the page's audio is put in that state before the first tap of the test.
  await p.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.suspend());
  const locked = await audio();
  // A fresh page shows the privacy panel first; its button closes it.
  const ok = await waitWhere(p, "privacyPolicyPanal/board/okButton", 3000);
  if (ok) {
    await p.page.touchscreen.tap(ok.x, ok.y);
    await p.page.waitForTimeout(800);
  }
  const dish = await waitWhere(p, "uiCanvas/dish2", 5000);
  if (dish) await p.page.touchscreen.tap(dish.x, dish.y);
  await p.page.waitForTimeout(300);
  const unlocked = await audio();
  check(locked === "suspended" && unlocked === "running",
        name + ": the sound starts on the first tap (" + locked + ", then " + unlocked +
        (ok ? "; the first tap closed the privacy panel" : "") + ")");
  const opened = await waitScene(p, "3Samosay", 20000);
  check(!!dish && !!opened, name + ": a touch on a dish button opens its kitchen");
  if (!opened) return p.context.close();
  const marker = await waitWhere(p, "kitchen/demo1/milkSlot/SamosaDragableIngredient/marker", 10000);
  if (marker) await p.page.touchscreen.tap(marker.x, marker.y);
  await p.page.waitForTimeout(3500);
  const from = await where(p, "kitchen/demo1/milkSlot/SamosaDragableIngredient");
  const to = await where(p, "kitchen/demo1/milkTarget");
  // As in the window build, a second finger on the screen meanwhile counts for nothing.
  const second = twoFingers && from && to ? { x: to.x, y: Math.max(from.y, to.y) + 40 } : null;
  if (from && to) await touchDrag(p, from, to, 1.0, second);
  // Let go over its pan, the milk stays there and pours; let go anywhere else, it goes back to
  // the shelf at once.
  const distance = (a, b) => (a && b ? Math.hypot(a.x - b.x, a.y - b.y) : Infinity);
  await p.page.waitForTimeout(1000);
  const left = distance(await where(p, "kitchen/demo1/milkSlot/SamosaDragableIngredient"), to);
  const start = distance(from, to);
  const page = await p.page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
  check(page[0] === 0 && page[1] === 0 && page[2] === 1,
        name + ": the touches neither scroll nor zoom the page (" + page.join(", ") + ")");
  check(!!marker && !!from && !!to && left < start / 3,
        name + ": a touch drag" + (second ? ", a second finger down and up meanwhile," : "") +
        " moves the milk onto its pan (" + Math.round(left) + " px from it, " +
        Math.round(start) + " px at the start)");
  await p.page.screenshot({ path: path.join(out, "touch-" + name + ".png") });
  await p.context.close();
}

async function switchStaysOff() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  let p = await open("?scene=0MainScene", { context });
  await waitScene(p, "0MainScene", 30000);
  const ok = await waitWhere(p, "privacyPolicyPanal/board/okButton", 3000);
  if (ok) { await p.page.mouse.click(ok.x, ok.y); await p.page.waitForTimeout(800); }
  const settings = await waitWhere(p, "uiCanvas/settingsButton", 5000);
  if (settings) await p.page.mouse.click(settings.x, settings.y);
  const sound = await waitWhere(p, "settingPanel/board/soundButton", 5000);
  const stored = () => p.page.evaluate(() => Module.kkPrefsStored || 0);
  const storedBefore = await stored();
  if (sound) { await p.page.waitForTimeout(800); await p.page.mouse.click(sound.x, sound.y); }
  await p.page.waitForFunction((n) => (Module.kkPrefsStored || 0) > n, storedBefore, { timeout: 5000 }).catch(() => {});
  const off = await p.page.evaluate(() => Module.ccall("kk_web_setting", "number", ["string"], ["SoundStatusIsOff"]));
  await p.page.reload();
  await waitScene(p, "0MainScene", 30000);
  const after = await p.page.evaluate(() => Module.ccall("kk_web_setting", "number", ["string"], ["SoundStatusIsOff"]));
  check(!!settings && !!sound && off === 1 && after === 1,
        "the sound switch turned off stays off after a reload (" + off + " then " + after + ")");
  await context.close();
}

// A reload at once after a switch is turned, whether or not its store has finished: the page
// reads the old value or the new one, and the settings are read without a fault.
async function reloadMidSave() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const p = await open("?scene=0MainScene&log=error", { context });
  await waitScene(p, "0MainScene", 30000);
  const ok = await waitWhere(p, "privacyPolicyPanal/board/okButton", 3000);
  if (ok) { await p.page.mouse.click(ok.x, ok.y); await p.page.waitForTimeout(800); }
  const settings = await waitWhere(p, "uiCanvas/settingsButton", 5000);
  if (settings) await p.page.mouse.click(settings.x, settings.y);
  const music = await waitWhere(p, "settingPanel/board/musicButton", 5000);
  const seen = [];
  for (let round = 0; round < 4 && music; ++round) {
    await p.page.waitForTimeout(600);
    const m = await waitWhere(p, "settingPanel/board/musicButton", 3000);
    if (!m) {
      const s2 = await waitWhere(p, "uiCanvas/settingsButton", 3000);
      if (s2) await p.page.mouse.click(s2.x, s2.y);
      await p.page.waitForTimeout(600);
    }
    const at = await waitWhere(p, "settingPanel/board/musicButton", 3000);
    if (at) await p.page.mouse.click(at.x, at.y);
    const wanted = await p.page.evaluate(() => Module.ccall("kk_web_setting", "number", ["string"], ["BGSoundStatusIsOff"]));
    await p.page.reload();  // at once: the store may or may not have finished
    await waitScene(p, "0MainScene", 30000);
    const got = await p.page.evaluate(() => Module.ccall("kk_web_setting", "number", ["string"], ["BGSoundStatusIsOff"]));
    seen.push(wanted + "->" + got);
    const okAgain = await waitWhere(p, "privacyPolicyPanal/board/okButton", 1000);
    if (okAgain) { await p.page.mouse.click(okAgain.x, okAgain.y); await p.page.waitForTimeout(600); }
    const s3 = await waitWhere(p, "uiCanvas/settingsButton", 3000);
    if (s3) await p.page.mouse.click(s3.x, s3.y);
  }
  const faults = p.lines.filter((l) => /settings/.test(l) && /^(error|fault): /.test(l));
  check(!!music && seen.length === 4 && seen.every((s) => /^[01]->[01]$/.test(s)) && faults.length === 0,
        "a reload in the middle of a save finds the old or the new value (" + seen.join(", ") + ")");
  await context.close();
}

// The page hidden: the app pauses (its time and sounds wait); shown again, it resumes.
async function pauseWhenHidden() {
  const p = await open("?scene=0MainScene&log=info");
  await waitScene(p, "0MainScene", 30000);
  const setHidden = (hidden) => p.page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const paused = await waitLine(p, /^app paused$/, 3000);
  await setHidden(false);
  const resumed = await waitLine(p, /^app resumed$/, 3000);
  check(!!paused && !!resumed, "the game pauses while the page is hidden and resumes when shown");
  await p.context.close();
}

// The exit question's yes: a page cannot close, so the game starts again from its start-up scene.
async function quitStartsAgain() {
  const p = await open("?scene=0MainScene");
  await waitScene(p, "0MainScene", 30000);
  const ok = await waitWhere(p, "privacyPolicyPanal/board/okButton", 3000);
  if (ok) { await p.page.mouse.click(ok.x, ok.y); await p.page.waitForTimeout(800); }
  await p.page.keyboard.press("Escape");
  const yes = await waitWhere(p, "ExitPopBg/yesButton", 5000);
  if (yes) { await p.page.waitForTimeout(800); await p.page.mouse.click(yes.x, yes.y); }
  const again = await waitScene(p, "Startup", 15000);
  check(!!yes && again, "the exit question's yes starts the game again from its start-up scene");
  await p.context.close();
}

async function screenshotsMatch() {
  const cases = [["menu", "0MainScene", 3], ["kitchen", "3Samosay", 4]];
  for (const [name, scene, seconds] of cases) {
    const native = path.join(out, name + "-native.png"), web = path.join(out, name + "-web.png");
    execFileSync(nativeGame, ["--headless", "--scene", scene, "--seconds", String(seconds),
                              "--size", "1280x720", "--screenshot", native], { stdio: "ignore" });
    const p = await open("?scene=" + scene + "&seconds=" + seconds);
    await exitCode(p, 60000);
    await p.page.screenshot({ path: web });
    const d = await meanDifference(p.page, native, web);
    figures["screenshot difference " + name] = d;
    check(d < 8, name + " matches the native headless screenshot (mean difference " + d.toFixed(2) + " of 255)");
    await p.context.close();
  }
}

async function feedArrives() {
  const before = feed.lines.length;
  const p = await open("?scene=0MainScene&icon-feed=" +
                       encodeURIComponent("http://127.0.0.1:" + feed.port + "/feed.json"));
  const until = Date.now() + 15000;
  while (Date.now() < until && !feed.lines.slice(before).some((l) => l.includes("/icons/"))) await p.page.waitForTimeout(100);
  const asked = feed.lines.slice(before);
  check(asked.some((l) => l.includes("/feed.json")) && asked.some((l) => l.includes("/icons/")),
        "the icon feed and its pictures come through the browser's fetch");
  await p.context.close();
}

// Hostile feeds through the browser's fetch: a feed larger than the cap is read up to it, and a
// picture that lies about a chunk's size is refused before any decoder sees it.
async function hostileFeeds() {
  const big = await serve([path.join(source, "tools/icon_feed_server.py"), "--port", "0", "--mode", "oversize"], /127\.0\.0\.1:(\d+)/);
  const lying = await serve([path.join(source, "tools/icon_feed_server.py"), "--port", "0", "--mode", "lying-gama"], /127\.0\.0\.1:(\d+)/);
  feeds.push(big, lying);
  const url = (f) => encodeURIComponent("http://127.0.0.1:" + f.port + "/feed.json");
  let p = await open("?scene=0MainScene&log=info&icon-feed=" + url(big));
  const cut = await waitLine(p, /^icon feed: the feed is larger than \d+ bytes/, 15000);
  const until = Date.now() + 10000;
  while (Date.now() < until && !big.lines.some((l) => l.includes("/icons/"))) await p.page.waitForTimeout(100);
  check(!!cut && big.lines.some((l) => l.includes("/icons/")),
        "a feed larger than its cap is cut there and its records read");
  await p.context.close();
  p = await open("?scene=0MainScene&log=error&icon-feed=" + url(lying), { expectedErrors: /^(error|fault): icon ad 1: no picture/ });
  const refused = await waitLine(p, /^(error|fault): icon ad 1: no picture .*/, 15000);
  check(!!refused, "a picture lying about a chunk is refused: " + (refused || "no line"));
  await p.context.close();
  big.proc.kill();
  lying.proc.kill();
}

async function looks() {
  for (const [w, h, s] of [[390, 844, 3], [844, 390, 3], [1024, 768, 2], [1920, 1080, 1]]) {
    const p = await open("?scene=0MainScene&seconds=3", { viewport: { width: w, height: h }, scale: s, touch: s > 1 });
    await exitCode(p, 60000);
    await p.page.screenshot({ path: path.join(out, "menu-" + w + "x" + h + ".png") });
    await p.context.close();
  }
}

// Not in the suite (KK_WEB_ONLY=realSpeed): a dish played at real speed, each frame's cost.
async function realSpeed() {
  // The busiest stage: Cholay Bhotray's stirring, which its player starts at 95.8 s.
  const k = process.env.KK_WEB_KITCHEN || "2CholayBathuray";
  const stage = Number(process.env.KK_WEB_STAGE || 95.8);
  const p = await open("?autoplay&window&scene=" + k);
  await exitCode(p, 400000);
  const [all, at] = await p.page.evaluate(() => [Module.kkFrameMs || [], Module.kkFrameAt || []]);
  const stats = (ms, seconds) => {
    ms = ms.slice().sort((a, b) => a - b);
    return { frames: ms.length, fps: ms.length / seconds, median: ms[Math.floor(ms.length / 2)],
             p95: ms[Math.floor(ms.length * 0.95)], p99: ms[Math.floor(ms.length * 0.99)],
             max: ms[ms.length - 1] };
  };
  figures["game heap bytes after " + k] = await p.page.evaluate(() => Module.ccall("kk_web_heap_bytes", "number", [], []));
  const t0 = at[0];
  const inStage = all.filter((_, i) => at[i] - t0 >= stage * 1000 && at[i] - t0 < (stage + 8) * 1000);
  figures["real speed frame ms " + k] = stats(all.slice(60), (at[at.length - 1] - at[60]) / 1000);
  figures["real speed frame ms " + k + " busiest stage (8 s)"] = stats(inStage, 8);
  await p.context.close();
}

async function firstFrame() {
  const p = await open("?scene=0MainScene");
  await p.page.waitForFunction(() => window.Module && Module.kkFirstFrameMs, null, { timeout: 30000 }).catch(() => {});
  const t = await p.page.evaluate(() => {
    const nav = performance.getEntriesByType("navigation")[0];
    return { firstByte: nav.responseStart, firstFrame: Module.kkFirstFrameMs,
             memory: performance.memory ? performance.memory.usedJSHeapSize : 0,
             heap: Module.ccall("kk_web_heap_bytes", "number", [], []),
             wasm: Module.HEAP8 ? Module.HEAP8.length : 0 };
  });
  figures["first byte to the menu's first frame ms"] = t.firstFrame - t.firstByte;
  figures["WebAssembly memory bytes"] = t.wasm;
  figures["script heap bytes"] = t.memory;
  figures["game heap bytes in the menu"] = t.heap;
  await p.context.close();
}

(async () => {
  const srv = await serve([path.join(source, "tools/web_server.py"), "--port", "0", site], /127\.0\.0\.1:(\d+)/);
  origin = "http://127.0.0.1:" + srv.port;
  feed = await serve([path.join(source, "tools/icon_feed_server.py"), "--port", "0"], /127\.0\.0\.1:(\d+)/);
  feeds.push(feed);
  browser = await chromium.launch({
    executablePath: chromiumPath, headless: true,
    args: ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
           "--no-sandbox"],
  });
  const only = process.env.KK_WEB_ONLY;
  const tests = { served, kitchensFinish, trip, touchPhone: () => touchAt(390, 844, 3),
                  touchTablet: () => touchAt(1024, 768, 2, true), switchStaysOff, reloadMidSave,
                  pauseWhenHidden, quitStartsAgain, screenshotsMatch,
                  feedArrives, hostileFeeds, looks, firstFrame };
  if (only) tests.realSpeed = realSpeed;
  try {
    for (const [name, t] of Object.entries(tests)) {
      if (only && !only.split(",").includes(name)) continue;
      const started = Date.now();
      await t();
      figures["seconds " + name] = (Date.now() - started) / 1000;
    }
  } finally {
    await browser.close();
    srv.proc.kill();
    feed.proc.kill();
  }
  check(errors.length === 0, "no error on the console" + (errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""));
  check(outside.length === 0, "no request to any address but the page's server and the feed" +
        (outside.length ? ": " + outside.slice(0, 5).join(" ") : ""));
  fs.writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log(JSON.stringify(figures));
  console.log(failures.length ? failures.length + " failed" : "web: all passed");
  process.exit(failures.length ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
