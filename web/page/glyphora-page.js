// The page: the picture (chosen, dropped or pasted), the settings, the art
// redrawn as they change, and what the user can do with it. The conversion
// itself runs in glyphora-worker.js.
'use strict';

(function () {
  const Settings_Key = 'glyphora.settings';
  const Default_Settings = { width: 60, correction: 0, negative: false, fine: false };
  // How long a conversion may take before the page says it is working on it.
  const Progress_Delay_Ms = 150;
  // Larger files are refused before they are read: the module's memory is
  // at most 2 GiB, and no picture Glyphora reads needs a file this large.
  const Max_File_Bytes = 512 * 1024 * 1024;

  const $ = (id) => document.getElementById(id);
  const controls = {
    width: $('width'), correction: $('correction'), negative: $('negative'), fine: $('fine'),
  };

  // The picture shown now: null bytes for the built-in one.
  let picture = { bytes: null, name: '' };
  let lastArt = null;  // the worker's answer for the art on screen
  let worker = null;
  let nextId = 1;
  let running = null;  // the request the worker is working on
  let waiting = null;  // the newest request not yet sent; older ones are dropped
  let progressTimer = 0;

  // ---- settings, kept in the browser as the window keeps its INI file ----

  function readSettings() {
    let stored = {};
    try {
      stored = JSON.parse(localStorage.getItem(Settings_Key) || '{}') || {};
    } catch (ignored) {
      stored = {};  // unreadable or blocked storage: the defaults
    }
    const whole = (value, low, high, fallback) =>
      Number.isInteger(value) && value >= low && value <= high ? value : fallback;
    return {
      width: whole(stored.width, 20, 160, Default_Settings.width),
      correction: whole(stored.correction, -30, 30, Default_Settings.correction),
      negative: stored.negative === true,
      fine: stored.fine === true,
    };
  }

  function currentSettings() {
    return {
      width: Number(controls.width.value),
      correction: Number(controls.correction.value),
      negative: controls.negative.checked,
      fine: controls.fine.checked,
    };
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
    showValues();
  }

  function showValues() {
    $('width-value').textContent = controls.width.value;
    $('correction-value').textContent = controls.correction.value;
  }

  // ---- the worker ----

  function startWorker() {
    try {
      worker = new Worker('glyphora-worker.js');
    } catch (refusal) {
      // Browsers start no worker for a page opened as a file.
      worker = null;
      $('error').textContent = 'このページは Web サーバーから開いてください（ファイルとして開くと変換できません）。';
      document.body.dataset.state = 'error';
      return;
    }
    worker.onmessage = (event) => finished(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      finished({ id: running ? running.id : 0, ok: false, broken: true, error: event.message || '' });
    };
  }

  function request() {
    waiting = { id: nextId++, picture: picture.bytes, name: picture.name, settings: currentSettings(),
                pictureName: picture.name };
    sendWaiting();
  }

  function sendWaiting() {
    if (running || !waiting || !worker) return;
    running = waiting;
    waiting = null;
    // The worker gets a copy of the bytes, handed over rather than copied a
    // second time: the page keeps its own, as the same picture is converted
    // again when a setting changes.
    const bytes = running.picture ? running.picture.slice(0) : null;
    worker.postMessage({ id: running.id, picture: bytes, name: running.name, settings: running.settings },
                       bytes ? [bytes] : []);
    clearTimeout(progressTimer);
    progressTimer = setTimeout(() => {
      $('progress').hidden = false;
      $('status-text').textContent = '変換しています…';
    }, Progress_Delay_Ms);
    document.body.dataset.state = 'busy';
  }

  function finished(answer) {
    const done = running;
    running = null;
    clearTimeout(progressTimer);
    $('progress').hidden = true;
    $('status-text').textContent = '';
    if (answer.broken) {
      worker.terminate();
      startWorker();
    }
    if (done && answer.id === done.id) {
      if (answer.ok) {
        showArt(answer, done);
      } else {
        refused(done, answer);
      }
    }
    if (waiting) {
      sendWaiting();
    } else {
      document.body.dataset.state = answer.ok ? 'ready' : 'error';
      document.body.dataset.conversions = String(Number(document.body.dataset.conversions || 0) + 1);
    }
  }

  function showArt(answer, done) {
    lastArt = answer;
    // For the tests and the benchmark: the conversion's own time, the
    // module's memory after it, and when the first art was on the screen.
    document.body.dataset.convertMs = answer.milliseconds.toFixed(1);
    document.body.dataset.memoryBytes = String(answer.memoryBytes);
    if (!document.body.dataset.firstArtMs) document.body.dataset.firstArtMs = performance.now().toFixed(1);
    lastArt.pictureName = done.pictureName;
    // A picture that loaded becomes the one the settings apply to.
    if (done.picture !== picture.bytes) picture = { bytes: done.picture, name: done.name };
    $('picture-name').textContent = done.name || '組み込みの画像';
    $('art').textContent = answer.text.replace(/\r\n/g, '\n');
    const bytes = answer.cp932.byteLength;
    let info = `${answer.columns}×${answer.rows} 文字・${bytes.toLocaleString('ja-JP')} バイト（Shift_JIS）`;
    if (answer.capped) info += `　画像が縦に長すぎるため ${answer.rows} 行に縮めました`;
    $('art-info').textContent = info;
    $('error').textContent = '';
  }

  // The art already shown stays; the message names the file.
  function refused(done, answer) {
    const name = done.name || '組み込みの画像';
    const reason = answer.broken
      ? 'メモリが足りないか、ページの一部を読み込めなかったため、変換できませんでした。'
      : answer.error;
    // A picture that failed is not kept: the settings go on applying to the
    // one whose art is shown.
    $('error').textContent = `「${name}」を文字絵にできません。${reason}`;
  }

  // ---- choosing a picture ----

  function openFile(file) {
    if (!file) return;
    if (file.size > Max_File_Bytes) {
      $('error').textContent = `「${file.name}」を文字絵にできません。ファイルが大きすぎます。`;
      return;
    }
    file.arrayBuffer().then(
      (buffer) => {
        waiting = { id: nextId++, picture: buffer, name: file.name || '貼り付けた画像',
                    settings: currentSettings(), pictureName: file.name };
        sendWaiting();
      },
      () => {
        $('error').textContent = `「${file.name}」を文字絵にできません。ファイルを読み出せません。`;
      });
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

  // ---- what the user does with the art ----

  function setUpActions() {
    $('copy-button').addEventListener('click', copyArt);
    $('save-cp932').addEventListener('click', () => saveText('cp932'));
    $('save-utf8').addEventListener('click', () => saveText('utf8'));
    $('save-png').addEventListener('click', () => {
      if (lastArt) GlyphoraSave.savePng($('art'), textFileName(lastArt.pictureName).replace(/\.txt$/, '.png'));
    });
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
    GlyphoraSave.saveBlob(new Blob([bytes], { type }), textFileName(lastArt.pictureName));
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

  function setUpSettings() {
    showSettings(readSettings());
    for (const control of Object.values(controls)) {
      control.addEventListener(control.type === 'range' ? 'input' : 'change', () => {
        showValues();
        storeSettings();
        request();
      });
    }
  }

  setUpSettings();
  setUpPictureInputs();
  setUpActions();
  startWorker();
  request();  // the built-in picture, at once
})();
