// The conversion, away from the page's own thread so that the page never
// freezes. The worker keeps the picture whose art the page shows: the page
// hands a picture over once, and a change of the settings converts the kept
// one again. Its bytes stay here, outside the module's memory (which never
// shrinks once grown); the module reads them a chunk at a time as it
// converts (core.nextPicture and core.keptPicture, wasm_exports.cpp).
//
// The messages between the page and this worker:
//
//   worker → page, once, as the module has loaded:
//     { kind: 'ready', ranges }   ranges: { width: { min, max, default },
//                                           correction: { min, max, default } }
//     { kind: 'broken', id: 0, error }   the module could not be loaded
//
//   page → worker, one at a time, each answered before the next is sent:
//     { kind: 'picture', id, bytes, name, settings }
//         a new picture: `bytes` (an ArrayBuffer, handed over) is the file,
//         `name` the name the art's header records. It is converted at the
//         settings and, once read, kept in place of the picture before it.
//     { kind: 'settings', id, settings, frame }
//         the kept picture (the built-in one until a picture has been read)
//         converted at other settings; of an animated picture, frame `frame`
//         (from 1) as it is shown, composed onwards from the frame before
//         (glyphora-playback.js asks for them in turn). No frame, or 0: the
//         picture as it is read without frames.
//     settings: { width, correction, negative, fine, colour }
//     { kind: 'file', id, format }
//         the file of the art last made, format 'html' or 'svg'.
//
//   worker → page, the answer to either conversion, with the message's id:
//     { kind: 'art', id, text, utf8, cp932, colours, columns, rows, capped,
//       pictureWidth, pictureHeight, memoryBytes, milliseconds,
//       frame, frameCount, loopCount, delayMs }
//         utf8, cp932 and colours are ArrayBuffers, handed over; text is
//         utf8 decoded; colours, with colour, holds each character's red,
//         green and blue, row by row (empty without). frameCount is the kept
//         picture's (1 for a still one), loopCount how often its frames are
//         played through (0: for ever); frame is the art's frame (0: not a
//         frame of an animation: a still picture) and delayMs how long it
//         is shown. A new animated picture's art is its frame 1.
//     { kind: 'refused', id, error }
//         the picture could not be read (error says why, in Japanese); the
//         kept picture is the one before it.
//   page → worker, at any time, not answered in turn:
//     { kind: 'measure', font, cell }
//         fine mode from now on in a palette of the page's own font: `font`
//         the art's CSS font (style, weight, size and family), `cell` its
//         size in the screen's pixels (glyphora-measure.js). Read from the
//         browser's store, or measured in slices between the conversions,
//         which use the palette before until it is ready;
//     { kind: 'palette', measuring: true }
//         when it is not in the store, as the measuring starts; then
//     { kind: 'palette', stored, characters, milliseconds, longestSlice }
//         stored: read from the store (not measured); characters: how many
//         the palette holds; longestSlice: when measured, the longest a
//         slice kept a conversion waiting (ms).
//     { kind: 'palette', failed }
//         it could not be made: fine mode keeps the palette it had.
//
//   worker → page, the answer to a file:
//     { kind: 'file', id, format, bytes }   bytes an ArrayBuffer, handed over
//     { kind: 'refused', id, error }        no art has been made
//     { kind: 'broken', id, error }
//         the module failed (memory ran out): this worker is of no more use,
//         and a new one keeps the built-in picture.

import Glyphora_Core from './glyphora-core.js';

const corePromise = Glyphora_Core();

corePromise.then(
  (core) => self.postMessage({ kind: 'ready', ranges: rangesOf(core) }),
  (problem) => self.postMessage({ kind: 'broken', id: 0, error: describe(problem) }));

function rangesOf(core) {
  return {
    width: { min: core._glyphora_line_width_min(), max: core._glyphora_line_width_max(),
             default: core._glyphora_line_width_default() },
    correction: { min: core._glyphora_correction_min(), max: core._glyphora_correction_max(),
                  default: core._glyphora_correction_default() },
  };
}

function describe(problem) {
  return String((problem && problem.message) || problem);
}

// The settings as the module's conversions take them, after their first
// arguments.
function settingsArguments(settings) {
  return [settings.width, settings.correction, settings.negative ? 1 : 0, settings.fine ? 1 : 0,
          settings.colour ? 1 : 0];
}

