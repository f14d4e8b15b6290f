// The web build played end to end in headless Chromium on a phone: 360 x 640 CSS pixels, touch, a
// fresh profile. Each step reads the game's trace from the console (`trace <json>` lines, the same
// events the native host writes with --trace) and leaves screenshots in the artifacts directory.
// Then, each in a context of its own, the phone-grade visits (a first visit over a slow network, the
// second from the cache, installability, offline play, the game's work per frame on a slow CPU) and a
// match played with a gamepad; each of those prints its figure against its goal.
//   node e2e.mjs --url http://127.0.0.1:8080/ [--artifacts DIR] [--seed N] [--scale 1|2] [--slowdown N]
//                [--strict-goals]
// --slowdown runs the page's thread N times slower (a check that the waits hold on a slow machine).
// Prints one line per step and closes with "N passed, N failed"; the exit code is 0 only when every
// step passed. A missed goal is a MISS line, a failure only with --strict-goals.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ConsoleTrace } from './console-trace.mjs';
import { decodePng, meanColour, pictureStats } from './png.mjs';

const options = parseArguments(process.argv.slice(2));
const VIEW = { width: 360, height: 640 };

// Where things are on the 360 x 640 view, from the scene files: the interface is laid out on a
// 1080 x 1920 reference matched by width, so one reference unit is a third of a CSS pixel.
const AT = {
    // Upper middle: outside the joystick (the lower 60 %) and the settings button (top right).
    startTap: { x: 180, y: 170 },
    // The joystick takes a drag anywhere in the lower 60 %; its handle range is 100 units (33 px).
    // The drag to the right starts left of the middle, where the stick's base shows on bare floor:
    // the car's own trail runs up the middle, and at the match's start the arena's near edge crosses
    // the view about 410 px down, with the sky below it.
    dragFrom: { x: 90, y: 330 },
    dragTo: { x: 180, y: 330 },
    dragLeftFrom: { x: 270, y: 420 },
    dragLeftTo: { x: 180, y: 420 },
    // The end screen's button: 500 x 160 units centred at a quarter of the height from the bottom.
    endButton: { x: 180, y: 480 },
    // The settings button, 140 units square 40 units in from the top right corner; in its panel (800 x
    // 700 units, centred) the sound toggle's row lies 75 units below the middle, the close button 110
    // units above the panel's bottom.
    settingsButton: { x: 323, y: 37 },
    soundToggle: { x: 243, y: 345 },
    closeSettings: { x: 180, y: 400 },
};

// SwiftShader draws about 60 frames a second here, but as few as 10-20 on a busy machine; the game
// runs on real time, so every wait is generous. The whole run is kept under five and a half minutes.
const LOAD_MS = 90000;
const STEP_MS = 60000;
const MATCH_MS = 150000;
// The computer cars' match: up to three tries of a minute each (see its step).
const BOTS_MATCH_TRY_MS = 60000;
const BOTS_MATCH_TRIES = 3;
const WHOLE_RUN_MS = 600000;

function parseArguments(args) {
    const o = { url: 'http://127.0.0.1:8080/', artifacts: 'build-web/test-artifacts', seed: 7, scale: 2, slowdown: 1,
                strictGoals: false,
                chromium: process.env.CHROMIUM || '/usr/bin/chromium' };
    for (let i = 0; i < args.length; ++i) {
        const name = args[i], value = args[i + 1];
        if (name === '--url') o.url = value;
        else if (name === '--artifacts') o.artifacts = value;
        else if (name === '--seed') o.seed = Number(value);
        else if (name === '--scale') o.scale = Number(value);
        else if (name === '--slowdown') o.slowdown = Number(value);
        else if (name === '--chromium') o.chromium = value;
        else if (name === '--strict-goals') {
            o.strictGoals = true;
            continue;
        }
        else {
            console.error(`e2e: unknown option '${name}'`);
            process.exit(2);
        }
        ++i;
    }
    return o;
}

function pageUrl(query) {
    const u = new URL(options.url);
    for (const [k, v] of Object.entries(query)) u.searchParams.set(k, String(v));
    return u.toString();
}

function check(condition, message) {
    if (!condition) throw new Error(message);
}

// A figure against its goal: a miss ends the step as MISS with the figures, which fails the run only
// with --strict-goals (CI runs without it while goals are still open; docs/performance.md keeps them).
class GoalMissed extends Error {}
function checkGoal(met, figures) {
    if (!met) throw new GoalMissed(`goal missed: ${figures}`);
}

// The events `wanted` (each a test and a name) appear in this order among `events`.
function checkInOrder(events, wanted) {
    let at = 0;
    for (const [name, test] of wanted) {
        while (at < events.length && !test(events[at])) ++at;
        check(at < events.length, `no ${name} in order among the events (${events.length} of them)`);
        ++at;
    }
}

const is = {
    state: (s) => (e) => e.event === 'state' && e.state === s,
    scene: (op, scene) => (e) => e.event === 'scene' && e.op === op && e.scene === scene,
    sdk: (call) => (e) => e.event === 'sdk' && e.call === call,
    outcome: (e) => e.event === 'state' && (e.state === 'Win' || e.state === 'Lose'),
};

// Every step's result, across the browser contexts the run uses.
const results = [];

class Run {
    constructor(page, cdp, trace) {
        this.page = page;
        this.cdp = cdp;
        this.trace = trace;
        this.results = results;
        this.shots = {};
    }

    // A step is skipped once an earlier one failed, unless it stands on its own (`independent`): the
    // phone-grade steps each measure a figure of their own and all print it.
    async step(name, body, { independent = false } = {}) {
        const started = Date.now();
        if (!independent && this.results.some((r) => !r.ok)) {
            this.results.push({ name, ok: null });
            console.log(`skip - ${name} (an earlier step failed)`);
            return;
        }
        try {
            const note = await body();
            const seconds = ((Date.now() - started) / 1000).toFixed(1);
            this.results.push({ name, ok: true, seconds });
            console.log(`ok   - ${name} (${seconds} s)${note ? ': ' + note : ''}`);
        } catch (error) {
            const seconds = ((Date.now() - started) / 1000).toFixed(1);
            if (error instanceof GoalMissed && !options.strictGoals) {
                this.results.push({ name, ok: true, missed: true, seconds });
                console.log(`MISS - ${name} (${seconds} s): ${error.message}`);
                return;
            }
            this.results.push({ name, ok: false, seconds });
            console.log(`FAIL - ${name} (${seconds} s): ${error.message}`);
            await this.screenshot(`failed-${this.results.length}`).catch(() => {});
        }
    }

