// The page's acceptance test: serves build-web/site on a free loopback port, opens it in headless
// Chromium (Debian's, driven by Playwright), photographs the title, lets the bots (the page's
// zestrelAutoplay, which ?autoplay calls at launch) take a new player to the map and into a play,
// photographs each at 540 x 960, checks the console stayed free of errors and each picture shows
// its screen, lets the bot play, reloads and checks the profile came back from IndexedDB with the
// level reached, sends a click and a key through the canvas, and hides and shows the page. Prints
// the sizes, the times to the first frame and to the title's, and the frame rate of a bot-played
// stretch.
//
//   node web/test.mjs [--site DIR] [--out DIR] [--seconds S]
//
// Chromium is the first of $CHROMIUM, chromium, chromium-browser on PATH. The bot plays for
// --seconds (default 60, or $ZESTREL_WEB_TEST_SECONDS).
import { chromium } from "playwright-core";
import { existsSync, mkdirSync, statSync, writeFileSync } from "node:fs";
import { delimiter, join } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";
import { startServer } from "./serve.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const site = option("--site", join(here, "..", "build-web", "site"));
const out = option("--out", join(here, "..", "build-web", "test-out"));
const botSeconds = Number(option("--seconds", process.env.ZESTREL_WEB_TEST_SECONDS || "60"));
const frame = { width: 540, height: 960 };
// Under 12 MB, counted in millions of bytes (the stricter reading of a megabyte).
const sizeTarget = 12e6;
// Chromium otherwise reaches for Google's services, which this closed network refuses.
const browserArgs = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"];

// The screens a new player goes through, in order, each known by its tag in the running scene (the
// page's zestrelScreen) and the title also by the log line of its first frame. The title is
// photographed before the bot starts (it would open the wheel at once), with the welcome dialog a
// new player gets; the bot then takes the player to the map and into a play, photographed once the
// goal banner and the start call have passed.
// A photograph shows its screen when a few places that no dialog over the screen covers have the
// screen's colours (darkened or not): the title's sky, Play button and grass, the map's wooden
// bars, the play's light top and prop bar. The loading screen has the title's sky and grass but no
// Play button.
const screens = [
  { name: "title", tag: 10, line: /^StartScene: first frame drawn$/, settle: 1, places: [
    { what: "sky", rect: [0, 0, 540, 40], look: "blue" },
    { what: "Play button", rect: [40, 820, 180, 50], look: "wood" },
    { what: "grass", rect: [0, 925, 540, 35], look: "green" },
  ] },
  { name: "map", tag: 12, settle: 1, places: [
    { what: "top bar", rect: [0, 40, 540, 50], look: "wood" },
    { what: "bottom bar", rect: [0, 925, 540, 30], look: "wood" },
  ] },
  { name: "play", tag: 13, settle: 3.5, places: [
    { what: "top", rect: [0, 0, 540, 40], look: "light" },
    { what: "prop bar", rect: [0, 920, 540, 40], look: "light" },
  ] },
];
const looks = {
  blue: ([r, , b]) => b > 1.1 * r,
  green: ([r, g, b]) => g > 1.4 * r && g > 1.4 * b,
  wood: ([r, g, b]) => r > 1.05 * g && g > 1.3 * b,
  light: (colour) => Math.min(...colour) > 150,
};
// Photographs of two different screens differ by more than this on average (of 255 per channel).
const screensApart = 30;

function findChromium() {
  const candidates = [process.env.CHROMIUM, "chromium", "chromium-browser"].filter(Boolean);
  for (const name of candidates) {
    if (name.includes("/")) {
      if (existsSync(name)) return name;
      continue;
    }
    for (const folder of (process.env.PATH || "").split(delimiter)) {
      if (folder && existsSync(join(folder, name))) return join(folder, name);
    }
  }
  throw new Error("no Chromium found: install Debian's chromium or set CHROMIUM");
}

// The RGBA pixels of a PNG as Chromium writes it (8-bit RGB or RGBA, not interlaced).
function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error(`unexpected PNG layout (${depth}-bit, type ${colour})`);
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels, pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? line[x - channels] : 0, up = previous[x];
      const corner = x >= channels ? previous[x - channels] : 0;
      const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
      const paeth = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      line[x] = (line[x] + [0, left, up, (left + up) >> 1, paeth][filter]) & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let c = 0; c < 4; c++) pixels[(y * width + x) * 4 + c] = c < channels ? line[x * channels + c] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

