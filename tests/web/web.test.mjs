// The browser build in Debian's headless Chromium against the native headless runner: the same
// script gives the same dump, pixels and replay; replays play in step both ways; the records
// survive a reload and a browser restart; a damaged stored my.dat is handled as on the desktop.
// Run by scripts/web-test, which sets the paths below.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import http from 'node:http';
import { chromium } from 'playwright-core';

const SITE = process.env.KARNEA_SITE;
const NATIVE = process.env.KARNEA_NATIVE;
const GAME = process.env.KARNEA_GAME_DIR;
const DATA = process.env.KARNEA_STAGE1;
const CHROMIUM = process.env.KARNEA_CHROMIUM;
const SEED = '7';

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'karnea-web-'));
let server;
let base;

// A static server of the site on a free loopback port.
function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream' };
  server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(SITE, name === '' ? 'index.html' : name);
    if (!file.startsWith(SITE + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    base = `http://127.0.0.1:${server.address().port}/`;
    resolve();
  }));
}

const FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'];

async function launch(userDataDir) {
  if (userDataDir) {
    return chromium.launchPersistentContext(userDataDir, { executablePath: CHROMIUM, args: FLAGS,
      viewport: { width: 1000, height: 1000 } });
  }
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: FLAGS });
  const context = await browser.newContext({ viewport: { width: 1000, height: 1000 } });
  context.closeAll = () => browser.close();
  return context;
}

// A fresh game folder for the native runner, as a fresh --root: the pictures, sounds and the
// first records.
function nativeFolder(name) {
  const dir = path.join(scratch, name);
  fs.mkdirSync(dir, { recursive: true });
  fs.cpSync(path.join(GAME, 'cg'), path.join(dir, 'cg'), { recursive: true });
  fs.cpSync(path.join(GAME, 'dat'), path.join(dir, 'dat'), { recursive: true });
  return dir;
}

function runNative(dir, args) {
  try {
    execFileSync(NATIVE, ['--headless', '--root', dir, '--lang', 'ja', ...args],
                 { cwd: dir, stdio: 'pipe' });
    return 0;
  } catch (e) {
    return e.status ?? -1;
  }
}

// Opens the page with the given parameters and waits until the run it was given has ended.
async function runPage(context, params) {
  const page = await context.newPage();
  const errors = [];
  const said = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => said.push(m.text()));
  const query = new URLSearchParams({ lang: 'ja', seed: SEED, ...params });
  await page.goto(base + '?' + query.toString());
  await page.waitForFunction(() => window.karnea && window.karnea.ended !== null, null,
                             { timeout: 120000 });
  assert.deepEqual(errors, []);
  page.said = said;
  return page;
}

const readOut = (page, name) =>
  page.evaluate((n) => FS.readFile('/out/' + n, { encoding: 'utf8' }), name);

// Pixels drawn in the page: a PNG's, or the game's canvas ('canvas'). [width, height, rgba].
const PIXELS = `async (what) => {
  const c = document.createElement('canvas');
  let source = document.getElementById('canvas');
  if (what !== 'canvas') {
    source = new Image();
    source.src = 'data:image/png;base64,' + what;
    await source.decode();
  }
  c.width = source.width;
  c.height = source.height;
  const ctx = c.getContext('2d');
  ctx.drawImage(source, 0, 0);
  return [c.width, c.height, Array.from(ctx.getImageData(0, 0, c.width, c.height).data)];
}`;

// How many pixels of two pictures (a PNG's bytes, or 'canvas') differ; sizes must agree.
async function pixelsDiffer(page, a, b) {
  const get = (x) => page.evaluate(`(${PIXELS})(${JSON.stringify(
    x === 'canvas' ? x : Buffer.from(x).toString('base64'))})`);
  const [pa, pb] = [await get(a), await get(b)];
  assert.deepEqual([pa[0], pa[1]], [pb[0], pb[1]], 'the same size');
  let differ = 0;
  const where = [];
  for (let i = 0; i < pa[2].length; i += 4) {
    if (pa[2][i] !== pb[2][i] || pa[2][i + 1] !== pb[2][i + 1] || pa[2][i + 2] !== pb[2][i + 2]) {
      differ++;
      if (where.length < 8) {
        const n = i / 4;
        where.push(`(${n % pa[0]},${Math.floor(n / pa[0])}) ${pa[2].slice(i, i + 3)} / ${pb[2].slice(i, i + 3)}`);
      }
    }
  }
  if (differ) console.log('differing pixels: ' + where.join('; '));
  return differ;
}

