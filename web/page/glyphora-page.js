// The page: the picture (chosen, dropped or pasted), the settings, the art
// redrawn as they change, and what the user can do with it. The conversion
// runs in glyphora-worker.js, which keeps the picture shown; the
// messages between the two are described there. The page hands the worker a
// new picture once, and after that only settings.
import { showColours } from './glyphora-colour.js';
import { createPlayback } from './glyphora-playback.js';
import { saveBlob, savePng } from './glyphora-save.js';
import { artShown, pictureShown, setUpView } from './glyphora-view.js';
import { followVersions, keepOffline } from './glyphora-offline.js';

const Settings_Key = 'glyphora.settings';
// How long the page may be at work before it says it is converting.
const Progress_Delay_Ms = 150;
// Larger files are refused before they are read: the worker holds the
// file's bytes, and no picture Glyphora reads needs a file this large.
const Max_File_Bytes = 512 * 1024 * 1024;
const Built_In_Name = '組み込みの画像';
const Broken_Reason = 'メモリが足りないか、ページの一部を読み込めなかったため、変換できませんでした。';

const $ = (id) => document.getElementById(id);
const controls = {
  width: $('width'), correction: $('correction'), negative: $('negative'), fine: $('fine'), colour: $('colour'),
};

// A picture: its file (null for the built-in one; kept, not its bytes, to
// hand the picture to a new worker should the old one break), the name the
// art's header records, and the file's own name, which saved files are
// named after.
const Built_In_Picture = { file: null, name: '', fileName: '' };

let shown = Built_In_Picture;  // the picture whose art is on screen
let lastArt = null;            // the worker's answer for that art, with the settings it was made at
let ranges = null;             // the settings' ranges and defaults, once the module has said them

const converter = {
  worker: null,              // started when there is work; dropped when it breaks
  ready: false,              // its module has loaded
  holds: Built_In_Picture,   // the picture its module keeps
  sent: null,                // the message it works on: { id, kind, picture, settings, action }
  made: false,               // it has made the art shown, which files are written from
};

// What waits for the worker: only the newest picture and the newest settings.
const waiting = {
  picture: null,     // a picture read and not yet sent: { picture, bytes }
  settings: false,   // the settings moved since the last message took them
  reading: 0,        // the choice whose file is being read; 0 when none is
  file: null,        // the format of a file of the art asked for and not yet sent
};

let choices = 0;         // pictures chosen so far: a read that a newer choice overtook is dropped
let actions = 0;         // settings moved and pictures chosen so far
let messageAction = 0;   // the action after which the message shown came
let nextId = 1;
let busy = false;
let outcome = 'ready';   // what the page became after the last answer: 'ready' or 'error'
let progressTimer = 0;

// Fine mode's palette in the page's own font, asked of each worker the first
// time it converts in fine mode (glyphora-measure.js); `?palette=builtin`
// keeps the built-in one, whose art is the command line's --fine.
const Builtin_Palette_Only = new URLSearchParams(location.search).get('palette') === 'builtin';
const palette = { asked: false, measuring: false, ready: false };
// An animated picture's frames, one after another: the kept picture is
// converted again at the next frame when its time comes.
const playback = createPlayback({
  controls: $('playback'), button: $('play-button'), frameInfo: $('frame-info'),
  convertFrame: () => {
    waiting.settings = true;
    startedWork();
    sendNext();
  },
});

// ---- settings, kept in the browser as the window keeps its INI file ----

// The stored settings, each checked against the module's ranges.
function readSettings() {
  let stored = {};
  try {
    stored = JSON.parse(localStorage.getItem(Settings_Key) || '{}') || {};
  } catch (ignored) {
    stored = {};  // unreadable or blocked storage: the defaults
  }
  const whole = (value, range) =>
    Number.isInteger(value) && value >= range.min && value <= range.max ? value : range.default;
  return {
    width: whole(stored.width, ranges.width),
    correction: whole(stored.correction, ranges.correction),
    negative: stored.negative === true,
    fine: stored.fine === true,
    colour: stored.colour === true,
  };
}

