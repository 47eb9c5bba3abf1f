// Fine mode's palette in the font the page draws its art in. The worker
// draws every character the module lists, each in a square cell one em
// wide, as the page draws them (its font string, its size in the screen's
// pixels, black on white, the baseline at the top of the em as the page's
// PNG is drawn), and counts the ink of each of the cell's 8 × 8 blocks in
// linear light: the numbers the command line's --font counts with FreeType.
// The module builds the palette from them with the command line's own code.
//
// The measures are kept in the browser (IndexedDB), keyed by the font
// string, the cell's size, a fingerprint of a few glyphs as drawn (another
// font installed under the same names draws them otherwise) and the
// versions of this measuring and of the module's: the next visit reads them
// instead of measuring. Measures read back are checked (their key, their
// versions, their length, and the module's own checks) and measured anew if
// they fail.

// Raised whenever this file counts the ink otherwise.
const Drawing_Version = 1;
// Characters drawn and counted between two turns of the worker's messages,
// so that a conversion asked for meanwhile waits only for one slice.
const Slice_Characters = 512;
const Tile_Columns = 32;
const Blocks = 8;

const Database_Name = 'glyphora';
const Store_Name = 'palettes';
const Kept_Palettes = 4;  // a few fonts or zooms; each is about 3.6 MB of measures

// Drawn first, their pixels hashed: they tell one font from another under
// the same name. The last is a character no font has: what a missing one
// looks like.
const Fingerprint_Characters = ['永', 'あ', '鬱', 'ア', '■', '\u{10FFFD}'];
const Missing_Character = '\u{10FFFD}';

// The sRGB pixel value to linear light.
const Linear = Array.from({ length: 256 }, (_, value) => {
  const v = value / 255;
  return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
});

// How much of each pixel along one side lies in each block: [pixel][block].
function blockShares(cell) {
  const pixels = Math.ceil(cell);
  const side = cell / Blocks;
  return Array.from({ length: pixels }, (_, p) => Array.from({ length: Blocks }, (_, b) =>
    Math.max(0, Math.min(p + 1, (b + 1) * side, cell) - Math.max(p, b * side))));
}

class Cell_Drawing {
  constructor(font, cell) {
    this.cell = cell;
    this.pitch = 2 * Math.ceil(cell);  // room for a glyph reaching out of its cell
    this.shares = blockShares(cell);
    const rows = Math.ceil(Slice_Characters / Tile_Columns);
    this.canvas = new OffscreenCanvas(Tile_Columns * this.pitch, rows * this.pitch);
    this.context = this.canvas.getContext('2d', { willReadFrequently: true });
    this.font = font;
  }

  // Each character drawn on white in its own tile; the canvas's pixels.
  draw(characters) {
    const context = this.context;
    context.fillStyle = '#fff';
    context.fillRect(0, 0, this.canvas.width, this.canvas.height);
    context.font = this.font;
    context.textBaseline = 'top';
    context.fillStyle = '#000';
    characters.forEach((character, i) => {
      context.fillText(character, (i % Tile_Columns) * this.pitch, Math.floor(i / Tile_Columns) * this.pitch);
    });
    return context.getImageData(0, 0, this.canvas.width, this.canvas.height).data;
  }

  // The ink of tile `i`'s cell in each block, row by row; and its pixels.
  blocksOf(pixels, i) {
    const left = (i % Tile_Columns) * this.pitch;
    const top = Math.floor(i / Tile_Columns) * this.pitch;
    const width = this.canvas.width;
    const size = this.shares.length;
    const rows = Array.from({ length: size }, () => new Float64Array(Blocks));
    const raw = new Uint8Array(size * size);
    for (let y = 0; y < size; ++y) {
      for (let x = 0; x < size; ++x) {
        const at = ((top + y) * width + left + x) * 4;
        raw[y * size + x] = pixels[at];
        const light = 0.2126 * Linear[pixels[at]] + 0.7152 * Linear[pixels[at + 1]] + 0.0722 * Linear[pixels[at + 2]];
        const ink = 1 - light;
        if (ink <= 0) continue;
        const shares = this.shares[x];
        for (let b = 0; b < Blocks; ++b) if (shares[b] > 0) rows[y][b] += ink * shares[b];
      }
    }
    const blockArea = (this.cell / Blocks) ** 2;
    const blocks = new Float64Array(Blocks * Blocks);
    for (let y = 0; y < size; ++y) {
      const shares = this.shares[y];
      for (let by = 0; by < Blocks; ++by) {
        if (shares[by] === 0) continue;
        for (let bx = 0; bx < Blocks; ++bx) blocks[by * Blocks + bx] += rows[y][bx] * shares[by];
      }
    }
    for (let b = 0; b < blocks.length; ++b) blocks[b] = Math.min(1, Math.max(0, blocks[b] / blockArea));
    return { blocks, raw };
  }

  // The advance in ems.
  advance(character) {
    return this.context.measureText(character).width / this.cell;
  }
}

function sameNumbers(one, other) {
  return one.length === other.length && one.every((value, i) => value === other[i]);
}

function fnv1a(bytes, hash = 0x811c9dc5) {
  for (const byte of bytes) hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
  return hash;
}

// The characters of the module's list, as strings, in its order.
function moduleCharacters(core) {
  const count = core._glyphora_measured_character_count();
  const codes = new Uint16Array(core.HEAPU8.buffer, core._glyphora_measured_characters(), count);
  return Array.from(codes, (code) => String.fromCharCode(code));
}

