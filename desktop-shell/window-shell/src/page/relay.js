// The relay: runs in the shell's private script world, in the top frame only, at document start.
// Only this world can see the message handler, so every command call passes through here, and
// the caller's address is read here, from the frame's own location, where the page cannot
// change what it says.
(() => {
  'use strict';
  const handler = window.webkit.messageHandlers.shellCall;
  const CALL = '__orvak_shell_call';
  const REPLY = '__orvak_shell_reply';
  const EVENT = '__orvak_shell_event';
  const answer = (text) => window.dispatchEvent(new CustomEvent(REPLY, {detail: text}));
  const errorText = (e) =>
      (e !== null && typeof e === 'object' && 'message' in e) ? String(e.message) : String(e);

  window.addEventListener(CALL, (event) => {
    const text = event.detail;
    if (typeof text !== 'string') return;
    let call;
    try {
      call = JSON.parse(text);
    } catch (_) {
      return;
    }
    if (call === null || typeof call !== 'object' || !Number.isSafeInteger(call.id)) return;
    const id = call.id;
    let message;
    try {
      message = JSON.stringify(
          {cmd: call.cmd, args: call.args, bytes: call.bytes, url: window.location.href});
    } catch (e) {
      answer(JSON.stringify({id, err: 'malformed call: ' + errorText(e)}));
      return;
    }
    handler.postMessage(message).then(
        // The native side answers a JSON text; it is spliced in unparsed.
        (value) => answer('{"id":' + id + ',"ok":' + (typeof value === 'string' ? value : 'null') + '}'),
        (e) => answer(JSON.stringify({id, err: errorText(e)})));
  });

  // The native side evaluates calls of this function in this world to deliver an event.
  window.__shellRelayDeliver = (text) => window.dispatchEvent(new CustomEvent(EVENT, {detail: text}));
})();
