// Scope guard: a window of this program shows one panel. When its top frame lands on the
// launcher's entry page of its panel's origin, or on a page that entry page sent it to, the
// guard sends it back to its start address, at most a few times in a row. It never breaks a
// page: every failure leaves the page where it is.
(function() {
'use strict';
var w = window;

var LEAVE_ALONE_KEYS =
    ['auth', 'next', 'redirect', 'share', 'orvak_sso', 'signin', 'login', 'ticket'];
var LAUNCHER_ENTRY_PATHS = ['', '/', '/index.html', '/index.htm', '/home'];
var PANEL_PATH = /^\/app\/[^\/]+/;
var BROWSER_PANEL_PATH = '/app/browser';
var BOUNCE_KEY = 'orvak.scope.bounce';
var BOUNCE_WINDOW_MS = 15000;
var MAX_BOUNCES = 3;
var MAX_FALLBACK_BOUNCES = 2;
var FALLBACK_COUNTER = /[?&]ovb=([0-9]+)/;

var URLCtor = w.URL;

function parse(text) {
  try {
    return new URLCtor(text);
  } catch (e) {
    return null;
  }
}

// Origins compare as scheme, host and port; an opaque origin equals nothing.
function sameOrigin(a, b) { return a.origin !== 'null' && a.origin === b.origin; }

function isLauncherEntry(path) { return LAUNCHER_ENTRY_PATHS.indexOf(path) !== -1; }

function hasLeaveAloneKey(url) {
  var params = url.searchParams;
  for (var i = 0; i < LEAVE_ALONE_KEYS.length; i++) {
    if (params.has(LEAVE_ALONE_KEYS[i])) return true;
  }
  return false;
}

// The address to send the window back to, or '' to leave the page alone.
function scopeTarget(start, here, referrer) {
  var s = parse(start);
  var h = parse(here);
  if (!s || !h) return '';
  if (!sameOrigin(s, h)) return '';
  var m = PANEL_PATH.exec(s.pathname);
  if (!m) return '';
  var own = m[0];
  if (own === BROWSER_PANEL_PATH) return '';
  var p = h.pathname;
  if (p === own || p.slice(0, own.length + 1) === own + '/') return '';
  if (hasLeaveAloneKey(h)) return '';
  if (isLauncherEntry(p)) return s.href;
  if (referrer) {
    var r = parse(referrer);
    if (r && sameOrigin(s, r) && isLauncherEntry(r.pathname)) return s.href;
  }
  return '';
}

function scopeTargetSafe(start, here, referrer) {
  try {
    return scopeTarget(start, here, referrer);
  } catch (e) {
    return '';
  }
}

// Bounces so far in the current run, from the session's record; throws when session storage
// cannot be used or the record is not JSON.
function storedBounces(storage, now) {
  var raw = storage.getItem(BOUNCE_KEY);
  if (!raw) return 0;
  var rec = JSON.parse(raw);
  if (rec && typeof rec === 'object' && typeof rec.t === 'number' &&
      now - rec.t < BOUNCE_WINDOW_MS && typeof rec.n === 'number') {
    return rec.n | 0;
  }
  return 0;
}

// Without session storage the count travels in the address itself.
function bounceWithAddressCounter(here, target) {
  var m = FALLBACK_COUNTER.exec(here);
  var seen = m ? (Number(m[1]) | 0) : 0;
  if (seen >= MAX_FALLBACK_BOUNCES) return;
  var t = new URLCtor(target);
  t.searchParams.set('ovb', String(seen + 1));
  w.location.replace(t.href);
}

function run() {
  if (w.top !== w) return;
  var start = w.__OV_PANEL_URL;
  if (typeof start !== 'string' || start === '') return;
  var here = String(w.location.href);
  var referrer = '';
  try {
    referrer = String(w.document.referrer || '');
  } catch (e) {
    referrer = '';
  }
  var target = scopeTarget(start, here, referrer);
  if (!target) return;
  try {
    var storage = w.sessionStorage;
    var now = Date.now();
    var n = storedBounces(storage, now);
    if (n >= MAX_BOUNCES) return;
    storage.setItem(BOUNCE_KEY, JSON.stringify({n: n + 1, t: now}));
  } catch (e) {
    bounceWithAddressCounter(here, target);
    return;
  }
  w.location.replace(target);
}

try {
  if (w.__OV_SCOPE_GUARD__) return;
  w.__OV_SCOPE_GUARD__ = true;
  w.__ovScopeTarget = scopeTargetSafe;
} catch (e) {
  return;
}
try {
  run();
} catch (e) {
}
})();