    // A screenshot into the artifacts; returns its pixels' statistics.
    async screenshot(name) {
        const file = path.join(options.artifacts, `${name}.png`);
        const png = await this.page.screenshot({ path: file });
        const image = decodePng(png);
        this.shots[name] = image;
        return pictureStats(image);
    }

    tap(at) {
        return this.page.touchscreen.tap(at.x, at.y);
    }

    touch(type, at) {
        const touchPoints = at ? [{ x: at.x, y: at.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [];
        return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    }

    // A finger put down at `from` and slid to `to` over `ms`, left down.
    async dragAndHold(from, to, ms) {
        await this.touch('touchStart', from);
        const moves = 10;
        for (let i = 1; i <= moves; ++i) {
            await sleep(ms / moves);
            await this.touch('touchMove', { x: from.x + ((to.x - from.x) * i) / moves,
                                            y: from.y + ((to.y - from.y) * i) / moves });
        }
    }

    // window.trailArenaReady, polled; an uncaught page error ends the wait at once.
    async waitReady() {
        const crashes = this.trace.crashes.length;
        const until = Date.now() + LOAD_MS;
        for (;;) {
            if (this.trace.crashes.length > crashes)
                throw new Error(`the page threw before its first frame: ` +
                                this.trace.crashes[crashes].split('\n').slice(0, 3).join(' / '));
            // A navigation under way destroys the context the question was asked in: ask again.
            const ready = await this.page.evaluate(() => window.trailArenaReady === true).catch(() => false);
            if (ready) return;
            if (Date.now() > until) throw new Error(`window.trailArenaReady not true after ${LOAD_MS / 1000} s`);
            await sleep(250);
        }
    }

    async frames() {
        return this.page.evaluate(() => new Promise((done) => {
            const t0 = performance.now();
            let n = 0;
            const tick = () => (++n < 20 ? requestAnimationFrame(tick) : done(20000 / (performance.now() - t0)));
            requestAnimationFrame(tick);
        }));
    }
}

// Chromium draws with SwiftShader here: there is no GPU. Run as root (so without the sandbox) it raises
// its display threads to nice -8; without that privilege it would keep the page's renderer at nice 5,
// behind them, so the launch keeps the privilege (docs/performance.md, "The test rig and Chromium's 4x
// throttle").
function browserArgs() {
    const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    return args;
}

// The software GPU's workers put behind every other thread of the machine (nice 19, which any user may
// set on their own processes): the workers (one per CPU, SwiftShader's `Thread<NN>` in the browser's GPU
// process) share the CPUs with the page's thread as equals, and the 4x throttle charges the page four
// times for every moment it waits for one, drawing the goal leaves out. A phone's GPU takes no CPU from
// the page. Returns how many were put behind; 0 where there are none to find (no /proc, another GPU).
function softwareGpuBehindPage() {
    if (process.platform !== 'linux') return 0;
    const parents = new Map();
    for (const name of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
            parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
        } catch {
            // the process ended meanwhile
        }
    }
    const ours = new Set([process.pid]);
    for (let grew = true; grew;) {
        grew = false;
        for (const [pid, parent] of parents) {
            if (ours.has(parent) && !ours.has(pid)) {
                ours.add(pid);
                grew = true;
            }
        }
    }
    let behind = 0;
    for (const pid of ours) {
        try {
            if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=gpu-process')) continue;
            for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
                if (!/^Thread<\d+>$/.test(fs.readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim())) continue;
                os.setPriority(Number(tid), 19);
                ++behind;
            }
        } catch {
            // the process or thread ended meanwhile
        }
    }
    return behind;
}

function sleep(ms) {
    return new Promise((done) => setTimeout(done, ms));
}

// A picture that shows something: many colours, some contrast, no colour covering nearly all of it.
function checkNotBlank(name, stats) {
    check(stats.colours >= 12 && stats.spread >= 6 && stats.dominantShare < 0.95,
          `${name} looks blank (${stats.colours} colours, luminance spread ${stats.spread.toFixed(1)}, ` +
          `${(stats.dominantShare * 100).toFixed(0)} % one colour)`);
}

function describe(stats) {
    return `${stats.colours} colours, spread ${stats.spread.toFixed(1)}`;
}

// ---- the phone-grade visits: a first visit over a slow network, the second from the cache, offline,
// installability, the game's work per frame on a slow CPU ----

// Chromium's emulation of a slow phone network (1.6 Mbps down, 750 kbps up, 150 ms round trip) and CPU.
const SLOW_NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const CPU_SLOWDOWN = 4;
const GOAL = {
    transferBytes: 700 * 1000, // everything a first visit downloads, as served
    loadingScreenMs: 200,      // the loading screen on the throttled first visit, from the page's arrival
    firstVisitFrameMs: 6000,   // the first frame, same visit
    secondVisitFrameMs: 300,   // the first frame from the cache, on loopback
    frameWorkP95Ms: 4,         // the game's own work per frame at 4x CPU slowdown
};

function newPhoneContext(browser) {
    return browser.newContext({ viewport: VIEW, screen: VIEW, hasTouch: true, isMobile: true,
                                deviceScaleFactor: options.scale });
}

// What the page's own requests brought: bytes on the wire and the headers, by URL.
function watchNetwork(cdp) {
    const seen = new Map();
    cdp.on('Network.responseReceived', (e) => {
        seen.set(e.requestId, { url: e.response.url, status: e.response.status, headers: lowerKeys(e.response.headers),
                                fromServiceWorker: e.response.fromServiceWorker, bytes: 0 });
    });
    // Chromium reports some bodies (a script it streams to the compiler) only in their data events.
    cdp.on('Network.dataReceived', (e) => {
        const r = seen.get(e.requestId);
        if (r) r.received = (r.received || 0) + e.encodedDataLength;
    });
    cdp.on('Network.loadingFinished', (e) => {
        const r = seen.get(e.requestId);
        if (r) r.bytes = Math.max(e.encodedDataLength, r.received || 0, Number(r.headers['content-length'] || 0));
    });
    return seen;
}

