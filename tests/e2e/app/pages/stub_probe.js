// Added to the probe program's pages: on the application's own stub page, call the own-page
// commands and report the answers to the test server.
(function () {
  "use strict";
  if (location.protocol !== "orvak:") return;
  const invoke = (name) =>
    window.__ORVAK_SHELL__.core.invoke(name, {}).then(
      (v) => ({ name, ok: v === undefined ? "undefined" : v }),
      (e) => ({ name, err: typeof e === "string" ? e : (e && e.message) || String(e) }));
  // The window's own init script runs after this one: read its globals once the page has loaded.
  const seen = () => ({
    panelUrl: typeof window.__OV_PANEL_URL === "string" ? window.__OV_PANEL_URL : null,
    bootLang: typeof window.__OV_BOOT_LANG === "string" ? window.__OV_BOOT_LANG : null,
    // A content-security policy on the served stub page would forbid this.
    evalAllowed: (() => { try { return eval("1 + 1") === 2; } catch (e) { return false; } })(),
  });
  // The stub page reaches the test server by a top-level load, which the test build lets
  // trust the test certificate.
  const loaded = new Promise((resolve) => window.addEventListener("load", resolve));
  loaded
    .then(() => Promise.all([invoke("orvak_gate_open"), invoke("orvak_gate_show"),
                             invoke("orvak_app_ready")]))
    .then((commands) => {
      const report = Object.assign({ kind: "stub", href: location.href, commands }, seen());
      location.href =
        "https://app.orvak.test/app/relay.html?report=" + encodeURIComponent(JSON.stringify(report));
    });
})();
