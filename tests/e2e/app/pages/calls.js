// Calls commands one after the other and gives back each answer: {ok: value} or {err: text}.
window.callAll = async function (calls) {
  const results = [];
  for (const [name, args] of calls) {
    try {
      const value = await window.__ORVAK_SHELL__.core.invoke(name, args || {});
      results.push({ name, ok: value === undefined ? "undefined" : value });
    } catch (e) {
      results.push({ name, err: typeof e === "string" ? e : (e && e.message) || String(e) });
    }
  }
  return results;
};
