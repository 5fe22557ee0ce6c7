// The scope guard's target rule, run from the real script text through __ovScopeTarget.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {guardText, makeWindow, runScript} from './page_window.mjs';

const O = 'https://app.orvak.test';
const START = `${O}/app/dictionary?standalone=1&sv=1.0.0.15`;

function targetRule() {
  const {win} = makeWindow({inner: true});  // an inner frame only installs the function
  runScript(guardText(), win);
  return win.__ovScopeTarget;
}

// [name, start, here, referrer, expected answer]
const cases = [
  ['root without query', START, `${O}/`, '', START],
  ['origin without a path', START, O, '', START],
  ['/home', START, `${O}/home`, '', START],
  ['/index.htm', START, `${O}/index.htm`, '', START],
  ['/index.html', START, `${O}/index.html`, '', START],
  ['/index.html with an unrelated query', START, `${O}/index.html?x=1`, '', START],
  ['/Home is not an entry path', START, `${O}/Home`, '', ''],
  ['/home/ is not an entry path', START, `${O}/home/`, '', ''],
  ['fragment plays no part', START, `${O}/#/app/dictionary`, '', START],
  ['root with auth', START, `${O}/?auth=abc`, '', ''],
  ['root with an empty next', START, `${O}/?next=`, '', ''],
  ['root with a bare ticket key', START, `${O}/?ticket`, '', ''],
  ['other page with ticket, root referrer', START, `${O}/app/other?ticket=1`, `${O}/`, ''],
  ...['redirect', 'share', 'orvak_sso', 'signin', 'login'].map(
      (key) => [`root with ${key}`, START, `${O}/?a=1&${key}=x`, '', '']),
  ['own panel', START, `${O}/app/dictionary`, `${O}/`, ''],
  ['own panel with a slash', START, `${O}/app/dictionary/`, `${O}/`, ''],
  ['inside own panel', START, `${O}/app/dictionary/word/1`, `${O}/`, ''],
  ['own panel with its own query', START, `${O}/app/dictionary?standalone=1`, '', ''],
  ['/app/dictionaryx without referrer', START, `${O}/app/dictionaryx`, '', ''],
  ['/app/dictionaryx from root', START, `${O}/app/dictionaryx`, `${O}/`, START],
  ['/app/dictionaryx from /home', START, `${O}/app/dictionaryx`, `${O}/home`, START],
  ['other panel from root', START, `${O}/app/other`, `${O}/`, START],
  ['other panel from root with a query', START, `${O}/app/other`, `${O}/?auth=1`, START],
  ['other panel from own panel', START, `${O}/app/other`, `${O}/app/dictionary/x`, ''],
  ['other panel from another origin', START, `${O}/app/other`, 'https://evil.example/', ''],
  ['other panel from root over http', START, `${O}/app/other`, 'http://app.orvak.test/', ''],
  ['other panel from /Home', START, `${O}/app/other`, `${O}/Home`, ''],
  ['other panel, referrer not an address', START, `${O}/app/other`, 'not an address', ''],
  ['another host', START, 'https://evil.example/', '', ''],
  ['a subdomain', START, 'https://www.app.orvak.test/', '', ''],
  ['same host over http', START, 'http://app.orvak.test/', '', ''],
  ['same host on another port', START, 'https://app.orvak.test:8443/', '', ''],
  ['same host on its default port', START, 'https://app.orvak.test:443/', '', START],
  ['browser panel start', `${O}/app/browser`, `${O}/`, '', ''],
  ['browser panel start, other panel from root', `${O}/app/browser?x=1`, `${O}/app/a`, `${O}/`, ''],
  ['start outside /app/', `${O}/dictionary`, `${O}/`, '', ''],
  ['start /app/ without a name', `${O}/app/`, `${O}/`, '', ''],
  ['start /app//x', `${O}/app//x`, `${O}/`, '', ''],
  ['start /apps/x', `${O}/apps/x`, `${O}/`, '', ''],
  ['start deep in its panel', `${O}/app/dictionary/word/3`, `${O}/app/dictionary`, '', ''],
  [
    'start deep in its panel, from root', `${O}/app/dictionary/word/3`, `${O}/`, '',
    `${O}/app/dictionary/word/3`
  ],
  ['start not an address', 'app/dictionary', `${O}/`, '', ''],
  ['here not an address', START, '/', '', ''],
  [
    'start normalised', 'HTTPS://APP.Orvak.TEST:443/app/dictionary', `${O}/`, '',
    `${O}/app/dictionary`
  ],
  [
    'start with a port', 'https://localhost:8443/app/dictionary', 'https://localhost:8443/', '',
    'https://localhost:8443/app/dictionary'
  ],
  [
    'start with a port, here without', 'https://localhost:8443/app/dictionary',
    'https://localhost/', '', ''
  ],
  ['opaque origins are never the same', 'data:x/app/y', 'data:/', '', ''],
  ['non-special scheme', 'orvak://localhost/app/dictionary', 'orvak://localhost/', '', ''],
];

test('target rule table', () => {
  const rule = targetRule();
  for (const [name, start, here, referrer, expected] of cases) {
    assert.equal(rule(start, here, referrer), expected, name);
  }
});

test('the rule never throws at its callers', () => {
  const rule = targetRule();
  const hostile = {toString() { throw new Error('boom'); }};
  assert.equal(rule(undefined, undefined, undefined), '');
  assert.equal(rule(hostile, `${O}/`, ''), '');
  assert.equal(rule(START, `${O}/app/other`, hostile), '');
});