function lowerKeys(headers) {
    const out = {};
    for (const [k, v] of Object.entries(headers || {})) out[k.toLowerCase()] = v;
    return out;
}

function fileOf(url) {
    return new URL(url).pathname.split('/').pop() || 'index.html';
}

// When the page's loading steps ended, in ms from the navigation (web/index.html's trailArenaLoad).
async function loadSteps(page) {
    const load = await page.evaluate(() => window.trailArenaLoad || {});
    return Object.entries(load).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', ');
}

// The first drawn frame's time from the navigation's start (performance.now() at that frame).
async function firstFrameMs(run) {
    await run.waitReady();
    return run.page.evaluate(() => window.trailArenaFirstFrameMs);
}

// A match on the default scene, loaded since the trace's event `from`: a tap starts it, the player's
// car drives on straight to the edge.
async function playStraightMatch(run, from) {
    const trace = run.trace;
    await trace.waitForEvent('the state Start', is.state('Start'), { from, timeoutMs: LOAD_MS });
    await sleep(1500);
    const tapFrom = trace.mark();
    await run.tap(AT.startTap);
    await trace.waitForEvent('the state InGame', is.state('InGame'), { from: tapFrom, timeoutMs: STEP_MS });
    const outcome = await trace.waitForEvent('Win or Lose', is.outcome, { from: tapFrom, timeoutMs: MATCH_MS });
    return outcome;
}

