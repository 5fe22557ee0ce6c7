// The window shell's page-side API, in the page's own world: window.__ORVAK_SHELL__.
// Calls cross to the relay's world as events whose detail is text (objects do not cross worlds,
// text does): "<id>\n<name>\n<arguments>", the name as a JSON string, the arguments as JSON text
// or "*" and the base64 of a bytes payload. Long arguments go just before their call, in an event
// of their own, and the call's own text ends after the name's line: joined, they would make one
// string that the relay could only split by copying all of it.
(() => {
  'use strict';
  if (window.__ORVAK_SHELL__) return;
  const CALL = '__orvak_shell_call';
  const REPLY = '__orvak_shell_reply';
  const EVENT = '__orvak_shell_event';
  const ARGUMENTS = '__orvak_shell_arguments';
  // From here on, arguments go apart (the relay's long form begins here too).
  const LONG = 1 << 13;
  // @insert crossing.js
  const pending = new Map();
  const listeners = new Map();
  let nextCall = 1;
  let nextListener = 1;

  // "<id>\n=<JSON>", "<id>\n=#<base64 of bytes>" or "<id>\n!<error text>", from the relay.
  window.addEventListener(REPLY, (event) => {
    const text = event.detail;
    if (typeof text !== 'string') return;
    const cut = text.indexOf('\n');
    const id = Number(text.slice(0, cut));
    const waiting = pending.get(id);
    if (cut < 1 || !waiting) return;
    pending.delete(id);
    if (text[cut + 1] === '=' && text[cut + 2] === '#') {
      // Bytes: "#" and their base64.
      const binary = atob(text.slice(cut + 3));
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      waiting.resolve(bytes);
    } else if (text[cut + 1] === '=') {
      let value;
      try {
        value = JSON.parse(text.slice(cut + 2));
      } catch (e) {
        waiting.reject('the reply is not JSON');
        return;
      }
      waiting.resolve(value);
    } else {
      waiting.reject(text.slice(cut + 2));
    }
  });

  window.addEventListener(EVENT, (event) => {
    let message;
    try {
      message = JSON.parse(event.detail);
    } catch (_) {
      return;
    }
    for (const [id, listener] of listeners) {
      if (listener.event !== message.event) continue;
      try {
        listener.handler({event: message.event, id, payload: message.payload});
      } catch (e) {
        setTimeout(() => {
          throw e;
        });
      }
    }
  });

  const base64 = (view) => {
    const bytes = new Uint8Array(view.buffer || view, view.byteOffset || 0, view.byteLength);
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  };

  function invoke(cmd, args) {
    return new Promise((resolve, reject) => {
      const id = nextCall++;
      let head;
      let body;
      try {
        body = (args instanceof ArrayBuffer || ArrayBuffer.isView(args))
            ? '*' + base64(args)
            : JSON.stringify(args === undefined ? {} : args) ?? '{}';
        head = id + '\n' + JSON.stringify(String(cmd)) + '\n';
      } catch (e) {
        reject('invalid args for command ' + String(cmd) + ': ' + String(e));
        return;
      }
      pending.set(id, {resolve, reject});
      const apart = body.length >= LONG;
      if (apart) send(ARGUMENTS, body);
      send(CALL, apart ? head : head + body);
    });
  }

  const text = (payload) => JSON.stringify(payload === undefined ? null : payload);

  async function listen(event, handler) {
    const id = nextListener++;
    listeners.set(id, {event, handler});
    try {
      await invoke('plugin:event|listen', {event, handler: id});
    } catch (e) {
      listeners.delete(id);
      throw e;
    }
    return () => unlisten(event, id);
  }

  function unlisten(event, id) {
    listeners.delete(id);
    return invoke('plugin:event|unlisten', {event, eventId: id});
  }

  const emit = (event, payload) => invoke('plugin:event|emit', {event, payload: text(payload)});
  const emitTo = (target, event, payload) =>
      invoke('plugin:event|emit_to', {target, event, payload: text(payload)});

  window.__ORVAK_SHELL__ = {core: {invoke}, event: {listen, unlisten, emit, emitTo}};
})();