function versionOf(core) {
  return `drawing ${Drawing_Version}, module ${core._glyphora_measure_version()}`;
}

const nextTurn = () => new Promise((resolve) => setTimeout(resolve, 0));

// The measures of `characters` in the module's flat form: for each, its
// advance (0 for one no font draws: it looks like the missing character)
// and its 64 blocks; and the longest a slice kept the worker, in ms.
async function measure(drawing, characters, numbers, missing) {
  const measures = new Float64Array(characters.length * numbers);
  let longestSlice = 0;
  for (let start = 0; start < characters.length; start += Slice_Characters) {
    const sliceStarted = performance.now();
    const slice = characters.slice(start, start + Slice_Characters);
    const pixels = drawing.draw(slice);
    slice.forEach((character, i) => {
      const { blocks } = drawing.blocksOf(pixels, i);
      const at = (start + i) * numbers;
      const drawn = character === '\u3000' || !sameNumbers(blocks, missing);
      measures[at] = drawn ? drawing.advance(character) : 0;
      measures.set(blocks, at + 1);
    });
    longestSlice = Math.max(longestSlice, performance.now() - sliceStarted);
    await nextTurn();
  }
  return { measures, longestSlice };
}

// ---- the browser's store ----

// The database at its version, or at `version`; made, with its store, when
// missing. One of the name without the store is opened again a version on,
// which makes the store.
function openStore(version) {
  return new Promise((resolve, reject) => {
    const request = version ? indexedDB.open(Database_Name, version) : indexedDB.open(Database_Name);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(Store_Name)) {
        request.result.createObjectStore(Store_Name, { keyPath: 'key' });
      }
    };
    request.onsuccess = () => {
      const database = request.result;
      if (database.objectStoreNames.contains(Store_Name)) {
        resolve(database);
        return;
      }
      const next = database.version + 1;
      database.close();
      openStore(next).then(resolve, reject);
    };
    request.onerror = () => reject(request.error);
  });
}

function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function storedMeasures(key) {
  const database = await openStore();
  try {
    return await done(database.transaction(Store_Name).objectStore(Store_Name).get(key));
  } finally {
    database.close();
  }
}

// Keeps the measures, and only the newest few others.
async function storeMeasures(record) {
  const database = await openStore();
  try {
    const store = database.transaction(Store_Name, 'readwrite').objectStore(Store_Name);
    const all = await done(store.getAll());
    all.filter((other) => other.key !== record.key)
      .sort((a, b) => (b.stored || 0) - (a.stored || 0))
      .slice(Kept_Palettes - 1)
      .forEach((old) => store.delete(old.key));
    await done(store.put(record));
  } finally {
    database.close();
  }
}

// Whether the stored record is whole and of this version: anything else is
// measured anew.
function usable(record, key, version, length) {
  return Boolean(record) && record.key === key && record.version === version &&
    record.measures instanceof Float64Array && record.measures.length === length;
}

// ---- the palette ----

// Hands the measures to the module: whether it built a palette from them.
function usePalette(core, measures) {
  const pointer = core._glyphora_buffer(measures.byteLength);
  if (!pointer) throw new Error('memory');
  try {
    new Float64Array(core.HEAPU8.buffer, pointer, measures.length).set(measures);
    return core._glyphora_use_measured_palette(pointer, measures.length) === 0;
  } finally {
    core._glyphora_release(pointer);
  }
}

// Fine mode's palette for `font` drawn at `cell` pixels an em: read from
// the store, or measured and stored (`measuring` is called as the measuring
// starts). Says how it went: { stored, characters, milliseconds,
// longestSlice (when measured) }, or { failed } when the module refused what
// was measured.
export async function paletteForFont(core, font, cell, measuring) {
  const started = performance.now();
  const characters = moduleCharacters(core);
  const numbers = core._glyphora_measure_numbers_a_character();
  const drawing = new Cell_Drawing(font, cell);
  const probe = drawing.draw(Fingerprint_Characters);
  let fingerprint = 0x811c9dc5;
  Fingerprint_Characters.forEach((_, i) => { fingerprint = fnv1a(drawing.blocksOf(probe, i).raw, fingerprint); });
  const missing = drawing.blocksOf(probe, Fingerprint_Characters.indexOf(Missing_Character)).blocks;
  const version = versionOf(core);
  const key = JSON.stringify([font, cell, fingerprint.toString(16)]);
  const length = characters.length * numbers;
  let record = null;
  try {
    record = await storedMeasures(key);
  } catch (ignored) {
    record = null;  // no store (a private window): measured every time
  }
  if (usable(record, key, version, length) && usePalette(core, record.measures)) {
    return { stored: true, characters: core._glyphora_measured_palette_size(),
             milliseconds: performance.now() - started };
  }
  measuring();
  const { measures, longestSlice } = await measure(drawing, characters, numbers, missing);
  if (!usePalette(core, measures)) return { failed: 'the measures were refused' };
  const milliseconds = performance.now() - started;
  try {
    await storeMeasures({ key, version, measures, stored: Date.now() });
  } catch (ignored) {
    // Not kept: the next visit measures again.
  }
  return { stored: false, characters: core._glyphora_measured_palette_size(), milliseconds, longestSlice };
}