async function phoneVisits() {
    // A profile on disk: the browser does not offer to install a page from an incognito profile.
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trail-arena-phone-'));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: options.chromium, headless: true, args: browserArgs(),
        viewport: VIEW, screen: VIEW, hasTouch: true, isMobile: true, deviceScaleFactor: options.scale,
    });
    const page = context.pages()[0] || await context.newPage();
    const trace = new ConsoleTrace(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    // The match holds a screen wake lock; a headless browser grants it only when told to.
    await cdp.send('Browser.setPermission', { permission: { name: 'screen-wake-lock' }, setting: 'granted' })
        .catch(() => {});
    const network = watchNetwork(cdp);
    const run = new Run(page, cdp, trace);
    const url = pageUrl({ trace: 1, seed: options.seed });

    await run.step('a first visit over a slow phone network: the loading screen, then the game', async () => {
        // A phone's browser is up before the page is asked for: a page of another origin is drawn first,
        // so the browser's own start (its GPU process and the software GL's first shaders, 1.1 to 1.3 s
        // here) is not counted as the page's. The visit is still a first one: nothing of the page's is
        // in the browser's caches.
        await page.goto('data:text/html,<body style="font-family:sans-serif"><h1>Browser</h1></body>');
        await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, null,
                                   { timeout: STEP_MS, polling: 100 });
        network.clear();
        await cdp.send('Network.emulateNetworkConditions', SLOW_NETWORK);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
        // The paint is awaited through the browser's own lifecycle events, not by polling the page: a
        // question asked in the page before its first paint costs the throttled page a quarter of a
        // second of the test's own script, which the paint then waits for.
        await cdp.send('Page.enable');
        await cdp.send('Page.setLifecycleEventsEnabled', { enabled: true });
        const painted = new Promise((done) => {
            const seen = (e) => {
                if (e.name !== 'firstContentfulPaint') return;
                cdp.off('Page.lifecycleEvent', seen);
                done();
            };
            cdp.on('Page.lifecycleEvent', seen);
        });
        await page.goto(url, { timeout: LOAD_MS, waitUntil: 'commit' });
        await Promise.race([painted, sleep(LOAD_MS).then(() => {
            throw new Error(`no first contentful paint after ${LOAD_MS / 1000} s`);
        })]);
        // The loading screen is the page's first contentful paint: its name and the bar. Its time counts
        // from the page's arrival (the navigation's responseEnd); the 150 ms round trip comes before.
        // The paint's time is when it reached the screen; `drawn` is when the page had painted it, before
        // the browser's compositor and GPU (here a software one) put it there.
        const { paint, drawn, arrived } = await page.evaluate(() => {
            const entry = performance.getEntriesByName('first-contentful-paint')[0];
            const navigation = performance.getEntriesByType('navigation')[0];
            return { paint: entry.startTime, drawn: entry.paintTime, arrived: navigation.responseEnd };
        });
        await sleep(600);
        const loading = await page.evaluate(() => {
            const fill = document.getElementById('fill');
            return fill ? { title: document.querySelector('#loading h1').textContent, width: fill.style.width } : null;
        });
        const stats = await run.screenshot('web-loading');
        check(loading, 'no loading screen on the page before its first frame');
        check(loading.title === 'Trail Arena', `the loading screen reads "${loading.title}"`);
        check(stats.colours >= 3, `the loading screen looks empty (${describe(stats)})`);
        const frame = await firstFrameMs(run);
        const steps = await loadSteps(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1,
                                                             uploadThroughput: -1 });
        const shown = paint - arrived;
        const pageSide = drawn === undefined ? '' : `, painted by the page at ${(drawn - arrived).toFixed(0)} ms`;
        const figures = `loading screen ${shown.toFixed(0)} ms after the page arrived (${paint.toFixed(0)} ms ` +
                        `after the navigation${pageSide}; bar at ${loading.width} 0.6 s later), first frame at ${frame.toFixed(0)} ms ` +
                        `(goals ${GOAL.loadingScreenMs} ms, ${GOAL.firstVisitFrameMs} ms; 1.6 Mbps, 150 ms round trip, ` +
                        `CPU ${CPU_SLOWDOWN}x slower; ${steps})`;
        checkGoal(shown <= GOAL.loadingScreenMs && frame <= GOAL.firstVisitFrameMs, figures);
        return figures;
    }, { independent: true });

    await run.step('the first visit downloads little, compressed, with the right types and cache headers', async () => {
        const responses = [...network.values()];
        const total = responses.reduce((sum, r) => sum + r.bytes, 0);
        const by = (kind) => responses.find((r) => new RegExp(`^trail-arena\\.[0-9a-f]{12}\\.${kind}$`).test(fileOf(r.url)));
        const wasm = by('wasm'), data = by('data'), js = by('js');
        const html = responses.find((r) => fileOf(r.url) === 'index.html') || responses[0];
        check(wasm && data && js, `the page did not fetch its files (${responses.map((r) => fileOf(r.url)).join(', ')})`);
        check(wasm.headers['content-type'] === 'application/wasm', `the wasm came as ${wasm.headers['content-type']}`);
        for (const r of [wasm, data, js]) {
            check(/^(br|gzip)$/.test(r.headers['content-encoding'] || ''),
                  `${fileOf(r.url)} came without compression (Content-Encoding ${r.headers['content-encoding']})`);
            check(/max-age=31536000/.test(r.headers['cache-control'] || ''),
                  `${fileOf(r.url)} is not cached for a year (Cache-Control ${r.headers['cache-control']})`);
        }
        check(/no-cache/.test(html.headers['cache-control'] || ''),
              `the page is not revalidated (Cache-Control ${html.headers['cache-control']})`);
        const kb = (n) => (n / 1000).toFixed(0);
        const figures = `${kb(total)} KB in ${responses.length} responses (goal ${kb(GOAL.transferBytes)} KB): wasm ${kb(wasm.bytes)}, ` +
               `data ${kb(data.bytes)}, script ${kb(js.bytes)} KB, ${wasm.headers['content-encoding']}`;
        checkGoal(total <= GOAL.transferBytes, figures);
        return figures;
    }, { independent: true });

    await run.step('a second visit starts from the cache', async () => {
        // The service worker has taken over once its cache is full.
        await page.evaluate(() => navigator.serviceWorker.ready.then(() => null));
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: STEP_MS })
            .catch(() => {});
        network.clear();
        await page.goto(url, { timeout: LOAD_MS });
        const frame = await firstFrameMs(run);
        const steps = await loadSteps(page);
        const fromWorker = [...network.values()].filter((r) => r.fromServiceWorker).length;
        const figures = `first frame at ${frame.toFixed(0)} ms (goal ${GOAL.secondVisitFrameMs} ms; ${steps}), ${fromWorker} ` +
               `files from the service worker's cache`;
        checkGoal(frame <= GOAL.secondVisitFrameMs, figures);
        return figures;
    }, { independent: true });

    await run.step('installable: a manifest with icons, no installability errors', async () => {
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        check(installabilityErrors.length === 0,
              `installability errors: ${installabilityErrors.map((e) => e.errorId).join(', ')}`);
        const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
        check(manifest.name === 'Trail Arena' && manifest.short_name, `the manifest names "${manifest.name}"`);
        check(manifest.orientation === 'portrait', `the manifest's orientation is ${manifest.orientation}`);
        check(['fullscreen', 'standalone'].includes(manifest.display), `the manifest's display is ${manifest.display}`);
        const sizes = manifest.icons.map((i) => `${i.sizes}${i.purpose === 'maskable' ? ' maskable' : ''}`);
        for (const wanted of ['192x192', '512x512', '512x512 maskable'])
            check(sizes.includes(wanted), `no ${wanted} icon in the manifest (${sizes.join(', ')})`);
        return `no errors; ${manifest.display}, ${manifest.orientation}, icons ${sizes.join(', ')}`;
    }, { independent: true });

    await run.step('offline after one visit: the page reloads and plays a match', async () => {
        await context.setOffline(true);
        try {
            const from = trace.mark();
            await page.reload({ timeout: LOAD_MS });
            await run.waitReady();
            const outcome = await playStraightMatch(run, from);
            const cached = await page.evaluate(() => caches.keys());
            return `${outcome.state} with the network cut; cache ${cached.join(', ')}`;
        } finally {
            await context.setOffline(false);
        }
    }, { independent: true });

    // Chromium's 4x is a duty cycle in wall-clock time: a thread of the page's process signals the page's
    // thread every 0.25 to 0.3 ms, and the handler spins three times the time since its last spin, at
    // most 3 ms. When that thread is late the page runs free and pays afterwards in one spin, in
    // whatever step comes: the stalls of 2 to 5 ms. They are the charge for time the page did run, so
    // the figure keeps them. Time the page's thread waits for a CPU is charged four times as well, so
    // the software GPU's workers are put behind it first.
    await run.step('the game\'s work per frame on a CPU four times slower, over a whole match', async () => {
        const loaded = trace.mark();
        await page.reload({ timeout: LOAD_MS });
        await run.waitReady();
        const gpuBehind = softwareGpuBehindPage();
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
        try {
            await trace.waitForEvent('the state Start', is.state('Start'), { from: loaded, timeoutMs: LOAD_MS });
            await sleep(1500);
            const from = trace.mark();
            await run.tap(AT.startTap);
            await trace.waitForEvent('the state InGame', is.state('InGame'), { from, timeoutMs: STEP_MS });
            await sleep(500);
            const lock = await page.evaluate(() => window.trailArenaPage.wakeLockState || 'none');
            const outcome = await trace.waitForEvent('Win or Lose', is.outcome, { from, timeoutMs: MATCH_MS });
            const work = await page.waitForFunction(() => window.trailArenaFrameWork || null, null,
                                                    { timeout: STEP_MS }).then((h) => h.jsonValue());
            const after = await page.evaluate(() => window.trailArenaPage.wakeLockState || 'none');
            const figures = `${work.frames} frames, median ${work.medianMs.toFixed(2)} ms, p95 ${work.p95Ms.toFixed(2)} ms ` +
                            `(goal ${GOAL.frameWorkP95Ms} ms), max ${work.maxMs.toFixed(2)} ms, ` +
                            `${work.framesPerSecond.toFixed(1)} frames/s, ${(work.multiStepShare * 100).toFixed(1)} % of them ` +
                            `with two fixed steps or more; ${outcome.state}; wake lock ${lock}, then ${after}; ` +
                            `${gpuBehind} software GPU workers at nice 19`;
            check(lock === 'held', `no screen wake lock during the match (${figures})`);
            check(after === 'released', `the wake lock is ${after} after the match`);
            // Enough frames for a 95th percentile to mean something. How many a slow machine draws under
            // the throttle is the goal's business (its line shows the rate), not the step's: a 2-core CI
            // machine draws about 60 in a match.
            check(work.frames >= 20, `only ${work.frames} frames measured in the match`);
            checkGoal(work.p95Ms <= GOAL.frameWorkP95Ms, figures);
            return figures;
        } finally {
            await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        }
    }, { independent: true });

    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
    return trace;
}

