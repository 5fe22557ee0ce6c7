// The sending half of a crossing between the page's world and the relay's, inserted by the build
// into both page scripts where they say "// @insert crossing.js" (inside their own closures, so
// it makes no name of its own in either world).
// One event object, initialised afresh for each crossing: creating a CustomEvent, and its
// wrapper in the other world, costs more than all the rest of a crossing. An event sent while
// it is being dispatched (from a listener) gets an object of its own. Once dispatched, it lets
// go of its text, which may be megabytes.
const shared = document.createEvent('CustomEvent');
let dispatching = false;
const send = (type, detail) => {
  if (dispatching) return window.dispatchEvent(new CustomEvent(type, {detail}));
  dispatching = true;
  try {
    shared.initCustomEvent(type, false, false, detail);
    return window.dispatchEvent(shared);
  } finally {
    shared.initCustomEvent(type, false, false, null);
    dispatching = false;
  }
};
