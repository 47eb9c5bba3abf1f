// The conversion, away from the page's own thread so that the page never
// freezes: one request at a time, answered with the text art in both
// encodings or with the reason the picture could not be read.
'use strict';

importScripts('glyphora-core.js');
const corePromise = Glyphora_Core();

// Copies bytes into a block of the module's memory; the caller releases it.
function intoMemory(core, bytes) {
  const pointer = core._glyphora_buffer(bytes.length);
  if (!pointer) throw new Error('memory');
  core.HEAPU8.set(bytes, pointer);
  return pointer;
}

// A copy of `size` bytes of the module's memory at `pointer`.
function fromMemory(core, pointer, size) {
  return core.HEAPU8.slice(pointer, pointer + size);
}

function convert(core, request) {
  const picture = request.picture ? new Uint8Array(request.picture) : new Uint8Array(0);
  const name = new TextEncoder().encode((request.name || '') + '\0');
  const picturePointer = intoMemory(core, picture);
  const namePointer = intoMemory(core, name);
  const s = request.settings;
  let failed;
  try {
    failed = core._glyphora_convert(picturePointer, picture.length, namePointer,
                                    s.width, s.correction, s.negative ? 1 : 0, s.fine ? 1 : 0);
  } finally {
    core._glyphora_release(picturePointer);
    core._glyphora_release(namePointer);
  }
  if (failed) {
    const error = fromMemory(core, core._glyphora_error(), 4096);
    const end = error.indexOf(0);
    return { ok: false, error: new TextDecoder().decode(error.subarray(0, end < 0 ? error.length : end)) };
  }
  const utf8 = fromMemory(core, core._glyphora_utf8(), core._glyphora_utf8_size());
  const cp932 = fromMemory(core, core._glyphora_cp932(), core._glyphora_cp932_size());
  return {
    ok: true,
    text: new TextDecoder().decode(utf8),
    utf8: utf8.buffer,
    cp932: cp932.buffer,
    columns: core._glyphora_columns(),
    rows: core._glyphora_rows(),
    capped: core._glyphora_capped() !== 0,
    pictureWidth: core._glyphora_picture_width(),
    pictureHeight: core._glyphora_picture_height(),
    memoryBytes: core.HEAPU8.length,
  };
}

self.onmessage = async (event) => {
  const request = event.data;
  let answer;
  try {
    const core = await corePromise;
    const started = performance.now();
    answer = convert(core, request);
    answer.milliseconds = performance.now() - started;
  } catch (problem) {
    // Out of memory, or the module could not be loaded: the page says so and
    // starts a new worker for the next request.
    answer = { ok: false, broken: true, error: String(problem && problem.message || problem) };
  }
  answer.id = request.id;
  const transfer = answer.ok ? [answer.utf8, answer.cp932] : [];
  self.postMessage(answer, transfer);
};
