// The relay: runs in the shell's private script world, in the top frame only, at document start.
// Only this world can see the message handler, so every command call passes through here, and
// the caller's address is read here, from the frame's own location, where the page cannot
// change what it says.
//
// A call arrives as "<id>\n<name>\n<arguments>" and goes on with the frame's address, as the one
// string "<address>\n<name>\n<arguments>". A long call goes as two messages: its head
// "<address>\n<name>" to a handler without a reply, then its arguments alone, the string the
// page made: joined, they would copy an update chunk's megabyte once more, and in an array
// WebKit copies it again; apart, the native side can refuse the call before it converts the
// arguments. They are not parsed here.
// A long call's arguments may come just before it, in an event of their own, the call's text
// then ending after the name's line: they go on as they came, never joined or split.
// The answer goes back as "<id>\n=<JSON>" or "<id>\n!<error text>".
(() => {
  'use strict';
  const handler = window.webkit.messageHandlers.shellCall;
  const headHandler = window.webkit.messageHandlers.shellCallHead;
  const CALL = '__orvak_shell_call';
  const REPLY = '__orvak_shell_reply';
  const EVENT = '__orvak_shell_event';
  const ARGUMENTS = '__orvak_shell_arguments';
  const ID = /^[0-9]{1,15}$/;
  // Joining copies the call: measured, two messages win from about 8,000 characters on.
  const LONG = 1 << 13;
  // @insert crossing.js
  const answer = (text) => send(REPLY, text);
  const errorText = (e) =>
      (e !== null && typeof e === 'object' && 'message' in e) ? String(e.message) : String(e);

  // The arguments of the next call, when they came apart; any call takes them away.
  let held = null;
  window.addEventListener(ARGUMENTS, (event) => {
    held = typeof event.detail === 'string' ? event.detail : null;
  });

  window.addEventListener(CALL, (event) => {
    const text = event.detail;
    const apart = held;
    held = null;
    if (typeof text !== 'string') return;
    const cut = text.indexOf('\n');
    const id = text.slice(0, cut);
    if (cut < 1 || !ID.test(id)) return;
    const href = window.location.href;
    const call = text.slice(cut + 1);
    const takes = apart !== null && call.endsWith('\n');
    const name = takes ? call.length - 1 : call.length < LONG ? -1 : call.indexOf('\n');
    let posted;
    if (name < 0) {
      posted = handler.postMessage(href + '\n' + call);
    } else {
      headHandler.postMessage(href + '\n' + call.slice(0, name));
      posted = handler.postMessage(takes ? apart : call.slice(name + 1));
    }
    posted.then(
            (value) => answer(id + '\n=' + (typeof value === 'string' ? value : 'null')),
            (e) => answer(id + '\n!' + errorText(e)));
  });

  // The native side evaluates calls of this function in this world to deliver an event.
  window.__shellRelayDeliver = (text) => send(EVENT, text);
})();
