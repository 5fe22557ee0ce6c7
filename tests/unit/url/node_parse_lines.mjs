// The reference side of the differential test: the same line protocol as url-parse-lines,
// answered by Node's URL.
import { createInterface } from "node:readline";

const fields = ["href", "protocol", "host", "hostname", "port", "pathname", "search", "hash",
                "origin"];

function describe(line) {
  const value = JSON.parse(line);
  const [input, base] = typeof value === "string" ? [value, undefined] : value;
  try {
    const url = base === undefined ? new URL(input) : new URL(input, base);
    return Object.fromEntries(fields.map((f) => [f, url[f]]));
  } catch {
    return { failure: true };
  }
}

const rl = createInterface({ input: process.stdin, crlfDelay: Infinity });
const out = [];
rl.on("line", (line) => out.push(JSON.stringify(describe(line))));
rl.on("close", () => process.stdout.write(out.join("\n") + (out.length ? "\n" : "")));