// A screen, not a blank canvas nor the page behind it: many colours, none covering most of it.
function describeScreen(png) {
  const { width, height, pixels } = decodePng(png);
  const counts = new Map();
  for (let i = 0; i < pixels.length; i += 4) {
    const key = ((pixels[i] >> 3) << 10) | ((pixels[i + 1] >> 3) << 5) | (pixels[i + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const largest = Math.max(...counts.values()) / (width * height);
  return { width, height, pixels, colours: counts.size, largest };
}

// The mean colour [r, g, b] of the rectangle [x, y, w, h].
function meanColour({ width, pixels }, [x0, y0, w, h]) {
  const sum = [0, 0, 0];
  for (let y = y0; y < y0 + h; y++) {
    for (let x = x0; x < x0 + w; x++) {
      for (let c = 0; c < 3; c++) sum[c] += pixels[(y * width + x) * 4 + c];
    }
  }
  return sum.map((value) => Math.round(value / (w * h)));
}

// The mean difference of two pictures of one size, per channel.
function difference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.pixels.length; i += 4) {
    for (let c = 0; c < 3; c++) sum += Math.abs(a.pixels[i + c] - b.pixels[i + c]);
  }
  return sum / (3 * a.width * a.height);
}

const failures = [];
const check = (ok, text) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${text}`);
  if (!ok) failures.push(text);
};

async function main() {
  mkdirSync(out, { recursive: true });
  const files = ["zestrel.wasm", "zestrel.js", "zestrel.data"].map((name) => ({ name, bytes: statSync(join(site, name)).size }));
  const total = files.reduce((sum, file) => sum + file.bytes, 0);
  const size = (bytes) => `${(bytes / 1e6).toFixed(2)} MB (${(bytes / 1048576).toFixed(2)} MiB, ${bytes} bytes)`;
  for (const file of files) console.log(`size ${file.name}: ${size(file.bytes)}`);
  console.log(`size together: ${size(total)}; target under ${size(sizeTarget)}: ${total < sizeTarget ? "met" : "missed"}`);

  const executablePath = findChromium();
  const { server, url } = await startServer(site);
  const browser = await chromium.launch({ executablePath, headless: true, args: browserArgs });
  console.log(`browser: Chromium ${browser.version()} (${executablePath})`);
  try {
    const context = await browser.newContext({ viewport: frame });
    const page = await context.newPage();
    const lines = [], errors = [], transcript = [];
    page.on("console", (message) => {
      lines.push(message.text());
      transcript.push(`[${message.type()}] ${message.text()}`);
      if (message.type() === "error") errors.push(message.text());
    });
    page.on("pageerror", (error) => errors.push(`uncaught: ${error.message}`));
    page.on("requestfailed", (request) => errors.push(`request failed: ${request.url()}`));
    const seen = (pattern) => lines.some((line) => pattern.test(line));

    // The moment each screen's log line is written, by the page's clock (from the page's opening).
    await page.addInitScript((sources) => {
      const patterns = sources.map((source) => new RegExp(source));
      const write = console.log.bind(console);
      window.zestrelMarks = {};
      console.log = (...parts) => {
        const text = String(parts[0]);
        for (const pattern of patterns) {
          if (!(pattern.source in window.zestrelMarks) && pattern.test(text)) window.zestrelMarks[pattern.source] = performance.now();
        }
        write(...parts);
      };
    }, screens.filter((screen) => screen.line).map((screen) => screen.line.source));
    const screenOnShow = () => page.evaluate(() => (window.Module && Module.calledRun ? Module.ccall("zestrelScreen", "number", [], []) : 0));
    const profileLevel = () => page.evaluate(() => Module.ccall("zestrelProfileInteger", "number", ["string"], ["sHistoryLevel"]));

    await page.goto(url);
    await page.waitForFunction(() => window.zestrelPage && window.zestrelPage.firstFrameMs !== null, null, { timeout: 60000 });
    const firstFrameMs = await page.evaluate(() => window.zestrelPage.firstFrameMs);
    console.log(`time from page open to the first frame (the loading screen): ${Math.round(firstFrameMs)} ms`);
    check((await page.title()) === "Zestrel", "the page is titled Zestrel");

    // Waits for the screen to be on show (and its log line written); prints the time of the line.
    const awaitScreen = async (screen) => {
      const start = Date.now();
      let shown = false;
      while (!shown && Date.now() - start < 120000) {
        shown = (!screen.line || seen(screen.line)) && (await screenOnShow()) === screen.tag;
        if (!shown) await page.waitForTimeout(100);
      }
      check(shown, `the ${screen.name} screen opened (screen ${screen.tag}${screen.line ? `, log line ${screen.line}` : ""})`);
      if (screen.line) {
        const at = await page.evaluate((source) => window.zestrelMarks[source], screen.line.source);
        console.log(`time from page open to the ${screen.name}'s first frame: ${at === undefined ? "never" : `${Math.round(at)} ms`}`);
      }
    };
    // Photographs the screen into file.png once its entrance has settled (screen.settle seconds of
    // game time) and checks the picture.
    const photograph = async (screen, file) => {
      const from = await page.evaluate(() => window.zestrelPage.gameTime);
      await page.waitForFunction((until) => window.zestrelPage.gameTime >= until, from + screen.settle, { timeout: 60000 });
      const look = describeScreen(await page.screenshot({ path: join(out, `${file}.png`) }));
      check(look.width === frame.width && look.height === frame.height, `${file}.png is ${look.width} x ${look.height}`);
      check(look.colours > 200 && look.largest < 0.6,
        `${file}.png shows a picture (${look.colours} colours, the commonest on ${(100 * look.largest).toFixed(0)}%)`);
      for (const place of screen.places) {
        const colour = meanColour(look, place.rect);
        check(looks[place.look](colour), `${file}.png has the ${screen.name}'s ${place.what} (${place.look}: rgb ${colour.join(", ")})`);
      }
      return look;
    };

    const photographs = [];
    for (const screen of screens) {
      await awaitScreen(screen);
      photographs.push({ name: screen.name, look: await photograph(screen, screen.name) });
      if (screen === screens[0]) await page.evaluate(() => Module.ccall("zestrelAutoplay", null, ["number"], [1]));
    }
    for (let i = 0; i < photographs.length; i++) {
      for (let j = i + 1; j < photographs.length; j++) {
        const [a, b] = [photographs[i], photographs[j]];
        const apart = difference(a.look, b.look);
        check(apart > screensApart, `the ${a.name} and ${b.name} screenshots differ (by ${apart.toFixed(0)} on average)`);
      }
    }

    const before = await page.evaluate(() => ({ frames: window.zestrelPage.frames, time: performance.now() }));
    await page.waitForTimeout(botSeconds * 1000);
    const after = await page.evaluate(() => ({ frames: window.zestrelPage.frames, time: performance.now() }));
    const fps = (after.frames - before.frames) / ((after.time - before.time) / 1000);
    console.log(`frames per second while the bot played ${botSeconds} s: ${fps.toFixed(1)}`);
    check(fps > 0, "the game kept drawing while the bot played");
    await page.screenshot({ path: join(out, "bot.png") });

    // A level the bot won makes the reload's check mean something: a lost profile starts at 1.
    const wonBy = Date.now() + 180000;
    while ((await profileLevel()) < 2 && Date.now() < wonBy) await page.waitForTimeout(500);
    // The bots stop, so that no save falls between reading the profile and reloading.
    await page.evaluate(() => Module.ccall("zestrelAutoplay", null, ["number"], [0]));

    // The profile as the last write-back left it on IndexedDB, then as the reloaded page finds it.
    await page.waitForFunction(() => Module.zestrelStore && Module.zestrelStore.synced > 0 && !Module.zestrelStore.busy,
      null, { timeout: 30000 });
    const saved = await page.evaluate(() => ({
      text: FS.readFile("/data/UserDefault.json", { encoding: "utf8" }),
      level: Module.ccall("zestrelProfileInteger", "number", ["string"], ["sHistoryLevel"]),
      failed: Module.zestrelStore.failed,
    }));
    check(saved.failed === 0, "every write-back to IndexedDB succeeded");
    check(saved.level >= 2, `the bot won a level (level reached: ${saved.level})`);
    // The page again, as a returning player opens it: without the bot, which would leave the title
    // before its photograph.
    lines.length = 0;
    await page.goto(url);
    await page.waitForFunction(() => window.zestrelPage && window.zestrelPage.firstFrameMs !== null, null, { timeout: 60000 });
    const loaded = await page.evaluate(() => ({
      text: Module.zestrelLoadedProfile,
      level: Module.ccall("zestrelProfileInteger", "number", ["string"], ["sHistoryLevel"]),
    }));
    check(loaded.text === saved.text, "the reloaded page found the saved profile unchanged on IndexedDB");
    check(loaded.level === saved.level, `the reloaded profile keeps the level reached (${loaded.level})`);
    await awaitScreen(screens[0]);
    await photograph(screens[0], "title-again");

    // The browser's own input: a click on the play's pause button and the Escape key (Back) reach
    // the game through the canvas, in a play without lessons (they take every touch).
    const waitFor = async (pattern, what) => {
      const start = Date.now();
      while (!seen(pattern) && Date.now() - start < 30000) await page.waitForTimeout(100);
      check(seen(pattern), what);
    };
    // The page's own switch starts the same bots at launch.
    lines.length = 0;
    await page.goto(`${url}?autoplay`);
    await waitFor(/^autoplay: the bot plays through the touch path$/, "?autoplay starts the bots");

    // Each on a fresh play: a pause takes the next input while its panel comes and goes. The play
    // takes Back only once its opening has run, so an input is sent again until it is heard.
    const inputs = [
      { send: () => page.mouse.click(490, 50), line: /^pause-+callback$/, what: "a click on the pause button reached the game" },
      { send: () => page.keyboard.press("Escape"), line: /^pauseGame-+$/, what: "the Escape key reached the game as Back" },
    ];
    for (const input of inputs) {
      lines.length = 0;
      await page.goto(`${url}?level=10`);
      await waitFor(/^level =+10$/, "a play of level 10 opened");
      const start = Date.now();
      while (!seen(input.line) && Date.now() - start < 30000) {
        await input.send();
        await page.waitForTimeout(1500);
      }
      check(seen(input.line), input.what);
    }

    // A hidden page is the game going to the background: game time stands still until it shows.
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, "hidden", { value, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: value ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    const gameTime = () => page.evaluate(() => window.zestrelPage.gameTime);
    await setHidden(true);
    await page.waitForTimeout(1000);
    const hiddenFrom = await gameTime();
    await page.waitForTimeout(2000);
    const hiddenTo = await gameTime();
    await setHidden(false);
    await page.waitForTimeout(2000);
    const shown = await gameTime();
    check(hiddenTo === hiddenFrom && shown > hiddenTo,
      `a hidden page pauses the game and a shown one resumes it (game time ${hiddenFrom.toFixed(2)} → ${hiddenTo.toFixed(2)} hidden, ${shown.toFixed(2)} shown)`);

    // The engine's HTTP client on the browser's fetch: a body, an error status, a body over the cap.
    const cases = [
      { path: "favicon.svg", want: (r) => r.succeeded && r.status === 200 && r.bytes === statSync(join(site, "favicon.svg")).size, what: "a small body arrives whole" },
      { path: "no-such-file", want: (r) => !r.succeeded && r.status === 404 && /HTTP status 404/.test(r.error), what: "an error status is a failure with its code" },
      { path: "zestrel.data", want: (r) => !r.succeeded && r.bytes === 0 && /larger than/.test(r.error), what: "a body over the cap is refused" },
    ];
    for (const item of cases) await page.evaluate((address) => Module.ccall("zestrelHttpGet", null, ["string"], [address]), url + item.path);
    await page.waitForFunction((count) => Object.keys(Module.zestrelHttp || {}).length >= count, cases.length, { timeout: 30000 })
      .catch(() => {});
    const answers = await page.evaluate(() => Module.zestrelHttp || {});
    for (const item of cases) {
      const answer = answers[url + item.path];
      check(Boolean(answer) && item.want(answer), `HTTP: ${item.what} (${JSON.stringify(answer)})`);
    }

    const icon = await page.request.get(`${url}favicon.svg`);
    check(icon.ok() && /svg/.test(icon.headers()["content-type"] || ""), "the page's favicon is served");

    check(errors.length === 0, `the console shows no error${errors.length ? ": " + errors.slice(0, 5).join(" | ") : ""}`);
    writeFileSync(join(out, "console.log"), transcript.join("\n") + "\n");
    await context.close();

    // A browser without WebGL gets the page's message instead of a dead canvas.
    const plain = await chromium.launch({ executablePath, headless: true, args: [...browserArgs, "--disable-webgl"] });
    try {
      const bare = await plain.newPage({ viewport: frame });
      await bare.goto(url);
      const message = bare.locator("#message");
      await message.waitFor({ state: "visible", timeout: 15000 }).catch(() => {});
      const text = (await message.isVisible()) ? await message.textContent() : "";
      check(/needs WebGL/.test(text), "without WebGL the page says the game needs it");
    } finally {
      await plain.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures.length ? `web test: ${failures.length} check(s) failed` : `web test: passed (screenshots in ${out})`);
  process.exitCode = failures.length ? 1 : 0;
}

main().catch((error) => {
  console.error(`web test: ${error.stack || error}`);
  process.exitCode = 1;
});