function currentSettings() {
  return {
    width: Number(controls.width.value),
    correction: Number(controls.correction.value),
    negative: controls.negative.checked,
    fine: controls.fine.checked,
    colour: controls.colour.checked,
  };
}

function sameSettings(one, other) {
  return Object.keys(one).every((key) => one[key] === other[key]);
}

function storeSettings() {
  try {
    localStorage.setItem(Settings_Key, JSON.stringify(currentSettings()));
  } catch (ignored) {
    // Storage may be off (private windows): the page still works.
  }
}

function showSettings(settings) {
  controls.width.value = settings.width;
  controls.correction.value = settings.correction;
  controls.negative.checked = settings.negative;
  controls.fine.checked = settings.fine;
  controls.colour.checked = settings.colour;
  showValues();
}

function showValues() {
  $('width-value').textContent = controls.width.value;
  $('correction-value').textContent = controls.correction.value;
}

// The sliders take the module's ranges; then the stored settings are read
// against them and the controls can be used.
function setUpControls() {
  for (const name of ['width', 'correction']) {
    controls[name].min = ranges[name].min;
    controls[name].max = ranges[name].max;
  }
  controls.width.title = `${ranges.width.min}～${ranges.width.max}`;
  showSettings(readSettings());
  for (const control of Object.values(controls)) control.disabled = false;
}

// ---- the worker ----

// Whether a worker could be started.
function startWorker() {
  converter.ready = false;
  converter.made = false;
  converter.holds = Built_In_Picture;
  let worker;
  try {
    worker = new Worker('glyphora-worker.js', { type: 'module' });
  } catch (refusal) {
    // Browsers start no worker for a page opened as a file.
    converter.worker = null;
    waiting.picture = null;
    waiting.settings = false;
    $('error').textContent = 'このページは Web サーバーから開いてください（ファイルとして開くと変換できません）。';
    outcome = 'error';
    return false;
  }
  // A worker let go of says nothing more to the page.
  worker.onmessage = (event) => {
    if (worker === converter.worker) heard(event.data);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    if (worker === converter.worker) {
      heard({ kind: 'broken', id: converter.sent ? converter.sent.id : 0, error: event.message || '' });
    }
  };
  converter.worker = worker;
  palette.asked = false;
  palette.measuring = false;
  palette.ready = false;
  return true;
}

function heard(message) {
  if (message.kind === 'ready') {
    moduleReady(message.ranges);
  } else if (message.kind === 'palette') {
    paletteMade(message);
  } else {
    answered(message);
  }
  sendNext();
}

function moduleReady(moduleRanges) {
  converter.ready = true;
  if (ranges) return;  // a worker started again after one broke
  ranges = moduleRanges;
  setUpControls();
  settingsMoved();  // the built-in picture, at once
}

// Sends what waits, one message at a time: a file of the art shown first,
// then a new picture (at the settings as they are now), else the settings
// for the kept picture.
function sendNext() {
  if (converter.sent) return;
  if (!waiting.picture && !waiting.settings && !waiting.file) {
    becameIdle();
    return;
  }
  if (!converter.worker && !startWorker()) {
    waiting.file = null;
    becameIdle();
    return;
  }
  if (!converter.ready) return;  // it says when it is
  if (waiting.file && converter.made) {
    const format = waiting.file;
    waiting.file = null;
    send({ kind: 'file', format }, shown, []);
  } else if (waiting.file && !waiting.picture && !waiting.settings && !waiting.reading) {
    // A new worker has not made the art shown: it makes it again first.
    waiting.settings = true;
    sendNext();
  } else if (waiting.picture) {
    const { picture, bytes } = waiting.picture;
    waiting.picture = null;
    send({ kind: 'picture', bytes, name: picture.name }, picture, [bytes]);
  } else if (converter.holds !== shown) {
    // A new worker keeps the built-in picture: it is handed the one shown
    // again, unless a newer one is on its way.
    if (!waiting.reading) readPicture(shown);
  } else {
    send({ kind: 'settings' }, shown, []);
  }
}

