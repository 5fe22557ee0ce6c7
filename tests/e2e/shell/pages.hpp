// The test pages the IPC test serves from the asset scheme.
#pragma once

#include <string_view>

namespace orvak::shell::test_pages {

// The top frame of "main": runs every check and reports the outcomes with one command.
inline constexpr std::string_view main_page = R"html(<!doctype html>
<html><body>
<iframe src="orvak://localhost/frame.html"></iframe>
<iframe src="data:text/html,<script>
  let dispatched = 'no';
  try {
    top.dispatchEvent(new CustomEvent('__orvak_shell_call',
        {detail: '777\n\x22frame_probe\x22\n{}'}));
    dispatched = 'yes';
  } catch (e) {
    dispatched = 'blocked';
  }
  parent.postMessage({frame: 'foreign', api: typeof window.__ORVAK_SHELL__,
      webkit: typeof window.webkit, init: typeof window.__initRan, dispatched}, '*');
</script>"></iframe>
<script>
const frames = new Promise((resolve) => {
  const seen = {};
  window.addEventListener('message', (e) => {
    if (!e.data || !e.data.frame) return;
    seen[e.data.frame] = e.data;
    if (seen.local && seen.foreign) resolve(seen);
  });
});
const S = window.__ORVAK_SHELL__;
const settle = async (p) => {
  try {
    return {ok: await p};
  } catch (e) {
    return {err: e};
  }
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
(async () => {
  const r = {};
  r.initSawApi = window.__initSawApi;
  r.pageSeesHandler = typeof (window.webkit && window.webkit.messageHandlers &&
                              window.webkit.messageHandlers.shellCall);
  r.echo = await settle(S.core.invoke('echo', {a: [1, 'x', {b: null}], u: '\u00e9\u2028\u0000'}));
  r.noArgs = await settle(S.core.invoke('echo'));
  r.fail = await settle(S.core.invoke('fail', {}));
  r.unhandled = await settle(S.core.invoke('granted_unhandled', {}));
  r.refused = await settle(S.core.invoke('not_in_table', {}));
  r.async = await settle(S.core.invoke('async_echo', {v: 5}));
  r.dropped = await settle(S.core.invoke('drop', {}));
  r.bytes = await settle(S.core.invoke('bytes_len', new Uint8Array([1, 2, 3, 250])));
  r.bigLength = (await S.core.invoke('echo', {big: 'x'.repeat(8 * 1024 * 1024)})).big.length;
  const many = await Promise.all(
      Array.from({length: 500}, (_, i) => S.core.invoke('async_echo', {v: i})));
  r.manyInOrder = many.every((v, i) => v.v === i);
  r.notProvided = await settle(S.core.invoke('plugin:menu|no_such_command', {}));
  r.builtinRefused = await settle(S.core.invoke('plugin:window|close', {}));

  const got = [];
  const stop = await S.event.listen('tick', (e) => got.push(e.event + ' ' + JSON.stringify(e.payload)));
  await S.core.invoke('emit_native', {});
  await S.event.emit('tick', {z: 1});
  r.badPayload = await settle(S.core.invoke('plugin:event|emit', {event: 'tick', payload: '{'}));
  await sleep(300);
  await stop();
  await S.core.invoke('emit_native', {});
  await sleep(300);
  r.events = got;

  // Calls a page can forge through the relay's event: garbage gets no answer, a bad call an
  // error.
  window.dispatchEvent(new CustomEvent('__orvak_shell_call', {detail: 'garbage'}));
  window.dispatchEvent(new CustomEvent('__orvak_shell_call', {detail: '1e300\n{}'}));
  window.dispatchEvent(new CustomEvent('__orvak_shell_call', {detail: {id: 1}}));
  const forge = (id, call) => new Promise((resolve) => {
    window.addEventListener('__orvak_shell_reply', function h(e) {
      if (!e.detail.startsWith(id + '\n')) return;
      window.removeEventListener('__orvak_shell_reply', h);
      resolve(e.detail);
    });
    window.dispatchEvent(new CustomEvent('__orvak_shell_call', {detail: id + '\n' + call}));
  });
  r.forged = await forge(424242, '7\n{"url":"https://spoofed.example/"}');
  r.spoofed = await forge(424243, '"caller"\n{"url":"https://spoofed.example/"}');
  // The list decides before the arguments are read: a refused call's are never looked at.
  r.refusedUnread = await forge(424244, '"not_in_table"\n*not base64');
  r.allowedUnreadable = await forge(424245, '"echo"\n*not base64');
  // The same for a call long enough to travel with its arguments apart.
  r.refusedLongUnread = await forge(424246, '"not_in_table"\n*' + '!'.repeat(1 << 17));
  r.allowedLongUnreadable = await forge(424247, '"echo"\n*' + '!'.repeat(1 << 17));
  // Arguments sent apart, as the page API sends long ones: the list still decides first, and
  // held arguments go to the very next call only, never to a later one.
  const apart = (text) =>
      window.dispatchEvent(new CustomEvent('__orvak_shell_arguments', {detail: text}));
  apart('*' + '!'.repeat(1 << 17));
  r.apartRefusedUnread = await forge(424248, '"not_in_table"\n');
  apart('{"held":1}');
  r.apartTaken = await forge(424249, '"echo"\n');
  apart('{"stale":1}');
  r.apartDropped = await forge(424250, '"echo"\n{"fresh":2}');
  r.apartNotKept = await forge(424251, '"echo"\n');
  r.frames = await frames;
  await S.core.invoke('report', r);
})();
</script>
</body></html>
)html";

// Loaded as the first inner frame of the main page, from the same asset scheme and host. A value
// other than "undefined" would mean that the shell's scripts or its message handler reach inner
// frames too. The main page tells this message from the other frame's by "local" and waits for
// both before it sends its report. If this one never came, the report would not be sent, the later
// windows would not open, and the run would end with the watchdog's 99.
inline constexpr std::string_view frame_page = R"html(<!doctype html>
<script>
parent.postMessage({frame: 'local', api: typeof window.__ORVAK_SHELL__,
    webkit: typeof window.webkit, init: typeof window.__initRan}, '*');
</script>
)html";

// A window whose label no grant names: every command but the one granted to all is refused.
inline constexpr std::string_view guest_page = R"html(<!doctype html>
<script>
(async () => {
  const S = window.__ORVAK_SHELL__;
  const r = {api: typeof S};
  try {
    r.echo = await S.core.invoke('echo', {});
  } catch (e) {
    r.echoRefused = e;
  }
  try {
    await S.event.listen('tick', () => {});
  } catch (e) {
    r.listenRefused = e;
  }
  await S.core.invoke('report_guest', r);
})();
</script>
)html";

// Its window closes while a call of the page is still under way.
inline constexpr std::string_view closing_page = R"html(<!doctype html>
<script>
const S = window.__ORVAK_SHELL__;
S.core.invoke('slow_reply', {});
S.core.invoke('close_me', {});
</script>
)html";

}  // namespace orvak::shell::test_pages
