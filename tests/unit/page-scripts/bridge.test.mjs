// The desktop bridge, run from the real script text: whom it trusts, what it passes to the
// speech commands, its one probe per page and its pong.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {bridgeText, flush, makerDomain, makeWindow, runScript} from './page_window.mjs';

const OWN = 'https://app.orvak.test';

// A page with the bridge and a shell whose tts_available answers `available` (a value, a
// rejection when it is an Error, or `invoke` replaced as a whole).
function bridgePage({available = true, invoke, origin, shell = true} = {}) {
  const page = makeWindow({href: `${OWN}/app/dictionary`, origin});
  page.calls = [];
  if (shell) {
    page.win.__ORVAK_SHELL__ = {
      core: {
        invoke: invoke ?? ((cmd, args) => {
                  page.calls.push([cmd, args]);
                  if (cmd === 'tts_available') {
                    return available instanceof Error ? Promise.reject(available) :
                                                        Promise.resolve(available);
                  }
                  return Promise.reject('refused by the test');  // a failure the page must not see
                }),
      },
    };
  }
  runScript(bridgeText(), page.win);
  page.send = (data, {origin = OWN, source} = {}) => {
    for (const l of page.listeners) l.fn({data, origin, source});
  };
  page.names = () => page.calls.map(([cmd]) => cmd);
  return page;
}

// A window that records what is posted to it.
function sourceWindow() {
  const posted = [];
  return {posted, postMessage(data, targetOrigin) { posted.push({data, targetOrigin}); }};
}

test('installs its marks and one listener, once', () => {
  const page = bridgePage();
  runScript(bridgeText(), page.win);
  assert.equal(page.win.__ORVAK_DESKTOP_BRIDGE_INSTALLED__, true);
  assert.equal(page.win.__ORVAK_DESKTOP__, true);
  assert.deepEqual(page.listeners.map((l) => l.type), ['message']);
});

test('trusted senders', async () => {
  const m = makerDomain();
  // [name, origin, page origin or undefined, trusted]
  const cases = [
    ['own origin', OWN, undefined, true],
    ['maker domain itself', `https://${m}`, undefined, true],
    ['maker subdomain over http', `http://www.${m}`, undefined, true],
    ['deep maker subdomain on a port', `https://a.b.${m}:8443`, undefined, true],
    ['localhost on a port', 'http://localhost:5173', undefined, true],
    ['127.0.0.1', 'http://127.0.0.1:1', undefined, true],
    ['null from a sandboxed frame', 'null', undefined, false],
    ['null on a null page', 'null', 'null', true],
    ['foreign origin', 'https://evil.example', undefined, false],
    ['maker domain as a prefix', `https://${m}.evil.example`, undefined, false],
    ['maker domain without the dot', `https://evil${m}`, undefined, false],
    ['another loopback address', 'http://127.0.0.2', undefined, false],
    ['not an origin', 'garbage', undefined, false],
  ];
  for (const [name, origin, pageOrigin, trusted] of cases) {
    const page = bridgePage({origin: pageOrigin});
    const source = sourceWindow();
    page.send({type: 'orvak.tts.ping'}, {origin, source});
    await flush();
    assert.deepEqual(page.names(), trusted ? ['tts_available'] : [], name);
    assert.equal(source.posted.length, trusted ? 1 : 0, name);
  }
});

test('ignores what is not an orvak.tts message, without an origin test', async () => {
  const page = bridgePage();
  for (const data
           of [null, 0, '', 'orvak.tts.ping', {type: 5}, {type: 'orvak.ttsx.ping'}, {type: 'other'},
               {type: 'orvak.tts.unknown'}]) {
    page.send(data);
  }
  await flush();
  assert.deepEqual(page.calls, []);
});

test('speak arguments', async () => {
  const text500 = ' '.repeat(10) + 'a'.repeat(385) + ' \n\t\u00a0\u2028' +
      'b'.repeat(100);
  // [name, message keys, expected tts_speak arguments]
  const cases = [
    [
      'cut to 400 units, then trimmed', {text: text500},
      {text: 'a'.repeat(385), lang: 'fa-IR', rate: 1}
    ],
    [
      'a cut through a surrogate pair drops the half', {text: 'c'.repeat(399) + '\u{1F600}'},
      {text: 'c'.repeat(399), lang: 'fa-IR', rate: 1}
    ],
    [
      'a whole pair at the end stays', {text: 'c'.repeat(398) + '\u{1F600}x'},
      {text: 'c'.repeat(398) + '\u{1F600}', lang: 'fa-IR', rate: 1}
    ],
    ['no lang gives fa-IR', {text: 'x'}, {text: 'x', lang: 'fa-IR', rate: 1}],
    ['empty lang stays empty', {text: 'x', lang: ''}, {text: 'x', lang: '', rate: 1}],
    ['lang not a text', {text: 'x', lang: 5}, {text: 'x', lang: 'fa-IR', rate: 1}],
    ['rate 2 stays', {text: 'x', rate: 2}, {text: 'x', lang: 'fa-IR', rate: 2}],
    ['rate 0.5 stays', {text: 'x', rate: 0.5}, {text: 'x', lang: 'fa-IR', rate: 0.5}],
    ...[0, -1, NaN, 2.01, Infinity, '1.5', null].map(
        (rate) =>
            [`rate ${String(rate)} becomes 1`, {text: 'x', rate},
             {text: 'x', lang: 'fa-IR', rate: 1}]),
  ];
  for (const [name, keys, expected] of cases) {
    const page = bridgePage();
    page.send({type: 'orvak.tts.ping'});  // settle the probe first
    await flush();
    page.send({type: 'orvak.tts.speak', ...keys});
    await flush();
    assert.deepEqual(page.calls.slice(1), [['tts_speak', expected]], name);
  }
});

