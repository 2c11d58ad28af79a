#!/usr/bin/python3
# font_cut.py SITE -- fails when the page's cut fonts lack a character the game can draw: each
# character of the built game's own texts (the strings in the .wasm's data that hold kana) and
# of the translation catalogues it ships must be in both faces. Prints each one missing.
import gettext
import pathlib
import re
import sys

from fontTools.ttLib import TTFont


def uleb(b, i):
    v = s = 0
    while True:
        x = b[i]
        i += 1
        v |= (x & 0x7F) << s
        s += 7
        if x < 0x80:
            return v, i


# The bytes of each data segment of a WebAssembly module.
def data_segments(wasm):
    b = wasm.read_bytes()
    i = 8
    while i < len(b):
        sid = b[i]
        size, i = uleb(b, i + 1)
        end = i + size
        if sid == 11:
            n, j = uleb(b, i)
            for _ in range(n):
                flags, j = uleb(b, j)
                if flags == 2:
                    _, j = uleb(b, j)
                if flags != 1:
                    _, j = uleb(b, j + 1)  # i32.const or global.get, its operand, end
                    j += 1
                ln, j = uleb(b, j)
                yield b[j:j + ln]
                j += ln
        i = end


# The zero-ended UTF-8 texts of the data: the program's string literals among them.
def texts(wasm):
    for seg in data_segments(wasm):
        for piece in seg.split(b'\0'):
            try:
                t = piece.decode('utf-8')
            except UnicodeDecodeError:
                continue
            if any(ord(c) > 0x7F for c in t) and all(c.isprintable() or c in '\t\r\n' for c in t):
                yield t


site = pathlib.Path(sys.argv[1])
kana = re.compile('[\u3040-\u30FF]')
cmap = {}
for f in ['ipag', 'ipagp']:
    cmap[f] = TTFont(site.parent / 'data' / 'fonts' / (f + '.ttf')).getBestCmap()
need = {}
for t in texts(site / 'karnea6.wasm'):
    if kana.search(t):
        for c in t: need.setdefault(c, 'the game: ' + t[:40])
for mo in (site.parent / 'data' / 'locale').rglob('*.mo'):
    with open(mo, 'rb') as fp:
        for k, v in gettext.GNUTranslations(fp)._catalog.items():
            for c in str(k) + str(v): need.setdefault(c, f'{mo.name}: {v[:40]}')
bad = [(c, w) for c, w in sorted(need.items()) if c.isprintable() and any(ord(c) not in m for m in cmap.values())]
for c, w in bad: print(f'U+{ord(c):04X} {c} missing, drawn in {w}')
print(f"font_cut: {len(need)} characters drawn, {len(bad)} missing")
sys.exit(1 if bad or not need else 0)
