// The browser's figures for bench/web: load to first frame, the main thread on the title, and
// the long run's time against native's (given in KARNEA_NATIVE_MS).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(path.resolve('tests/web/package.json'));
const { chromium } = require('playwright-core');
const SITE = process.env.KARNEA_SITE;
const RUNS = Number(process.env.KARNEA_RUNS || 3);
const script = fs.readFileSync(process.env.KARNEA_RUN_SCRIPT, 'utf8');
const nativeMs = process.env.KARNEA_NATIVE_MS.split(' ').map(Number);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
  const file = path.join(SITE, path.basename(name));
  if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.KARNEA_CHROMIUM,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

// Load to first frame: navigation start to the game's first frame on the canvas (the page is
// told just after it), each load in a fresh context (nothing cached, storage empty).
const firstFrame = [];
const titleShare = [];
for (let i = 0; i < RUNS; i++) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.addEventListener('DOMContentLoaded', () => {
      const hook = () => {
        const m = window.Module;
        if (!m || !m.karneaEvent) return setTimeout(hook, 0);
        const inner = m.karneaEvent;
        m.karneaEvent = (what, value) => {
          if (what === 'started') window.firstFrameMs = performance.now();
          inner(what, value);
        };
      };
      hook();
    });
  });
  await page.goto(base + '?lang=ja');
  await page.waitForFunction(() => window.firstFrameMs !== undefined, null, { timeout: 60000 });
  firstFrame.push(await page.evaluate(() => window.firstFrameMs));
  // The title for 10 s: the main thread's busy time (tasks) over the wall time.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  await page.waitForTimeout(1000);
  const t0 = Date.now();
  const b0 = await busy();
  await page.waitForTimeout(10000);
  titleShare.push((await busy() - b0) / ((Date.now() - t0) / 1000));
  await context.close();
}

// The long run in virtual time: each tick drawn on the canvas, and with nothing shown (as the
// native headless runner); the script's own time.
async function longRun(show) {
  const times = [];
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript((text) => { window.karneaInputs = { script: text }; }, script);
    await page.goto(base + '?lang=ja&seed=7&show=' + show);
    await page.waitForFunction(() => window.karnea && window.karnea.ended !== null, null,
                               { timeout: 600000 });
    const status = await page.evaluate(() => window.karnea.ended);
    if (status !== 0) throw new Error('the run ended with ' + status);
    times.push(await page.evaluate(() => window.karnea.runMs));
    await context.close();
  }
  return times;
}
const runMs = await longRun(1);
const bareMs = await longRun(0);
await browser.close();
server.close();

const fmt = (a, d = 0) => a.map((x) => x.toFixed(d)).join(' ');
console.log(`load to first frame, ms: ${fmt(firstFrame)} (median ${median(firstFrame).toFixed(0)}, target under 2000)`);
console.log(`main thread on the title, share of a core: ${fmt(titleShare, 3)} (median ${median(titleShare).toFixed(3)})`);
console.log(`the long run (6,000 ticks), ms: browser shown ${fmt(runMs)}, browser headless ${fmt(bareMs)}, native headless ${nativeMs.join(' ')}`);
console.log(`browser / native (medians): shown ${(median(runMs) / median(nativeMs)).toFixed(2)}, headless ${(median(bareMs) / median(nativeMs)).toFixed(2)} (target within 3)`);