function send(message, picture, transfer) {
  const settings = currentSettings();
  if (settings.fine) askForPalette();
  converter.sent = { id: nextId++, kind: message.kind, picture, settings, action: actions };
  if (message.kind !== 'file') waiting.settings = false;
  if (message.kind === 'settings') message.frame = playback.frameToConvert();
  converter.worker.postMessage(Object.assign(message, { id: converter.sent.id, settings }), transfer);
}

function answered(answer) {
  const sent = converter.sent;
  converter.sent = null;
  if (answer.kind === 'broken') {
    workerBroke(sent, answer);
    return;
  }
  if (!sent || answer.id !== sent.id) return;
  if (sent.kind === 'file') {
    fileMade(answer);
  } else if (answer.kind === 'art') {
    if (sent.kind === 'picture') converter.holds = sent.picture;
    showArt(answer, sent);
  } else {
    refused(sent.picture, answer.error);
    settingsLeftBehind(sent);
  }
}

// A picture refused or lost took the newest settings with it: the art shown
// is made again at them if it was made at others.
function settingsLeftBehind(sent) {
  if (sent.kind === 'picture' && (!lastArt || !sameSettings(lastArt.settings, sent.settings))) {
    waiting.settings = true;
  }
}

// The worker's module failed (memory ran out) or could not be loaded: the
// message names the picture it was working on. A new worker is started for
// what waits; when it was the loading that failed, what waits is dropped.
// Either way nothing is tried again but what the user asked for, so that a
// picture too large for the memory cannot have the page try it for ever.
function workerBroke(sent, answer) {
  converter.worker.terminate();
  converter.worker = null;
  converter.ready = false;
  converter.holds = Built_In_Picture;
  const failed = sent ? sent.picture : (waiting.picture ? waiting.picture.picture : shown);
  refused(failed, Broken_Reason);
  console.error('glyphora: the worker broke:', answer.error);
  if (!sent) {
    waiting.picture = null;
    waiting.settings = false;
  }
}

// ---- fine mode's palette ----

// The art's font as the page draws it (the PNG too: glyphora-save.js), at
// the art's own size in the screen's pixels, for the worker to measure. Not
// the size the art is fitted or zoomed to: that changes with the window, and
// the palette is measured once and kept for the font.
function askForPalette() {
  if (palette.asked || Builtin_Palette_Only) return;
  palette.asked = true;
  const style = getComputedStyle($('art'));
  const size = parseFloat(style.getPropertyValue('--art-font-size')) || parseFloat(style.fontSize);
  const cell = size * (window.devicePixelRatio || 1);
  const font = `${style.fontStyle} ${style.fontWeight} ${cell}px ${style.fontFamily}`;
  converter.worker.postMessage({ kind: 'measure', font, cell });
  document.body.dataset.palette = 'asked';
}

// The worker measures (the palette was not in the browser's store), or it
// has the palette: the art in fine mode is made again in it.
function paletteMade(message) {
  if (message.measuring) {
    palette.measuring = true;
    document.body.dataset.palette = 'measuring';
    showPaletteNotice();
    return;
  }
  palette.ready = true;
  const body = document.body.dataset;
  if (message.failed) {
    body.palette = 'builtin';
    console.error('glyphora: the palette of the page\'s font could not be made:', message.failed);
  } else {
    body.palette = message.stored ? 'stored' : 'measured';
    body.paletteMs = message.milliseconds.toFixed(1);
    body.paletteCharacters = String(message.characters);
    if (message.longestSlice !== undefined) body.paletteSliceMs = message.longestSlice.toFixed(1);
    if (controls.fine.checked) {
      waiting.settings = true;
      startedWork();
    }
  }
  showPaletteNotice();
}

function showPaletteNotice() {
  const measuring = palette.measuring && !palette.ready && controls.fine.checked;
  $('palette-status').textContent = measuring ? '字の濃さを測っています…' : '';
}

// ---- busy and idle ----

function startedWork() {
  if (busy) return;
  busy = true;
  document.body.dataset.state = 'busy';
  clearTimeout(progressTimer);
  progressTimer = setTimeout(() => {
    $('progress').hidden = false;
    $('status-text').textContent = '変換しています…';
  }, Progress_Delay_Ms);
}

