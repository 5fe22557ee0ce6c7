// A minimal stand-in for the page's window, enough to run the injected scripts in Node with its
// own WHATWG URL: location, referrer, session storage, a clock, the shell's page interface and
// message listeners.
import {readFileSync} from 'node:fs';

export function scriptText(envName) {
  const path = process.env[envName];
  if (!path) throw new Error(`${envName} is not set`);
  return readFileSync(path, 'utf8');
}

export const bridgeText = () => scriptText('ORVAK_DESKTOP_BRIDGE_JS');
export const guardText = () => scriptText('ORVAK_SCOPE_GUARD_JS');
export const makerDomain = () => process.env.ORVAK_MAKER_DOMAIN;

// Session storage backed by a Map; `mode` 'throws' makes reading window.sessionStorage throw (as
// when storage is switched off), 'write-fails' makes setItem throw (as when it is full).
export class MemoryStorage {
  constructor(mode = 'ok') {
    this.items = new Map();
    this.mode = mode;
  }
  getItem(key) { return this.items.has(key) ? this.items.get(key) : null; }
  setItem(key, value) {
    if (this.mode === 'write-fails') throw new Error('QuotaExceededError');
    this.items.set(key, String(value));
  }
}

export function makeWindow({
  href = 'https://app.orvak.test/',
  referrer = '',
  panelUrl,
  storage = new MemoryStorage(),
  inner = false,
  origin,
  referrerThrows = false,
  replaceThrows = false
} = {}) {
  const replaced = [];
  const listeners = [];
  const posted = [];
  const win = {
    URL,
    location: {
      href,
      origin: new URL(href).origin,
      replace(address) {
        if (replaceThrows) throw new Error('navigation refused');
        replaced.push(String(address));
      },
    },
    addEventListener(type, fn) { listeners.push({type, fn}); },
    postMessage(data, targetOrigin) { posted.push({to: 'self', data, targetOrigin}); },
  };
  win.origin = origin ?? win.location.origin;
  win.document = {};
  Object.defineProperty(win.document, 'referrer', {
    get() {
      if (referrerThrows) throw new Error('no referrer');
      return referrer;
    },
  });
  Object.defineProperty(win, 'sessionStorage', {
    get() {
      if (storage.mode === 'throws') throw new Error('SecurityError');
      return storage;
    },
  });
  win.top = inner ? {} : win;
  if (panelUrl !== undefined) win.__OV_PANEL_URL = panelUrl;
  return {win, replaced, listeners, posted, storage};
}

// Runs a script text as the webview would, with `window` and the page clock supplied.
export function runScript(text, win, now = () => 0) {
  const clock = {now};
  new Function('window', 'Date', text)(win, clock);
}

export const flush = () => new Promise((resolve) => setImmediate(resolve));
