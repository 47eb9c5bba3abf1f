// The site kept in the browser for use without a network: the service worker
// (service-worker.js, written at build time with the list of the site's files
// and a version made from their contents) keeps every file after the first
// visit and answers from what it keeps. A new version is taken in at the next
// visit: the new worker keeps the new files and takes over, and the page says
// so, reloaded into the new version when that loses nothing the user did.

const Updated_Key = 'glyphora.updated';
const Updated_Notice = '新しい版に更新しました。';
const Reload_Notice = '新しい版を取り込みました。ページを開き直すと新しい版になります。';

const notice = () => document.getElementById('notice');

// The worker that answers for the page: one taking over from another is a
// new version; the first to take over (the first visit's) is not.
let answering = 'serviceWorker' in navigator ? navigator.serviceWorker.controller : null;

function takeFlag() {
  try {
    const flagged = sessionStorage.getItem(Updated_Key) !== null;
    sessionStorage.removeItem(Updated_Key);
    return flagged;
  } catch (ignored) {
    return false;
  }
}

function flagUpdated() {
  try {
    sessionStorage.setItem(Updated_Key, '1');
    return true;
  } catch (ignored) {
    return false;
  }
}

// Listens from the start, as the browser may look for a new version as soon
// as the page is opened. `canReload()` says whether reloading now would lose
// nothing the user did (a picture chosen stays only in this page).
export function followVersions(canReload) {
  if (takeFlag()) notice().textContent = Updated_Notice;
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    const before = answering;
    answering = navigator.serviceWorker.controller;
    if (!before) return;  // the first visit: the site is kept from now on
    if (canReload() && flagUpdated()) {
      location.reload();
    } else {
      notice().textContent = Reload_Notice;
    }
  });
}

// Registered once the first art is shown, so that keeping the site's files
// does not hold back the page's own loading.
export function keepOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('service-worker.js').catch((problem) => {
    // Without a network the worker kept goes on answering; the browser looks
    // for a new version at the next visit.
    console.warn('glyphora: the service worker was not registered:', String(problem));
  });
}