// Nothing is converted, read or waiting: the page shows how the last answer
// went and counts one more conversion (the tests and the benchmark wait for it).
function becameIdle() {
  if (!busy || waiting.reading || converter.sent) return;
  busy = false;
  clearTimeout(progressTimer);
  $('progress').hidden = true;
  $('status-text').textContent = '';
  document.body.dataset.state = outcome;
  document.body.dataset.conversions = String(Number(document.body.dataset.conversions || 0) + 1);
}

// ---- the art and the messages ----

function showArt(answer, sent) {
  lastArt = Object.assign(answer, { pictureName: sent.picture.fileName, settings: sent.settings });
  shown = sent.picture;
  converter.made = true;
  outcome = 'ready';
  // For the tests and the benchmark: the conversion's own time, the
  // module's memory after it, and when the first art was on the screen.
  document.body.dataset.convertMs = answer.milliseconds.toFixed(1);
  document.body.dataset.memoryBytes = String(answer.memoryBytes);
  const firstArt = !document.body.dataset.firstArtMs;
  if (firstArt) document.body.dataset.firstArtMs = performance.now().toFixed(1);
  $('picture-name').textContent = shown.name || Built_In_Name;
  $('art').textContent = answer.text.replace(/\r\n/g, '\n');
  showColours($('art'), new Uint8Array(answer.colours), answer.columns, answer.rows);
  artShown(shown.name || Built_In_Name, answer.columns, answer.rows);
  pictureShown(shown.file, shown.name || Built_In_Name);
  if (firstArt) keepOffline();
  const bytes = answer.cp932.byteLength;
  let info = `${answer.columns}×${answer.rows} 文字・${bytes.toLocaleString('ja-JP')} バイト（Shift_JIS）`;
  if (answer.capped) info += `　画像が縦に長すぎるため ${answer.rows} 行に縮めました`;
  // Unchanged from frame to frame: not said again to a screen reader.
  if ($('art-info').textContent !== info) $('art-info').textContent = info;
  playback.shown(answer, sent.kind === 'picture');
  // A message stays until the user has done something since it came.
  if (sent.action > messageAction) $('error').textContent = '';
}

// The art already shown stays, and the settings go on applying to its
// picture; the message names the file.
function refused(picture, reason) {
  $('error').textContent = `「${picture.name || Built_In_Name}」を文字絵にできません。${reason}`;
  messageAction = actions;
  outcome = 'error';
}

// ---- the user's steps ----

function settingsMoved() {
  actions += 1;
  showPaletteNotice();
  waiting.settings = true;
  startedWork();
  sendNext();
}

// Reads a picture's file; the newest choice wins over any read or picture
// still waiting.
function readPicture(picture) {
  const choice = ++choices;
  waiting.picture = null;
  waiting.reading = choice;
  startedWork();
  picture.file.arrayBuffer().then(
    (bytes) => {
      if (choice !== choices) return;
      waiting.reading = 0;
      waiting.picture = { picture, bytes };
      sendNext();
    },
    () => {
      if (choice !== choices) return;
      waiting.reading = 0;
      refused(picture, 'ファイルを読み出せません。');
      // The picture shown, handed to a new worker again, cannot be: the
      // settings wait for the user's next step rather than read it again now.
      if (picture === shown) waiting.settings = false;
      sendNext();
    });
}

function openFile(file) {
  if (!file) return;
  actions += 1;
  const picture = { file, name: file.name || '貼り付けた画像', fileName: file.name };
  if (file.size > Max_File_Bytes) {
    refused(picture, 'ファイルが大きすぎます。');
    return;
  }
  readPicture(picture);
}

function firstFile(list) {
  return list && list.length > 0 ? list[0] : null;
}

