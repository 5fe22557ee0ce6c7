// Desktop bridge: answers the panels' orvak.tts.* messages with the shell's speech commands
// and marks the page as running inside the desktop shell. Runs at document start in the top
// frame; nothing it does may throw into the page or report a failed command back to it.
(function() {
'use strict';
var w = window;
try {
  if (w.__ORVAK_DESKTOP_BRIDGE_INSTALLED__) return;
  w.__ORVAK_DESKTOP_BRIDGE_INSTALLED__ = true;
  w.__ORVAK_DESKTOP__ = true;
} catch (e) {
  return;
}

// Filled in by the build from its maker's-domain setting.
var MAKER_DOMAIN = '@ORVAK_MAKER_DOMAIN@';
var TYPE_PREFIX = 'orvak.tts.';
var TEXT_LIMIT = 400;
var DEFAULT_LANG = 'fa-IR';
var DEFAULT_RATE = 1.0;

// Taken before the page's own scripts run, so a page that replaces them later cannot
// change what the bridge trusts.
var URLCtor = w.URL;
var trim = String.prototype.trim;

var probed = false;
var available = false;

function noop() {}

// Answers the promise of the command's reply, or undefined when the shell's page interface
// is missing or the call throws.
function invoke(cmd, args) {
  try {
    var shell = w.__ORVAK_SHELL__;
    var core = shell && shell.core;
    var fn = core && core.invoke;
    if (typeof fn !== 'function') return undefined;
    return fn.call(core, cmd, args);
  } catch (e) {
    return undefined;
  }
}

// Fire and forget: a failed call is not reported, not even as an unhandled rejection.
function invokeQuietly(cmd, args) {
  var p = invoke(cmd, args);
  try {
    if (p && typeof p.then === 'function') p.then(noop, noop);
  } catch (e) {
  }
}

function answer(cb, value) {
  try {
    cb(value);
  } catch (e) {
  }
}

// Calls cb with whether native speech exists; asks the shell at most once per page.
function probe(cb) {
  if (probed) {
    answer(cb, available);
    return;
  }
  probed = true;
  var p = invoke('tts_available', {});
  if (!p || typeof p.then !== 'function') {
    available = false;
    answer(cb, false);
    return;
  }
  try {
    p.then(
        function(value) {
          available = !!value;
          answer(cb, available);
        },
        function() {
          available = false;
          answer(cb, false);
        });
  } catch (e) {
    available = false;
    answer(cb, false);
  }
}

function ownOrigin() {
  try {
    var o = w.origin;
    if (typeof o === 'string') return o;
    return String(w.location.origin);
  } catch (e) {
    return undefined;
  }
}

function endsWith(text, suffix) {
  return text.length >= suffix.length && text.slice(text.length - suffix.length) === suffix;
}

function trustedOrigin(origin) {
  if (typeof origin !== 'string') return false;
  if (origin === ownOrigin()) return true;
  var host;
  try {
    host = new URLCtor(origin).hostname;
  } catch (e) {
    return false;
  }
  if (host === 'localhost' || host === '127.0.0.1') return true;
  return MAKER_DOMAIN !== '' && (host === MAKER_DOMAIN || endsWith(host, '.' + MAKER_DOMAIN));
}

// The text's first units; a cut through a surrogate pair leaves half a character, which no
// command call can carry (JSON readers refuse a lone surrogate), so that half goes too.
function cutText(text) {
  var cut = text.slice(0, TEXT_LIMIT);
  var last = cut.charCodeAt(cut.length - 1);
  if (cut.length === TEXT_LIMIT && last >= 0xD800 && last <= 0xDBFF) cut = cut.slice(0, -1);
  return cut;
}

function speak(data) {
  var text = typeof data.text === 'string' ? trim.call(cutText(data.text)) : '';
  if (text === '') return;
  var lang = typeof data.lang === 'string' ? data.lang : DEFAULT_LANG;
  var rate = data.rate;
  if (!(typeof rate === 'number' && rate > 0 && rate <= 2)) rate = DEFAULT_RATE;
  probe(function(ok) {
    if (ok) invokeQuietly('tts_speak', {text: text, lang: lang, rate: rate});
  });
}

function stop() {
  if (available) invokeQuietly('tts_stop', {});
}

function ping(ev) {
  var source = ev.source;
  var origin = ev.origin;
  probe(function(ok) {
    if (!ok) return;
    try {
      var target = source || w;
      target.postMessage({type: 'orvak.tts.pong'}, origin === 'null' ? '*' : origin);
    } catch (e) {
    }
  });
}

function onMessage(ev) {
  try {
    var data = ev.data;
    if (!data) return;
    var type = data.type;
    if (typeof type !== 'string' || type.slice(0, TYPE_PREFIX.length) !== TYPE_PREFIX) return;
    if (!trustedOrigin(ev.origin)) return;
    if (type === 'orvak.tts.speak') {
      speak(data);
    } else if (type === 'orvak.tts.stop') {
      stop();
    } else if (type === 'orvak.tts.ping') {
      ping(ev);
    }
  } catch (e) {
  }
}

try {
  w.addEventListener('message', onMessage);
} catch (e) {
}
})();