test('an empty or blank speak starts nothing, not even the probe', async () => {
  const page = bridgePage();
  for (const text of ['', ' \n\t ', undefined, 7]) page.send({type: 'orvak.tts.speak', text});
  await flush();
  assert.deepEqual(page.calls, []);
});

test('one probe per page; a speak while it is pending is dropped', async () => {
  const page = bridgePage();
  page.send({type: 'orvak.tts.speak', text: 'first'});
  page.send({type: 'orvak.tts.speak', text: 'while pending'});
  await flush();
  page.send({type: 'orvak.tts.speak', text: 'third'});
  page.send({type: 'orvak.tts.ping'});
  await flush();
  assert.deepEqual(page.calls.map(([cmd, args]) => [cmd, args.text]), [
    ['tts_available', undefined],
    ['tts_speak', 'first'],
    ['tts_speak', 'third'],
  ]);
});

test('without native speech: no speech, no pong, no stop', async () => {
  // [name, bridge options]
  const cases = [
    ['probe answers false', {available: false}],
    ['probe answers a falsy value', {available: 0}],
    ['probe rejects', {available: new Error('refused')}],
    ['no shell interface', {shell: false}],
    [
      'invoke throws', {
        invoke: () => {
          throw new Error('boom');
        }
      }
    ],
    ['invoke answers no promise', {invoke: () => true}],
  ];
  for (const [name, options] of cases) {
    const page = bridgePage(options);
    const source = sourceWindow();
    page.send({type: 'orvak.tts.ping'}, {source});
    await flush();
    page.send({type: 'orvak.tts.ping'}, {source});
    page.send({type: 'orvak.tts.speak', text: 'x'});
    page.send({type: 'orvak.tts.stop'});
    await flush();
    assert.deepEqual(source.posted, [], name);
    assert.deepEqual(page.calls.filter(([cmd]) => cmd !== 'tts_available'), [], name);
    assert.ok(page.calls.length <= 1, name);
  }
});

test('stop calls tts_stop only once the probe said yes', async () => {
  const page = bridgePage();
  page.send({type: 'orvak.tts.stop'});
  await flush();
  assert.deepEqual(page.calls, [], 'a stop before the probe neither calls nor probes');
  page.send({type: 'orvak.tts.ping'});
  await flush();
  page.send({type: 'orvak.tts.stop'});
  await flush();
  assert.deepEqual(page.names(), ['tts_available', 'tts_stop']);
});

test(
    'pong goes to the sender with its origin, "*" for null, own window without a source',
    async () => {
      const page = bridgePage({origin: 'null'});
      const a = sourceWindow();
      const b = sourceWindow();
      page.send({type: 'orvak.tts.ping'}, {origin: 'null', source: a});
      await flush();
      page.send({type: 'orvak.tts.ping'}, {origin: 'http://localhost:3000', source: b});
      page.send({type: 'orvak.tts.ping'}, {origin: 'null'});
      assert.deepEqual(a.posted, [{data: {type: 'orvak.tts.pong'}, targetOrigin: '*'}]);
      assert.deepEqual(
          b.posted, [{data: {type: 'orvak.tts.pong'}, targetOrigin: 'http://localhost:3000'}]);
      assert.deepEqual(
          page.posted, [{to: 'self', data: {type: 'orvak.tts.pong'}, targetOrigin: '*'}]);
    });

test('no exception reaches the page', async () => {
  const page = bridgePage();
  const throwingSource = {postMessage() { throw new Error('detached'); }};
  const hostile = {get type() { throw new Error('getter'); }};
  assert.doesNotThrow(() => {
    page.send(hostile);
    page.send({type: 'orvak.tts.ping'}, {source: throwingSource});
  });
  await flush();
  assert.doesNotThrow(() => page.send({type: 'orvak.tts.ping'}, {source: throwingSource}));
  // tts_speak's rejection (see bridgePage) must not surface as an unhandled rejection.
  page.send({type: 'orvak.tts.speak', text: 'x'});
  await flush();
  await flush();
});