// The reference run up to the boss, its state and picture written before the close.
function referenceScript() {
  const text = fs.readFileSync(path.join(DATA, 'stage1.txt'), 'utf8');
  const at = text.lastIndexOf('close');
  assert.ok(at > 0, 'the reference script ends with a close');
  return text.slice(0, at) + 'dump dump.json\nscreenshot shot.png\n' + text.slice(at);
}

let context;
before(async () => {
  await serve();
  context = await launch();
});
after(async () => {
  await context?.closeAll?.();
  server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

test('the first frame is drawn and the canvas is scaled by a whole number, unsmoothed', async () => {
  const page = await context.newPage();
  await page.goto(base + '?lang=ja');
  await page.waitForFunction(() => window.karnea && window.karnea.started, null, { timeout: 30000 });
  const look = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.canvas.width = c.width;
    ctx.canvas.height = c.height;
    ctx.drawImage(c, 0, 0);
    const px = ctx.getImageData(0, 0, c.width, c.height).data;
    let lit = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] || px[i + 1] || px[i + 2]) lit++;
    return { w: box.width / c.width, h: box.height / c.height, lit,
             rendering: getComputedStyle(c).imageRendering };
  });
  assert.ok(look.lit > 1000, `the title is drawn (${look.lit} lit pixels)`);
  assert.equal(look.w, look.h);
  assert.ok(Number.isInteger(look.w) && look.w >= 1, `scale ${look.w}`);
  assert.equal(look.rendering, 'pixelated');
  await page.close();
});

test('the reference script gives the native runner\'s dump, pixels and replay', async () => {
  const script = referenceScript();
  const dir = nativeFolder('reference');
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  assert.equal(runNative(dir, ['--seed', SEED, '--script', 'script.txt', '--record', 'run.rpy']), 0);
  const page = await runPage(context, { script });
  assert.equal(await page.evaluate(() => window.karnea.ended), 0);
  assert.equal(await readOut(page, 'dump.json'), fs.readFileSync(path.join(dir, 'dump.json'), 'utf8'));
  const shot = await page.evaluate(() => Array.from(FS.readFile('/out/shot.png')));
  assert.equal(await pixelsDiffer(page, shot, fs.readFileSync(path.join(dir, 'shot.png'))), 0,
               'the screenshots have the same pixels');
  const replay = await readOut(page, 'run.rpy');
  assert.equal(replay, fs.readFileSync(path.join(dir, 'run.rpy'), 'utf8'));
  await page.close();
});

test('the canvas shows the native runner\'s last frame', async () => {
  // Stopped before the close, so that the canvas still shows the field.
  const script = referenceScript().replace(/close\s*$/, '');
  const dir = nativeFolder('canvas');
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  assert.equal(runNative(dir, ['--seed', SEED, '--script', 'script.txt']), 0);
  const page = await runPage(context, { script });
  assert.equal(await pixelsDiffer(page, 'canvas', fs.readFileSync(path.join(dir, 'shot.png'))), 0);
  await page.close();
});

test('a native replay plays back in step in the browser, and the browser\'s natively', async () => {
  const reference = fs.readFileSync(path.join(DATA, 'stage1.rpy'), 'utf8');
  const page = await runPage(context, { replay: reference });
  assert.equal(await page.evaluate(() => window.karnea.ended), 0, page.said.join('\n'));
  await page.close();

  // A run recorded in the browser, played by the native program.
  const recorded = await runPage(context, { script: fs.readFileSync(path.join(DATA, 'stage1.txt'), 'utf8') });
  const rpy = await readOut(recorded, 'run.rpy');
  await recorded.close();
  const dir = nativeFolder('playback');
  fs.writeFileSync(path.join(dir, 'browser.rpy'), rpy);
  assert.equal(runNative(dir, ['--replay', 'browser.rpy']), 0, 'in step natively');

  // A replay out of step is told as such in the browser too.
  const broken = reference.replace(/ check [0-9a-f]+$/m, ' check 0123456789abcdef');
  assert.notEqual(broken, reference);
  const bad = await runPage(context, { replay: broken });
  assert.notEqual(await bad.evaluate(() => window.karnea.ended), 0);
  await bad.close();
});

const storedFile = (page, name) =>
  page.evaluate((n) => {
    try { return FS.readFile('/records/' + n, { encoding: 'utf8' }); } catch (e) { return null; }
  }, name);

