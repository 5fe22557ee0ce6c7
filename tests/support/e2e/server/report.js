// Served by the e2e server at /__harness/report.js on every host. A test page reports what it saw:
//   <script src="/__harness/report.js"></script>
//   __report({kind: "globals", panelUrl: String(window.__OV_PANEL_URL)});
// The report goes to /__report of the page's own origin, or of `origin` when given (the server
// answers any origin, so a frame of evil.example can report to https://app.orvak.test).
// A text/plain body keeps the request "simple": no CORS preflight.
(function () {
  "use strict";
  window.__report = function (data, origin) {
    var target = (origin || "") + "/__report";
    return fetch(target, {
      method: "POST",
      headers: { "Content-Type": "text/plain" },
      body: JSON.stringify(data),
      keepalive: true,
    }).catch(function () {});
  };
})();
