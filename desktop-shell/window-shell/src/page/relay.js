// The relay: runs in the shell's private script world, in the top frame only, at document start.
// Only this world can see the message handler, so every command call passes through here, and
// the caller's address is read here, from the frame's own location, where the page cannot
// change what it says.
//
// A call arrives as "<id>\n<call JSON>" and goes on as [location.href, call JSON]; the answer
// goes back as "<id>\n=<JSON>" or "<id>\n!<error text>". The call text is not parsed here: the
// native side does that once. Nor is it joined to the address: a slice shares the text, a joined
// string would be one more copy of an update chunk's megabyte.
(() => {
  'use strict';
  const handler = window.webkit.messageHandlers.shellCall;
  const CALL = '__orvak_shell_call';
  const REPLY = '__orvak_shell_reply';
  const EVENT = '__orvak_shell_event';
  const ID = /^[0-9]{1,15}$/;
  const answer = (text) => window.dispatchEvent(new CustomEvent(REPLY, {detail: text}));
  const errorText = (e) =>
      (e !== null && typeof e === 'object' && 'message' in e) ? String(e.message) : String(e);

  window.addEventListener(CALL, (event) => {
    const text = event.detail;
    if (typeof text !== 'string') return;
    const cut = text.indexOf('\n');
    const id = text.slice(0, cut);
    if (cut < 1 || !ID.test(id)) return;
    handler.postMessage([window.location.href, text.slice(cut + 1)])
        .then(
            (value) => answer(id + '\n=' + (typeof value === 'string' ? value : 'null')),
            (e) => answer(id + '\n!' + errorText(e)));
  });

  // The native side evaluates calls of this function in this world to deliver an event.
  window.__shellRelayDeliver = (text) => window.dispatchEvent(new CustomEvent(EVENT, {detail: text}));
})();
