// Round-trip and bulk-transfer measurements run in a page, on the page's clock. The e2e server
// serves the same page to the program and to the bare handler (bench/bare-handler), and the same
// functions measure both, so both figures come from the same code.
//   call(message) -> Promise of the reply      send(base64Text, index) -> Promise
(function () {
  "use strict";
  const now = () => performance.now();
  const rate = (count, ms) => (ms > 0 ? (count * 1000) / ms : 0);

  async function sequential(call, count) {
    const start = now();
    for (let i = 0; i < count; i++) await call({ n: i });
    const ms = now() - start;
    return { count, ms, per_second: rate(count, ms) };
  }

  // Keeps `inFlight` calls outstanding until `total` have been answered.
  function inFlight(call, inFlight, total) {
    return new Promise((resolve, reject) => {
      const start = now();
      let started = 0;
      let answered = 0;
      const next = () => {
        const i = started++;
        call({ n: i }).then(() => {
          answered++;
          if (answered === total) {
            const ms = now() - start;
            resolve({ in_flight: inFlight, count: total, ms, per_second: rate(total, ms) });
          } else if (started < total) {
            next();
          }
        }, reject);
      };
      for (let i = 0; i < Math.min(inFlight, total); i++) next();
    });
  }

  // `bytes` pseudo-random bytes (a fixed sequence) as base64 text.
  function base64Chunk(bytes) {
    let seed = 0x2545f491;
    let binary = "";
    const piece = [];
    for (let i = 0; i < bytes; i++) {
      seed ^= seed << 13; seed ^= seed >>> 17; seed ^= seed << 5;
      piece.push(seed & 0xff);
      if (piece.length === 8192 || i === bytes - 1) {
        binary += String.fromCharCode.apply(null, piece);
        piece.length = 0;
      }
    }
    return btoa(binary);
  }

  // Sends `mib` MiB of package bytes as base64 text in chunks of `chunkBytes` bytes, one after
  // the other, as an update download does.
  async function chunks(send, mib, chunkBytes = 1 << 20) {
    const text = base64Chunk(chunkBytes);
    const count = Math.ceil((mib * (1 << 20)) / chunkBytes);
    const start = now();
    for (let i = 0; i < count; i++) await send(text, i);
    const ms = now() - start;
    return { mib, chunks: count, chunk_bytes: chunkBytes, ms, mib_per_second: rate(mib, ms) };
  }

  // The command path of whichever side loaded the page: the program's page API, or the bare
  // handler's one script message handler carrying JSON text both ways.
  function side() {
    if (window.__ORVAK_SHELL__) {
      return { name: "program", invoke: window.__ORVAK_SHELL__.core.invoke };
    }
    const bare = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.x;
    if (!bare) return null;
    return {
      name: "bare",
      invoke: (cmd, args) => bare.postMessage(JSON.stringify({ cmd, args })).then(JSON.parse),
    };
  }

  window.orvakBench = { sequential, inFlight, chunks, base64Chunk, side };
})();