test('records survive a reload and a browser restart', async () => {
  const profile = path.join(scratch, 'profile');
  let ctx = await launch(profile);
  let page = await ctx.newPage();
  await page.goto(base + '?lang=ja');
  await page.waitForFunction(() => window.karnea && window.karnea.started && window.karnea.flushes > 0);
  const first = await storedFile(page, 'dat/my.dat');
  assert.ok(first && first.length > 0, 'the first records are there');
  // A short run: start, fly a little, quit with Ctrl+Q and a Yes; the close saves the records.
  await page.focus('#canvas');
  await page.waitForTimeout(800);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(500);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(500);
  await page.keyboard.down('z');
  await page.waitForTimeout(3000);
  await page.keyboard.up('z');
  await page.keyboard.press('Control+q');
  await page.waitForTimeout(400);
  await page.keyboard.press('y');
  await page.waitForFunction(() => window.karnea.saved > 0, null, { timeout: 20000 });
  const saved = await storedFile(page, 'dat/my.dat');
  assert.notEqual(saved, first, 'the run changed the records');
  // The run played by hand on the real clock plays back in step natively.
  const played = await storedFile(page, 'replays/last.rpy');
  assert.ok(played && played.includes('clock'), 'the run\'s replay is kept');
  const dir = nativeFolder('played');
  fs.writeFileSync(path.join(dir, 'last.rpy'), played);
  assert.equal(runNative(dir, ['--replay', 'last.rpy']), 0, 'the browser\'s run in step natively');

  await page.reload();
  await page.waitForFunction(() => window.karnea && window.karnea.started);
  assert.equal(await storedFile(page, 'dat/my.dat'), saved, 'kept over a reload');
  await ctx.close();

  ctx = await launch(profile);
  page = await ctx.newPage();
  await page.goto(base + '?lang=ja');
  await page.waitForFunction(() => window.karnea && window.karnea.started);
  assert.equal(await storedFile(page, 'dat/my.dat'), saved, 'kept over a browser restart');
  const exported = JSON.parse(await page.evaluate(() => window.karnea.exportRecords()));
  assert.equal(Buffer.from(exported.files['dat/my.dat'], 'base64').toString('utf8'), saved);
  await ctx.close();
});

test('a damaged stored my.dat is reported and kept aside as on the desktop', async () => {
  // Line 6 a word: the box names the line, the values from there on are zero, the file is kept.
  const lines = [];
  for (let i = 0; i < 24; i++) lines.push(String(1000 + i));
  lines[5] = 'many';
  const damaged = lines.join('\r\n') + '\r\n';
  const script = 'tick 1\ndump boxed.json\nanswer ok\ntick 1\ndump after.json\n';

  const dir = nativeFolder('damaged');
  fs.writeFileSync(path.join(dir, 'dat', 'my.dat'), damaged);
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  assert.equal(runNative(dir, ['--seed', SEED, '--script', 'script.txt']), 0);

  const profile = path.join(scratch, 'damaged-profile');
  let ctx = await launch(profile);
  let page = await ctx.newPage();
  await page.goto(base + '?lang=ja');
  await page.waitForFunction(() => window.karnea && window.karnea.started && window.karnea.flushes > 0);
  // Stored through the page's import, as a player's damaged copy would come back.
  await page.evaluate((text) => new Promise((resolve, reject) => {
    const b64 = btoa(text);
    window.karnea.importRecords(JSON.stringify({ karnea6: 1, files: { 'dat/my.dat': b64 } }),
                                (err) => (err ? reject(err) : resolve()));
  }), damaged);
  await page.close();

  page = await runPage(ctx, { script, records: 'stored' });
  assert.equal(await page.evaluate(() => window.karnea.ended), 0);
  const boxed = await readOut(page, 'boxed.json');
  assert.match(JSON.parse(boxed).dialog.text, /dat\/my\.dat: I\/O error: line 6/);
  assert.equal(boxed, fs.readFileSync(path.join(dir, 'boxed.json'), 'utf8'));
  assert.equal(await readOut(page, 'after.json'), fs.readFileSync(path.join(dir, 'after.json'), 'utf8'));
  await page.waitForFunction(() => window.karnea.flushes > 0 && !window.karnea.flushing);
  await ctx.close();

  ctx = await launch(profile);
  page = await ctx.newPage();
  await page.goto(base + '?lang=ja');
  await page.waitForFunction(() => window.karnea && window.karnea.started);
  assert.equal(await storedFile(page, 'dat/my.dat.bad'), damaged, 'the damaged copy is stored');
  assert.equal(await storedFile(page, 'dat/my.dat.bad'),
               fs.readFileSync(path.join(dir, 'dat', 'my.dat.bad'), 'utf8'));
  await ctx.close();
});
