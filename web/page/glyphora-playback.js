// An animated picture (GIF or WebP) played as animated art: the worker is
// asked for one frame after another (a 'settings' message with the frame,
// glyphora-worker.js), each as it is shown, composed on the picture's canvas;
// each frame's art stays for the frame's own delay, counted from when it came
// on screen, less the time its conversion took. The frames go round as often
// as the picture's loop count says (0: for ever). The button stops and plays
// again; whatever is done with the art (copy, the text, PNG, HTML and SVG
// files) takes the frame shown, as it is the art shown.
//
// The page tells this module of every art it shows (shown), asks it which
// frame to convert (frameToConvert), and gives it a function that has the
// page convert the kept picture again (convertFrame). A still picture hides
// the controls. Where the user asks for less motion, an animation is not
// started by itself.

export function createPlayback({ controls, button, frameInfo, convertFrame }) {
  let frameCount = 1;
  let loopCount = 1;
  let shownFrame = 0;   // the frame on screen; 0 for a still picture
  let wanted = 0;       // the frame the next conversion is to make
  let playing = false;
  let passes = 0;       // times the frames have been played through
  let timer = 0;

  const reduceMotion = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;

  function showState() {
    controls.hidden = frameCount <= 1;
    button.textContent = playing ? '停止' : '再生';
    button.title = playing ? 'アニメーションを止める' : 'アニメーションを再生する';
    frameInfo.textContent = frameCount > 1 ? `コマ ${shownFrame}/${frameCount}` : '';
    document.body.dataset.playing = playing ? 'true' : 'false';
    document.body.dataset.frame = String(shownFrame);
  }

  function stopTimer() {
    clearTimeout(timer);
    timer = 0;
  }

  // Whether the frames are to go on after the last.
  function goesRound() {
    return loopCount === 0 || passes + 1 < loopCount;
  }

  function advance() {
    timer = 0;
    if (!playing) return;
    if (shownFrame >= frameCount) {
      if (!goesRound()) {
        playing = false;
        showState();
        return;
      }
      passes += 1;
    }
    wanted = shownFrame % frameCount + 1;
    convertFrame();
  }

  function schedule(answer) {
    stopTimer();
    if (!playing || answer.frame !== wanted) return;  // a newer frame is on its way
    timer = setTimeout(advance, Math.max(0, answer.delayMs - answer.milliseconds));
  }

  return {
    // The frame the kept picture is converted at: 0 for a still picture.
    frameToConvert() {
      return frameCount > 1 ? wanted : 0;
    },

    // An art shown; `newPicture` when it is of a picture just read, whose
    // frames then start again from the first.
    shown(answer, newPicture) {
      frameCount = answer.frameCount || 1;
      loopCount = answer.loopCount;
      shownFrame = answer.frame;
      if (newPicture) {
        stopTimer();
        passes = 0;
        wanted = answer.frame;
        playing = frameCount > 1 && !reduceMotion;
      }
      if (frameCount <= 1) {
        stopTimer();
        playing = false;
        wanted = 0;
      } else if (!playing) {
        // Stopped, the frame on screen (perhaps one asked for before the
        // stop) is the one the settings apply to.
        wanted = shownFrame;
      }
      showState();
      schedule(answer);
    },

    // 停止 and 再生.
    toggle() {
      if (frameCount <= 1) return;
      playing = !playing;
      stopTimer();
      if (playing) {
        if (shownFrame >= frameCount && !goesRound()) passes = -1;  // played out: once more from the first
        advance();
      } else {
        wanted = shownFrame;
      }
      showState();
    },
  };
}
