// The page's fonts are cut to the characters the game can draw: none of those may be missing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

test('the cut fonts hold every character of the game\'s texts and catalogues', () => {
  const run = spawnSync('/usr/bin/python3', [path.join(here, 'font_cut.py'), process.env.KARNEA_SITE],
                        { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stdout + run.stderr);
});
