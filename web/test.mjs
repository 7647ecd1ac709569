// The page's acceptance test: serves build-web/site on a free loopback port, opens it in headless
// Chromium (Debian's, driven by Playwright), goes through the screens with the bot (?autoplay),
// photographs each at 540 x 960, checks the console stayed free of errors and the pictures show a
// screen, reloads and checks the profile came back from IndexedDB, sends a click and a key
// through the canvas, and hides and shows the page. Prints the sizes, the time to the first frame and the frame rate of a
// bot-played stretch.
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
const sizeTarget = 12 * 1024 * 1024;
// Chromium otherwise reaches for Google's services, which this closed network refuses.
const browserArgs = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"];

// The screens in the order the game shows them, each known by a log line it writes. The loading
// screen, the title and the map come first once the game has them; until then a launch goes
// straight into the play.
const screens = [
  { name: "play", line: /^level =+\d+$/ },
];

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
  return { width, height, colours: counts.size, largest };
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
  for (const file of files) console.log(`size ${file.name}: ${(file.bytes / 1048576).toFixed(2)} MB`);
  console.log(`size together: ${(total / 1048576).toFixed(2)} MB (target under ${sizeTarget / 1048576} MB: ${total < sizeTarget ? "met" : "missed"})`);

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

    await page.goto(`${url}?autoplay`);
    await page.waitForFunction(() => window.zestrelPage && window.zestrelPage.firstFrameMs !== null, null, { timeout: 60000 });
    const firstFrameMs = await page.evaluate(() => window.zestrelPage.firstFrameMs);
    console.log(`time from page open to the first frame: ${Math.round(firstFrameMs)} ms`);
    check((await page.title()) === "Zestrel", "the page is titled Zestrel");

    for (const screen of screens) {
      const start = Date.now();
      while (!seen(screen.line) && Date.now() - start < 60000) await page.waitForTimeout(100);
      check(seen(screen.line), `the ${screen.name} screen opened (log line ${screen.line})`);
      // A moment for the screen's entrance to settle before the photograph.
      await page.waitForTimeout(1500);
      const png = await page.screenshot({ path: join(out, `${screen.name}.png`) });
      const look = describeScreen(png);
      check(look.width === frame.width && look.height === frame.height, `the ${screen.name} screenshot is ${look.width} x ${look.height}`);
      check(look.colours > 200 && look.largest < 0.6,
        `the ${screen.name} screenshot shows a screen (${look.colours} colours, the commonest on ${(100 * look.largest).toFixed(0)}%)`);
    }

    const before = await page.evaluate(() => ({ frames: window.zestrelPage.frames, time: performance.now() }));
    await page.waitForTimeout(botSeconds * 1000);
    const after = await page.evaluate(() => ({ frames: window.zestrelPage.frames, time: performance.now() }));
    const fps = (after.frames - before.frames) / ((after.time - before.time) / 1000);
    console.log(`frames per second while the bot played ${botSeconds} s: ${fps.toFixed(1)}`);
    check(fps > 0, "the game kept drawing while the bot played");
    await page.screenshot({ path: join(out, "bot.png") });

    // The profile as the last write-back left it on IndexedDB, then as the reloaded page finds it.
    await page.waitForFunction(() => Module.zestrelStore && Module.zestrelStore.synced > 0 && !Module.zestrelStore.busy,
      null, { timeout: 30000 });
    const saved = await page.evaluate(() => ({
      text: FS.readFile("/data/UserDefault.json", { encoding: "utf8" }),
      level: Module.ccall("zestrelProfileInteger", "number", ["string"], ["sHistoryLevel"]),
      failed: Module.zestrelStore.failed,
    }));
    check(saved.failed === 0, "every write-back to IndexedDB succeeded");
    console.log(`level reached by the bot: ${saved.level}`);
    lines.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.zestrelPage && window.zestrelPage.firstFrameMs !== null, null, { timeout: 60000 });
    const loaded = await page.evaluate(() => ({
      text: Module.zestrelLoadedProfile,
      level: Module.ccall("zestrelProfileInteger", "number", ["string"], ["sHistoryLevel"]),
    }));
    check(loaded.text === saved.text, "the reloaded page found the saved profile unchanged on IndexedDB");
    check(loaded.level === saved.level, `the reloaded profile keeps the level reached (${loaded.level})`);
    await page.screenshot({ path: join(out, "reloaded.png") });

    // The browser's own input: a click on the play's pause button and the Escape key (Back) reach
    // the game through the canvas, in a play without lessons (they take every touch).
    const waitFor = async (pattern, what) => {
      const start = Date.now();
      while (!seen(pattern) && Date.now() - start < 30000) await page.waitForTimeout(100);
      check(seen(pattern), what);
    };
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
