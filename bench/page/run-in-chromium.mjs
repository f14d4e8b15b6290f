// Runs PageMatchBenchBrowser in headless Chromium (Debian's, through the web test's playwright-core)
// and prints its lines: the same figures as in node, from the browser's own wasm engine.
// usage: node bench/page/run-in-chromium.mjs DIR [BENCH OPTIONS...] (scripts/web-bench --browser)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const { chromium } = await import(path.join(root, 'tests/web/node_modules/playwright-core/index.mjs'));
const [dir, ...args] = process.argv.slice(2);
const types = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const page0 = `<!doctype html><script>var Module = { arguments: ${JSON.stringify(args)} };</script>` +
  '<script src="PageMatchBenchBrowser.js"></script>';

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
try {
  const page = await browser.newPage();
  // Every file from the folder, under a made-up origin: no server to start.
  await page.route('http://bench.invalid/**', (route) => {
    const name = new URL(route.request().url()).pathname.slice(1);
    if (name === '') return route.fulfill({ contentType: 'text/html', body: page0 });
    const file = path.join(dir, path.basename(name));
    if (!fs.existsSync(file)) return route.fulfill({ status: 404, body: '' });
    return route.fulfill({ contentType: types[path.extname(file)] || 'application/octet-stream', body: fs.readFileSync(file) });
  });
  const done = new Promise((resolve, reject) => {
    page.on('console', (message) => {
      const text = message.text();
      if (/^(warm-up|repetition|Game frame|BotsArena frame)/.test(text)) console.log(text);
      if (text.startsWith('BotsArena frame, mean:')) resolve();
    });
    page.on('pageerror', reject);
  });
  await page.goto('http://bench.invalid/');
  await done;
} finally {
  await browser.close();
}