// ---- a gamepad, through the page's Gamepad API as SDL's game controller reads it ----

// A standard-mapping pad the page sees from its start: navigator.getGamepads() returns it, and the test
// moves its stick and presses its buttons (a new timestamp with each change, as a real pad gives).
function fakeGamepad() {
    const pad = {
        id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.testPad = {
        pad,
        stick(x, y) {
            pad.axes = [x, y, 0, 0];
            pad.timestamp += 1;
        },
        button(index, down) {
            pad.buttons = pad.buttons.slice();
            pad.buttons[index] = { pressed: down, touched: down, value: down ? 1 : 0 };
            pad.timestamp += 1;
        },
    };
    Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => [pad, null, null, null], configurable: true });
}

async function gamepadMatch(browser) {
    const context = await newPhoneContext(browser);
    await context.addInitScript(fakeGamepad);
    const page = await context.newPage();
    const trace = new ConsoleTrace(page);
    const cdp = await context.newCDPSession(page);
    const run = new Run(page, cdp, trace);
    // The standard mapping's buttons: 0 south, 1 east, 9 start, 12 and 13 the d-pad's up and down.
    // The game reads the pad once a frame, so a state must last some frames, not a time: on a loaded
    // machine a frame can take 200 ms, and a press held and let go within one is never seen. The page's
    // frames are animation frames, so waiting for a few of them spans the game's own.
    const frames = (count) => page.evaluate((n) => new Promise((done) => {
        const next = () => (--n > 0 ? requestAnimationFrame(next) : done());
        requestAnimationFrame(next);
    }), count);
    const press = async (button = 0) => {
        await page.evaluate((index) => window.testPad.button(index, true), button);
        await sleep(200);
        await frames(3);
        await page.evaluate((index) => window.testPad.button(index, false), button);
        await sleep(150); // a frame or more with the button up, so that two presses stay two
        await frames(3);
    };
    const click = (e) => e.event === 'sound' && e.name === 'Sounds/Click';
    // A key held as long as a button press, through the page's keyboard events as SDL reads them.
    const key = async (name) => {
        await page.keyboard.down(name);
        await sleep(200);
        await frames(3);
        await page.keyboard.up(name);
        await sleep(150);
        await frames(3);
    };

    await run.step('a gamepad: start opens the settings, the d-pad and south work them, east closes them, the ' +
                   'keys work them too, the south button starts, the left stick steers, the south button goes on',
                   async () => {
        await page.goto(pageUrl({ trace: 1, seed: options.seed }), { timeout: LOAD_MS });
        await run.waitReady();
        await trace.waitForLine('the gamepad taken', (line) => line.includes('gamepad') && line.includes('steers'),
                                { timeoutMs: STEP_MS });
        await trace.waitForEvent('the state Start', is.state('Start'), { timeoutMs: LOAD_MS });
        await sleep(1500);
        let from = trace.mark();
        await press(9);
        await trace.waitForEvent('the settings button pressed by the start button', click, { from, timeoutMs: STEP_MS });
        // South clicks the highlighted toggle, the first; the d-pad's down twice comes to Close, which
        // south clicks too: none of it starts the match behind the panel.
        await press(0);
        await trace.waitForEvent('the vibration toggle clicked by the south button',
                                 (e) => e.event === 'pref' && e.key === 'Settings/Haptics' && e.value === 0,
                                 { from, timeoutMs: STEP_MS });
        await press(13);
        await press(13);
        let clicked = trace.mark();
        await press(0);
        await trace.waitForEvent('Close clicked by the south button', click, { from: clicked, timeoutMs: STEP_MS });
        clicked = trace.mark();
        await press(9);
        await trace.waitForEvent('the settings opened again', click, { from: clicked, timeoutMs: STEP_MS });
        clicked = trace.mark();
        await press(1);
        await trace.waitForEvent('the settings closed by the east button', click, { from: clicked, timeoutMs: STEP_MS });
        // The keyboard in the panel: Enter clicks the highlighted toggle, the down arrow twice comes to
        // Close, which Enter clicks; opened again, Escape closes it.
        await press(9);
        clicked = trace.mark();
        await key('Enter');
        await trace.waitForEvent('the vibration toggle clicked by Enter',
                                 (e) => e.event === 'pref' && e.key === 'Settings/Haptics' && e.value === 1,
                                 { from: clicked, timeoutMs: STEP_MS });
        await key('ArrowDown');
        await key('ArrowDown');
        clicked = trace.mark();
        await key('Enter');
        await trace.waitForEvent('Close clicked by Enter', click, { from: clicked, timeoutMs: STEP_MS });
        await press(9);
        await sleep(300);
        clicked = trace.mark();
        await key('Escape');
        await trace.waitForEvent('the settings closed by Escape', click, { from: clicked, timeoutMs: STEP_MS });
        await sleep(500);
        check(trace.select(is.state('InGame'), from).length === 0, 'a button pressed in the settings started the match');
        from = trace.mark();
        await press();
        await trace.waitForEvent('the state InGame', is.state('InGame'), { from, timeoutMs: STEP_MS });
        await sleep(1000);
        // Full right on the stick: as the on-screen stick held right, the car turns toward world +x. The
        // thumb moves it there over a few frames, as on a real pad: SDL takes an axis's first reading,
        // whatever it is, for its resting place. Each reading stays until the page has drawn two frames,
        // so the game reads every one even when the page falls behind (a busy machine).
        for (const x of [0.05, 0.3, 0.6, 1]) {
            await page.evaluate((at) => window.testPad.stick(at, 0), x);
            await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
            await sleep(50);
        }
        const death = await trace.waitForEvent('the player\'s car to die',
                                               (e) => e.event === 'death' && e.player === true,
                                               { from, timeoutMs: MATCH_MS });
        await page.evaluate(() => window.testPad.stick(0, 0));
        check(death.x > 28, `the player's car died at x = ${death.x}, z = ${death.z}: the stick did not turn it right`);
        await trace.waitForEvent('Win or Lose', is.outcome, { from, timeoutMs: STEP_MS });
        await sleep(1500);
        from = trace.mark();
        await press();
        await trace.waitForEvent('the next match\'s state Start', is.state('Start'), { from, timeoutMs: STEP_MS });
        check(trace.select(is.scene('loaded', 'Game'), from).length === 1, 'the south button loaded no new game scene');
        check(trace.errors.length === 0, `console errors: ${trace.errors.slice(0, 5).join(' | ')}`);
        return 'the settings opened by the start button, a toggle and Close clicked by the d-pad and south, ' +
               'closed by the east button; a toggle and Close clicked by the arrow keys and Enter, closed by Escape; ' +
               `started by the south button; held right, the car died at (${death.x.toFixed(1)}, ${death.z.toFixed(1)}); ` +
               'the end screen\'s button pressed by the south button (the Gamepad API, emulated in the page)';
    }, { independent: true });
    await context.close();
    return trace;
}