// Sets the file's bytes as the module's next picture, copies the name into a
// block of the module's, and converts; a picture read takes the kept one's
// place.
function convertPicture(core, message) {
  const name = new TextEncoder().encode((message.name || '') + '\0');
  const namePointer = core._glyphora_buffer(name.length);
  if (!namePointer) throw new Error('memory');
  core.HEAPU8.set(name, namePointer);
  core.nextPicture = new Uint8Array(message.bytes);
  try {
    const failed = core._glyphora_convert_next_picture(namePointer, ...settingsArguments(message.settings));
    if (!failed) core.keptPicture = core.nextPicture;
    return failed;
  } finally {
    core.nextPicture = null;
    core._glyphora_release(namePointer);
  }
}

function convertKeptPicture(core, message) {
  if (message.frame > 0) return core._glyphora_convert_kept_frame(message.frame, ...settingsArguments(message.settings));
  return core._glyphora_convert_kept_picture(...settingsArguments(message.settings));
}

// A copy of `size` bytes of the module's memory at `pointer`.
function fromMemory(core, pointer, size) {
  return core.HEAPU8.slice(pointer, pointer + size);
}

function refusal(core) {
  const error = fromMemory(core, core._glyphora_error(), 4096);
  const end = error.indexOf(0);
  return { kind: 'refused', error: new TextDecoder().decode(error.subarray(0, end < 0 ? error.length : end)) };
}

function art(core) {
  const utf8 = fromMemory(core, core._glyphora_utf8(), core._glyphora_utf8_size());
  const cp932 = fromMemory(core, core._glyphora_cp932(), core._glyphora_cp932_size());
  const colours = fromMemory(core, core._glyphora_colours(), core._glyphora_colours_size());
  return {
    kind: 'art',
    text: new TextDecoder().decode(utf8),
    colours: colours.buffer,
    utf8: utf8.buffer,
    cp932: cp932.buffer,
    columns: core._glyphora_columns(),
    rows: core._glyphora_rows(),
    capped: core._glyphora_capped() !== 0,
    pictureWidth: core._glyphora_picture_width(),
    pictureHeight: core._glyphora_picture_height(),
    memoryBytes: core.HEAPU8.length,
    frame: core._glyphora_frame(),
    frameCount: core._glyphora_frame_count(),
    loopCount: core._glyphora_loop_count(),
    delayMs: core._glyphora_frame_delay_ms(),
  };
}

const Conversions = { picture: convertPicture, settings: convertKeptPicture };
const File_Formats = { html: 0, svg: 1 };

function file(core, message) {
  if (core._glyphora_make_file(File_Formats[message.format]) !== 0) {
    return { kind: 'refused', error: 'まだ文字絵がありません。' };
  }
  const bytes = fromMemory(core, core._glyphora_file(), core._glyphora_file_size());
  return { kind: 'file', format: message.format, bytes: bytes.buffer };
}

function answerTo(core, message) {
  if (message.kind === 'file') return file(core, message);
  const started = performance.now();
  const failed = Conversions[message.kind](core, message);
  const milliseconds = performance.now() - started;
  return failed ? refusal(core) : Object.assign(art(core), { milliseconds });
}

function handedOver(answer) {
  if (answer.kind === 'art') return [answer.utf8, answer.cp932, answer.colours];
  if (answer.kind === 'file') return [answer.bytes];
  return [];
}

// Measured while other messages are answered: the page hears when it is
// done. The measuring's code is loaded only for it, at the first use of
// fine mode.
async function measurePalette(message) {
  let answer;
  try {
    const { paletteForFont } = await import('./glyphora-measure.js');
    answer = await paletteForFont(await corePromise, message.font, message.cell,
                                  () => self.postMessage({ kind: 'palette', measuring: true }));
  } catch (problem) {
    answer = { failed: describe(problem) };
  }
  self.postMessage(Object.assign({ kind: 'palette' }, answer));
}

self.onmessage = async (event) => {
  const message = event.data;
  if (message.kind === 'measure') {
    measurePalette(message);
    return;
  }
  let answer;
  try {
    answer = answerTo(await corePromise, message);
  } catch (problem) {
    // Out of memory: the module cannot go on. The page says so and starts a
    // new worker for what comes next.
    answer = { kind: 'broken', error: describe(problem) };
  }
  answer.id = message.id;
  self.postMessage(answer, handedOver(answer));
};
