// The page around the game: the command line from the URL, the canvas's whole-number scale,
// fullscreen, the first sound, flushing the records to the browser's storage, and their export
// and import.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const W = 481, H = 446;

  // A test hands the page a script or a replay by its address; it runs in a scratch folder
  // with the first records, as the desktop's headless runner does with a fresh --root.
  const args = [];
  const inputs = {};
  // One too long for an address can be set by a test before the page loads
  // (window.karneaInputs = { script: TEXT }).
  const given = window.karneaInputs || {};
  for (const [param, option] of [['script', '--script'], ['replay', '--replay']]) {
    const text = params.has(param) ? params.get(param) : given[param];
    if (text !== undefined) {
      inputs[param] = text;
      args.push(option, '/in/' + param);
    }
  }
  // records=stored: the script runs on the records kept in the browser instead.
  const root = params.get('records') === 'stored' ? '/records' : '/scratch';
  if (args.length) args.push('--root', root);
  if (inputs.script !== undefined) args.push('--record', '/out/run.rpy');
  if (params.has('seed') && inputs.replay === undefined) args.push('--seed', params.get('seed'));
  if (params.has('lang')) args.push('--lang', params.get('lang'));
  if (params.get('show') === '0' && inputs.script !== undefined) args.push('--headless');

  function scale() {
    const full = document.fullscreenElement != null;
    const room_w = full ? screen.width : window.innerWidth - 16;
    const room_h = full ? screen.height : window.innerHeight - 160;
    const n = Math.max(1, Math.floor(Math.min(room_w / W, room_h / H)));
    canvas.style.width = W * n + 'px';
    canvas.style.height = H * n + 'px';
  }
  window.addEventListener('resize', scale);
  document.addEventListener('fullscreenchange', scale);
  scale();
  document.getElementById('fullscreen').onclick = () => {
    document.getElementById('stage').requestFullscreen().catch(() => {});
    canvas.focus();
  };

  // The browser starts sound only after a gesture.
  function firstGesture() {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume();
    document.getElementById('note').textContent = '';
    window.removeEventListener('keydown', firstGesture, true);
    window.removeEventListener('mousedown', firstGesture, true);
  }
  window.addEventListener('keydown', firstGesture, true);
  window.addEventListener('mousedown', firstGesture, true);

  // One flush at a time; a save made meanwhile is flushed by the next. A save is reported
  // only once the browser has stored it; a quiet flush (what the start wrote) is not reported.
  const page = window.karnea = { saved: 0, flushes: 0, flushing: false, again: false,
                                 ended: null, started: false };
  let waiting = [];
  function flush(done, quiet) {
    if (done) waiting.push(done);
    if (page.flushing) { page.again = page.again || !quiet; page.pending = true; return; }
    page.flushing = true;
    const these = waiting;
    waiting = [];
    FS.syncfs(false, (err) => {
      page.flushing = false;
      page.flushes += 1;
      if (err) {
        status.textContent = '記録を保存できませんでした / The records could not be stored: ' + err;
      } else if (!quiet) {
        page.saved += 1;
        status.textContent = '記録を保存しました / Records saved';
      }
      for (const d of these) d(err);
      if (page.pending) {
        const loud = page.again;
        page.pending = page.again = false;
        flush(null, !loud);
      }
    });
  }
  page.flush = flush;

  // The records folder as one JSON file: every file's path and bytes (base64).
  function walk(dir, out) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const st = FS.stat(path);
      if (FS.isDir(st.mode)) walk(path, out);
      else out[path.slice('/records/'.length)] = btoa(String.fromCharCode(...FS.readFile(path)));
    }
    return out;
  }
  page.exportRecords = () => JSON.stringify({ karnea6: 1, files: walk('/records', {}) });
  // Written as the files they were; the game reads them at its next start and checks each as
  // the desktop does (a damaged my.dat is kept aside as my.dat.bad).
  page.importRecords = (text, done) => {
    const data = JSON.parse(text);
    if (data.karnea6 !== 1 || typeof data.files !== 'object') throw new Error('not a records file');
    for (const [rel, b64] of Object.entries(data.files)) {
      if (rel.split('/').some((p) => p === '' || p === '.' || p === '..')) continue;
      const parts = rel.split('/');
      let dir = '/records';
      for (const p of parts.slice(0, -1)) {
        dir += '/' + p;
        try { FS.mkdir(dir); } catch (e) { /* there already */ }
      }
      FS.writeFile('/records/' + rel, Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)));
    }
    flush(done);
  };
  document.getElementById('export').onclick = () => {
    const blob = new Blob([page.exportRecords()], { type: 'application/json' });
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = 'karnea6-records.json';
    a.click();
  };
  document.getElementById('import').onchange = async (e) => {
    const file = e.target.files[0];
    if (!file) return;
    try {
      page.importRecords(await file.text(), () => location.reload());
    } catch (err) {
      status.textContent = '読み込めませんでした / Cannot import: ' + err.message;
    }
  };

  window.Module = {
    canvas,
    arguments: args,
    print: (t) => console.log(t),
    printErr: (t) => console.error(t),
    karneaPreRun(fs) {
      for (const [name, text] of Object.entries(inputs)) fs.writeFile('/in/' + name, text);
    },
    karneaEvent(what, value) {
      if (what === 'saved') flush();
      else if (what === 'flush') flush(null, true);
      else if (what === 'ended') page.ended = value;
      else if (what === 'started') page.started = true;
      else if (what === 'runms') page.runMs = value;
      else if (what === 'closed') status.textContent = 'ゲームを終了しました / The game has ended';
    },
  };
  canvas.addEventListener('mousedown', () => canvas.focus());
  canvas.focus();
})();