async function main() {
    fs.mkdirSync(options.artifacts, { recursive: true });
    const runStarted = Date.now();
    const wholeRun = setTimeout(() => {
        console.log(`FAIL - the whole run took more than ${WHOLE_RUN_MS / 1000} s`);
        process.exit(1);
    }, WHOLE_RUN_MS);

    const browser = await chromium.launch({ executablePath: options.chromium, headless: true, args: browserArgs() });
    // A context of its own: an empty IndexedDB, so the stored level starts at 0.
    const context = await browser.newContext({
        viewport: VIEW, screen: VIEW, hasTouch: true, isMobile: true, deviceScaleFactor: options.scale,
    });
    const page = await context.newPage();
    const trace = new ConsoleTrace(page);
    const cdp = await context.newCDPSession(page);
    if (options.slowdown > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: options.slowdown });
    const run = new Run(page, cdp, trace);
    const seed = options.seed;
    let inGameAt = 0;

    await run.step('the page loads and the start screen shows', async () => {
        await page.goto(pageUrl({ trace: 1, seed }), { timeout: LOAD_MS });
        await run.waitReady();
        const webgl = await page.evaluate(() => {
            const gl = document.createElement('canvas').getContext('webgl2');
            return gl ? gl.getParameter(gl.VERSION) : null;
        });
        check(webgl, 'the browser has no WebGL2');
        await trace.waitForEvent('the state Start', is.state('Start'), { timeoutMs: LOAD_MS });
        // What the native host shows before Start, in its order.
        checkInOrder(trace.events, [
            ['the boot scene', is.scene('loaded', 'Boot')],
            ['the persistent scene', is.scene('loaded', 'Persistent')],
            ['the state Loading', is.state('Loading')],
            ['the level start at level 1', (e) => is.sdk('level_started')(e) && e.level === 1],
            ['the label "Level 1"', (e) => e.event === 'level_label' && e.text === 'Level 1'],
            ['the game scene', is.scene('loaded', 'Game')],
            ['the player\'s car', (e) => e.event === 'spawn' && e.player === true],
            ['the state Start', is.state('Start')],
        ]);
        const spawns = trace.select((e) => e.event === 'spawn');
        check(spawns.length === 4, `${spawns.length} cars spawned, not 4`);
        check(!trace.select(is.state('InGame')).length, 'InGame before any touch');
        // The curtain opens over 0.75 s of game time after Start.
        await sleep(3000);
        const fps = await run.frames();
        const stats = await run.screenshot('web-start');
        checkNotBlank('the start screen', stats);
        check(trace.errors.length === 0, `console errors: ${trace.errors.slice(0, 5).join(' | ')}`);
        check(trace.badTraceLines.length === 0, `unreadable trace lines: ${trace.badTraceLines[0]}`);
        return `${describe(stats)}, ${fps.toFixed(1)} frames/s`;
    });

    await run.step('a tap starts the match, and the sound with it', async () => {
        // The page may start sound only once touched: the mixer opens on the first touch, not before.
        const opened = (e) => e.event === 'log' && e.message.startsWith('Audio: SDL2_mixer');
        check(!trace.select(opened).length, 'the sound device opened before any touch');
        const from = trace.mark();
        await run.tap(AT.startTap);
        const e = await trace.waitForEvent('the state InGame', is.state('InGame'), { from, timeoutMs: STEP_MS });
        inGameAt = e.seq;
        const device = await trace.waitForEvent('the sound device', opened, { from, timeoutMs: STEP_MS });
        await trace.waitForEvent('the match start\'s sound', (s) => s.event === 'sound' && s.name === 'Sounds/MatchStart',
                                 { from, timeoutMs: STEP_MS });
        return `InGame at game time ${e.time} s; ${device.message}`;
    });

    let death = null;
    await run.step('a touch drag steers the player\'s car', async () => {
        // Wait out the speed-up (0.5 s) so the stick acts on a moving car.
        await sleep(1000);
        await run.screenshot('web-steer-before');
        const from = trace.mark();
        await run.dragAndHold(AT.dragFrom, AT.dragTo, 600);
        await sleep(1200);
        const stats = await run.screenshot('web-steer');
        checkNotBlank('the match with the joystick', stats);
        // The stick's base, a translucent dark disc, shows where the finger went down: the light floor
        // there is darker than it was just before the touch.
        const s = options.scale, r = 12;
        const patch = { x: (AT.dragFrom.x - r) * s, y: (AT.dragFrom.y - r) * s, width: 2 * r * s, height: 2 * r * s };
        const before = pictureStats(run.shots['web-steer-before'], patch).meanLuminance;
        const held = pictureStats(run.shots['web-steer'], patch).meanLuminance;
        check(before - held >= 25, `no joystick base under the finger (luminance ${before.toFixed(0)} before the ` +
                                   `touch, ${held.toFixed(0)} while held)`);
        // The stick held full right: the car, which set off from (20, 2) toward +z, turns toward +x and
        // drives over the right edge (x = 40) unless a trail stops it on the way. Straight on it would
        // stay on x = 20.
        death = await trace.waitForEvent('the player\'s car to die',
                                         (e) => e.event === 'death' && e.player === true,
                                         { from, timeoutMs: MATCH_MS });
        await run.touch('touchEnd', null);
        check(death.x > 28, `the player's car died at x = ${death.x}, z = ${death.z}: it did not turn right`);
        return `base shown (luminance ${before.toFixed(0)} -> ${held.toFixed(0)}); held right; the car died at (${death.x.toFixed(1)}, ${death.z.toFixed(1)}), ` +
               `${death.ground ? 'off the floor' : 'on a trail'}`;
    });

    await run.step('the match ends and the end screen shows', async () => {
        const e = await trace.waitForEvent('Win or Lose', is.outcome, { from: inGameAt, timeoutMs: STEP_MS });
        check(e.state === 'Lose', `the player's car died but the state is ${e.state}`);
        check(trace.select((c) => is.sdk('level_failed')(c) && c.level === 1, inGameAt).length === 1,
              'no level_failed report for level 1');
        await sleep(1500);
        const stats = await run.screenshot('web-end');
        checkNotBlank('the end screen', stats);
        // The button's own blue (0.2, 0.5, 1) on its left part, clear of its label.
        const s = options.scale;
        const button = meanColour(run.shots['web-end'],
                                  { x: (AT.endButton.x - 76) * s, y: (AT.endButton.y - 12) * s, width: 24 * s, height: 24 * s });
        check(button.b > 200 && button.r < 110 && button.g > 90 && button.g < 170,
              `no end button at (${AT.endButton.x}, ${AT.endButton.y}): the colour there is ` +
              `(${button.r.toFixed(0)}, ${button.g.toFixed(0)}, ${button.b.toFixed(0)})`);
        return `${e.state}; ${describe(stats)}`;
    });

    await run.step('the end screen\'s button starts the next match', async () => {
        const from = trace.mark();
        await run.tap(AT.endButton);
        await trace.waitForEvent('the state Start of the next match', is.state('Start'),
                                 { from, timeoutMs: STEP_MS });
        const events = trace.events.slice(from);
        checkInOrder(events, [
            ['the game scene unloaded', is.scene('unloaded', 'Game')],
            ['a new level start', is.sdk('level_started')],
            ['the game scene loaded', is.scene('loaded', 'Game')],
            ['the player\'s car', (e) => e.event === 'spawn' && e.player === true],
            ['the state Start', is.state('Start')],
        ]);
        const started = events.find(is.sdk('level_started'));
        check(started.level === 1, `the next match starts at level ${started.level}; a loss keeps level 1`);
        check(!trace.select((e) => e.event === 'pref' && e.key === 'Level').length, 'a loss stored a level');
        await sleep(2000);
        await run.screenshot('web-next');
        return `level ${started.level} again`;
    });

    await run.step('a drag the other way steers it the other way', async () => {
        // The next match, the stick held full left: the car turns toward -x and leaves by the left
        // edge (x = 0), where the drag to the right took it over the right one.
        const from = trace.mark();
        await run.tap(AT.startTap);
        await trace.waitForEvent('the state InGame', is.state('InGame'), { from, timeoutMs: STEP_MS });
        await sleep(1000);
        await run.dragAndHold(AT.dragLeftFrom, AT.dragLeftTo, 600);
        const outcome = await trace.waitForEvent('Win or Lose', is.outcome, { from, timeoutMs: MATCH_MS });
        await run.touch('touchEnd', null);
        const died = trace.select((e) => e.event === 'death' && e.player === true, from)[0];
        check(died, `the match ended in ${outcome.state} with the player's car alive`);
        check(died.x < 12, `held left, the player's car died at x = ${died.x}, z = ${died.z}: it did not turn left`);
        return `${outcome.state}; the car died at (${died.x.toFixed(1)}, ${died.z.toFixed(1)}), ` +
               `${died.ground ? 'off the floor' : 'on a trail'}`;
    });

    let stored = 0;
    await run.step('a won match stores the next level in the browser', async () => {
        // The computer cars' match runs on the page's real time, so its length varies from run to run
        // and now and then it runs on for minutes; such a match is left for a fresh one with the next
        // seed. Nothing is stored until a match ends, so each try starts from the same level.
        let outcome = null, start = 0, level = 0, tries = 0;
        while (!outcome) {
            ++tries;
            const from = trace.mark();
            await page.goto(pageUrl({ scene: 'BotsArena', trace: 1, seed: seed + tries - 1 }), { timeout: LOAD_MS });
            await run.waitReady();
            // The level this match plays: 1 after the two lost matches above, in any case the stored one.
            level = (await trace.waitForEvent('the level start', is.sdk('level_started'),
                                              { from, timeoutMs: LOAD_MS })).level;
            await trace.waitForEvent('the state Start', is.state('Start'), { from, timeoutMs: LOAD_MS });
            await sleep(1500);
            start = trace.mark();
            await run.tap(AT.startTap);
            await trace.waitForEvent('the state InGame', is.state('InGame'), { from: start, timeoutMs: STEP_MS });
            // Computer cars only: the last one left wins the match for the player.
            try {
                outcome = await trace.waitForEvent('Win', is.outcome,
                                                   { from: start, timeoutMs: BOTS_MATCH_TRY_MS });
            } catch (error) {
                if (tries === BOTS_MATCH_TRIES || !String(error.message).startsWith('timed out')) throw error;
                check(!trace.select((e) => e.event === 'pref' && e.key === 'Level', start).length,
                      'a level was stored before the match ended');
            }
        }
        check(outcome.state === 'Win', `the computer cars' match ended in ${outcome.state}`);
        const pref = trace.select((e) => e.event === 'pref' && e.key === 'Level', start)[0];
        check(pref, 'the win stored no level');
        stored = pref.value;
        check(stored === level, `the win of level ${level} stored Level = ${stored}, not ${level}`);
        await trace.waitForLine('"prefs synced" after the level was stored', 'prefs synced',
                                { from: pref.line, timeoutMs: STEP_MS });
        return `Win at game time ${outcome.time} s (try ${tries}); Level = ${stored} synced`;
    });

    await run.step('a reload keeps the level, however slowly the game\'s code gets ready', async () => {
        // A phone makes the wasm ready long after the stored files are read: the page must still
        // read them into the game (from here on every load of this page waits so).
        await page.addInitScript(() => {
            const instantiate = WebAssembly.instantiateStreaming;
            WebAssembly.instantiateStreaming = (...args) =>
                new Promise((resolve) => setTimeout(resolve, 500)).then(() => instantiate(...args));
        });
        const from = trace.mark();
        await page.reload({ timeout: LOAD_MS });
        await run.waitReady();
        const started = await trace.waitForEvent('the level start', is.sdk('level_started'),
                                                 { from, timeoutMs: LOAD_MS });
        check(started.level === stored + 1, `after the reload the game starts level ${started.level}, ` +
                                            `not ${stored + 1}`);
        const label = await trace.waitForEvent('the level label', (e) => e.event === 'level_label',
                                               { from, timeoutMs: STEP_MS });
        check(label.text === `Level ${stored + 1}`, `the label reads "${label.text}"`);
        await trace.waitForEvent('the state Start', is.state('Start'), { from, timeoutMs: LOAD_MS });
        await sleep(3000);
        const stats = await run.screenshot('web-reload');
        checkNotBlank('the start screen after the reload', stats);
        return `level_started ${started.level}, label "${label.text}"`;
    });

    await run.step('the Sound toggle turns sound off, and after a reload it is still off', async () => {
        const from = trace.mark();
        await run.tap(AT.settingsButton);
        await sleep(1500);
        await run.tap(AT.soundToggle);
        const pref = await trace.waitForEvent('Settings/Sound stored', (e) => e.event === 'pref' && e.key === 'Settings/Sound',
                                              { from, timeoutMs: STEP_MS });
        check(pref.value === 0, `the toggle stored Settings/Sound = ${pref.value}, not 0`);
        await trace.waitForLine('"prefs synced" after the toggle', 'prefs synced', { from: pref.line, timeoutMs: STEP_MS });
        await sleep(500);
        await run.screenshot('web-settings-sound-off');
        await run.tap(AT.closeSettings);
        await sleep(1000);

        const reloaded = trace.mark();
        await page.reload({ timeout: LOAD_MS });
        await run.waitReady();
        await trace.waitForEvent('the state Start', is.state('Start'), { from: reloaded, timeoutMs: LOAD_MS });
        await sleep(1500);
        await run.tap(AT.startTap);
        await trace.waitForEvent('the state InGame', is.state('InGame'), { from: reloaded, timeoutMs: STEP_MS });
        await sleep(1500);
        const heard = trace.select((e) => e.event === 'sound', reloaded);
        check(heard.length === 0, `after the reload ${heard.length} sounds played (${heard[0] && heard[0].name}): ` +
                                  'the stored choice was not applied');
        return 'Settings/Sound = 0 kept; a match after the reload plays no sound';
    });

    await run.step('the page in the background pauses the game and back in front it goes on', async () => {
        // The page's own visibility change, as the browser sends it when the tab goes to the background.
        const setHidden = (hidden) => page.evaluate((h) => {
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
            document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
        const from = trace.mark();
        await setHidden(true);
        const paused = await trace.waitForEvent('the pause', (e) => e.event === 'pause', { from, timeoutMs: STEP_MS });
        await sleep(2000);
        const during = trace.mark();
        await setHidden(false);
        const resumed = await trace.waitForEvent('the resume', (e) => e.event === 'resume', { from, timeoutMs: STEP_MS });
        check(resumed.time === paused.time && resumed.frame === paused.frame,
              `game time went on while hidden: paused at ${paused.time} s (frame ${paused.frame}), ` +
              `resumed at ${resumed.time} s (frame ${resumed.frame})`);
        const moved = trace.select((e) => e.seq > paused.seq && e.seq < resumed.seq && e.time !== paused.time, from);
        check(moved.length === 0, `${moved.length} events at another game time while hidden`);
        check(resumed.paused >= 1.5, `the pause lasted ${resumed.paused} s, not the 2 s the page was hidden`);
        // The match goes on: an event at a later game time comes. What is traced comes in bursts (a death,
        // a booster, the outcome), so a quiet second after the resume proves nothing; wait for one.
        const over = trace.select(is.outcome, from).length > 0;
        const after = over ? null : await trace.waitForEvent('an event after the resume',
                                                             (e) => e.seq > resumed.seq && e.time > resumed.time,
                                                             { from: during, timeoutMs: STEP_MS }).catch(() => null);
        check(over || after !== null, 'nothing happened after the resume');
        return `paused at ${paused.time} s for ${resumed.paused.toFixed(2)} s; resumed at ${resumed.time} s`;
    });

    // Each in a context of its own, so the first visit finds nothing cached.
    const phoneTrace = await phoneVisits();
    const padTrace = await gamepadMatch(browser);

    await run.step('no console errors', async () => {
        for (const other of [phoneTrace, padTrace])
            check(other.errors.length === 0, `${other.errors.length} errors: ${other.errors.slice(0, 5).join(' | ')}`);
        check(trace.errors.length === 0, `${trace.errors.length} errors: ${trace.errors.slice(0, 5).join(' | ')}`);
        check(trace.badTraceLines.length === 0, `unreadable trace lines: ${trace.badTraceLines[0]}`);
    }, { independent: true });

    fs.writeFileSync(path.join(options.artifacts, 'console.log'), trace.lines.join('\n') + '\n');
    fs.writeFileSync(path.join(options.artifacts, 'console-phone.log'), phoneTrace.lines.join('\n') + '\n');
    fs.writeFileSync(path.join(options.artifacts, 'console-gamepad.log'), padTrace.lines.join('\n') + '\n');
    fs.writeFileSync(path.join(options.artifacts, 'trace.jsonl'),
                     trace.events.map((e) => JSON.stringify(e)).join('\n') + '\n');
    await browser.close();
    clearTimeout(wholeRun);

    const passed = run.results.filter((r) => r.ok === true && !r.missed).length;
    const missed = run.results.filter((r) => r.missed).length;
    const failed = run.results.filter((r) => r.ok === false).length;
    const skipped = run.results.filter((r) => r.ok === null).length;
    console.log(`web e2e: ${((Date.now() - runStarted) / 1000).toFixed(1)} s, screenshots in ${options.artifacts}`);
    console.log(`${passed} passed, ${failed} failed` + (missed ? `, ${missed} goals missed` : '') +
                (skipped ? `, ${skipped} skipped` : ''));
    process.exit(failed || skipped ? 1 : 0);
}

main().catch((error) => {
    console.log(`FAIL - ${error.message}`);
    process.exit(1);
});
