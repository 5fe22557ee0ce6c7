// The scope guard as the page runs it: bounce counting in session storage, the address-carried
// fallback, and the cases where it must do nothing.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {guardText, makeWindow, MemoryStorage, runScript} from './page_window.mjs';

const O = 'https://app.orvak.test';
const START = `${O}/app/dictionary?standalone=1&sv=1.0.0.15`;
const KEY = 'orvak.scope.bounce';

// One page load of the launcher root at `now`, sharing `storage` with earlier loads.
function loadRoot(storage, now, href = `${O}/`) {
  const page = makeWindow({href, panelUrl: START, storage});
  runScript(guardText(), page.win, () => now);
  return page;
}

test('three bounces in a row, a fourth refused, again after 15 s without one', () => {
  const storage = new MemoryStorage();
  for (const now of [1000, 6000, 11000]) {
    assert.deepEqual(loadRoot(storage, now).replaced, [START], `bounce at ${now}`);
  }
  assert.equal(storage.getItem(KEY), '{"n":3,"t":11000}');
  assert.deepEqual(loadRoot(storage, 11000 + 14999).replaced, [], 'fourth within 15 s');
  assert.equal(storage.getItem(KEY), '{"n":3,"t":11000}', 'a refusal writes nothing');
  assert.deepEqual(loadRoot(storage, 11000 + 15000).replaced, [START], '15 s after the last');
  assert.equal(storage.getItem(KEY), '{"n":1,"t":26000}');
});

test('what counts in a stored record', () => {
  // [name, stored text, now, bounces made before this one]
  const cases = [
    ['a record from the future counts', '{"n":3,"t":90000}', 1000, 3],
    ['a fractional count is truncated', '{"n":2.9,"t":1000}', 2000, 2],
    ['a count of 3.5 is 3', '{"n":3.5,"t":1000}', 2000, 3],
    ['t as a text starts afresh', '{"n":5,"t":"1000"}', 2000, 0],
    ['n missing starts afresh', '{"t":1000}', 2000, 0],
    ['null record starts afresh', 'null', 2000, 0],
    ['an empty stored text starts afresh', '', 2000, 0],
  ];
  for (const [name, stored, now, before] of cases) {
    const storage = new MemoryStorage();
    storage.items.set(KEY, stored);
    const {replaced} = loadRoot(storage, now);
    if (before >= 3) {
      assert.deepEqual(replaced, [], name);
    } else {
      assert.deepEqual(replaced, [START], name);
      assert.equal(storage.getItem(KEY), JSON.stringify({n: before + 1, t: now}), name);
    }
  }
});

test('fallback counter in the address when session storage cannot be used', () => {
  // [name, storage, current address, expected navigation or null]
  const cases = [
    ['storage throws, first bounce', new MemoryStorage('throws'), `${O}/`, `${START}&ovb=1`],
    ['storage throws, second bounce', new MemoryStorage('throws'), `${O}/?ovb=1`, `${START}&ovb=2`],
    ['storage throws, third refused', new MemoryStorage('throws'), `${O}/?x=1&ovb=2`, null],
    ['ovb must follow ? or &', new MemoryStorage('throws'), `${O}/?xovb=5`, `${START}&ovb=1`],
    ['ovb needs digits', new MemoryStorage('throws'), `${O}/?ovb=&ovb=1`, `${START}&ovb=2`],
    ['write fails', new MemoryStorage('write-fails'), `${O}/`, `${START}&ovb=1`],
  ];
  for (const [name, storage, href, expected] of cases) {
    const {replaced} = loadRoot(storage, 1000, href);
    assert.deepEqual(replaced, expected === null ? [] : [expected], name);
  }
  const broken = new MemoryStorage();
  broken.items.set(KEY, '{not json');
  assert.deepEqual(loadRoot(broken, 1000).replaced, [`${START}&ovb=1`], 'record not JSON');
});

test('the fallback replaces an ovb parameter of the start address', () => {
  const start = `${O}/app/dictionary?ovb=7&a=1&ovb=8`;
  const page = makeWindow({href: `${O}/`, panelUrl: start, storage: new MemoryStorage('throws')});
  runScript(guardText(), page.win);
  assert.deepEqual(page.replaced, [`${O}/app/dictionary?ovb=1&a=1`]);
});

test('does nothing without a panel address, in inner frames, or off the launcher', () => {
  const cases = [
    ['no __OV_PANEL_URL', {href: `${O}/`}],
    ['empty __OV_PANEL_URL', {href: `${O}/`, panelUrl: ''}],
    ['__OV_PANEL_URL not a text', {href: `${O}/`, panelUrl: {toString: () => START}}],
    ['inner frame', {href: `${O}/`, panelUrl: START, inner: true}],
    ['own panel', {href: `${O}/app/dictionary/w`, panelUrl: START}],
  ];
  for (const [name, options] of cases) {
    const page = makeWindow(options);
    runScript(guardText(), page.win, () => 1000);
    assert.deepEqual(page.replaced, [], name);
    assert.equal(page.storage.items.size, 0, name);
    assert.equal(page.win.__OV_SCOPE_GUARD__, true, name);
    assert.equal(typeof page.win.__ovScopeTarget, 'function', name);
  }
});

test('follows the referrer and survives a referrer that cannot be read', () => {
  const fromRoot = makeWindow({href: `${O}/app/other`, referrer: `${O}/`, panelUrl: START});
  runScript(guardText(), fromRoot.win);
  assert.deepEqual(fromRoot.replaced, [START]);

  const unreadable = makeWindow({href: `${O}/app/other`, referrerThrows: true, panelUrl: START});
  runScript(guardText(), unreadable.win);
  assert.deepEqual(unreadable.replaced, []);
});

test('a second copy of the text in the same page does nothing', () => {
  const page = makeWindow({href: `${O}/`, panelUrl: START});
  runScript(guardText(), page.win, () => 1000);
  runScript(guardText(), page.win, () => 2000);
  assert.deepEqual(page.replaced, [START]);
  assert.equal(page.storage.getItem(KEY), '{"n":1,"t":1000}');
});

test('no exception reaches the page', () => {
  const refused = makeWindow({href: `${O}/`, panelUrl: START, replaceThrows: true});
  assert.doesNotThrow(() => runScript(guardText(), refused.win));
  const noStorage = makeWindow(
      {href: `${O}/`, panelUrl: START, storage: new MemoryStorage('throws'), replaceThrows: true});
  assert.doesNotThrow(() => runScript(guardText(), noStorage.win));
});

test('the injected guard text ends without a line feed', () => {
  assert.ok(guardText().endsWith('})();'));
});