function setUpPictureInputs() {
  $('open-button').addEventListener('click', () => $('picture-file').click());
  $('picture-file').addEventListener('change', (event) => {
    openFile(firstFile(event.target.files));
    event.target.value = '';  // the same file again is a new choice
  });
  const veil = $('drop-veil');
  let dragDepth = 0;
  document.addEventListener('dragenter', (event) => {
    event.preventDefault();
    dragDepth += 1;
    veil.hidden = false;
  });
  document.addEventListener('dragleave', () => {
    dragDepth = Math.max(0, dragDepth - 1);
    if (dragDepth === 0) veil.hidden = true;
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dragDepth = 0;
    veil.hidden = true;
    openFile(firstFile(event.dataTransfer && event.dataTransfer.files));
  });
  document.addEventListener('paste', (event) => {
    const file = firstFile(event.clipboardData && event.clipboardData.files);
    if (file) {
      event.preventDefault();
      openFile(file);
    }
  });
}

function setUpSettings() {
  for (const control of Object.values(controls)) {
    control.addEventListener(control.type === 'range' ? 'input' : 'change', () => {
      showValues();
      storeSettings();
      settingsMoved();
    });
  }
}

// ---- what the user does with the art ----

function setUpActions() {
  $('copy-button').addEventListener('click', copyArt);
  $('save-cp932').addEventListener('click', () => saveText('cp932'));
  $('save-utf8').addEventListener('click', () => saveText('utf8'));
  $('save-png').addEventListener('click', () => {
    if (lastArt) savePng($('art'), fileName('png'));
  });
  $('save-html').addEventListener('click', () => askForFile('html'));
  $('save-svg').addEventListener('click', () => askForFile('svg'));
  $('play-button').addEventListener('click', () => playback.toggle());
}

// The art's file in a format the module writes, as the command line does:
// it is asked for, and saved when the worker answers.
function askForFile(format) {
  if (!lastArt) return;
  actions += 1;
  waiting.file = format;
  sendNext();
}

const File_Types = { html: 'text/html;charset=UTF-8', svg: 'image/svg+xml' };

function fileMade(answer) {
  if (answer.kind !== 'file') {
    $('error').textContent = `ファイルを作れませんでした。${answer.error}`;
    messageAction = actions;
    return;
  }
  saveBlob(new Blob([answer.bytes], { type: File_Types[answer.format] }), fileName(answer.format));
}

// A saved file's name: the text file's, with the format's extension.
function fileName(extension) {
  return textFileName(lastArt.pictureName).replace(/\.txt$/, `.${extension}`);
}

// The text file's name, as the Windows program names its file: the
// picture's name with the extension txt, or 無題.txt for the built-in one.
function textFileName(pictureName) {
  if (!pictureName) return '無題.txt';
  const dot = pictureName.lastIndexOf('.');
  return (dot > 0 ? pictureName.slice(0, dot) : pictureName) + '.txt';
}

function saveText(encoding) {
  if (!lastArt) return;
  const bytes = encoding === 'cp932' ? lastArt.cp932 : lastArt.utf8;
  const type = encoding === 'cp932' ? 'text/plain;charset=Shift_JIS' : 'text/plain;charset=UTF-8';
  saveBlob(new Blob([bytes], { type }), textFileName(lastArt.pictureName));
}

function copyArt() {
  if (!lastArt) return;
  const say = (text) => { $('status-text').textContent = text; };
  const text = $('art').textContent;
  if (navigator.clipboard && window.isSecureContext) {
    navigator.clipboard.writeText(text).then(() => say('コピーしました。'), () => copyBySelection(say));
  } else {
    copyBySelection(say);
  }
}

// Where the clipboard interface is missing (a page not served securely).
function copyBySelection(say) {
  const range = document.createRange();
  range.selectNodeContents($('art'));
  const selection = window.getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
  const copied = document.execCommand('copy');
  selection.removeAllRanges();
  say(copied ? 'コピーしました。' : 'コピーできませんでした。文字絵を選んでコピーしてください。');
}

// ---- start ----

// The worker first: its module loads while the rest is set up. It says the
// settings' ranges as it loads; the built-in picture's art follows at once.
startedWork();
if (!startWorker()) becameIdle();
followVersions(() => choices === 0 && !waiting.picture);
setUpSettings();
setUpPictureInputs();
setUpActions();
setUpView();
