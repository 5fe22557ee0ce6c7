// Node's side of bench_url: the first line on standard input is the corpus (a JSON array of
// strings); each further line "<first> <count> <budget ms>" asks for one timed round of
// `new URL` over corpus[first, first + count), repeated until the budget is spent, and is
// answered with "<parses> <elapsed ns> <checksum>". The checksum, the sum of the hrefs' lengths
// over one pass, keeps the results alive and lets the caller see that both sides parsed alike.
import { createInterface } from "node:readline";

let corpus = null;

function round(first, count, budgetNs) {
  const inputs = corpus.slice(first, first + count);
  let parses = 0;
  let checksum = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0n;
  do {
    checksum = 0;
    for (const input of inputs) checksum += new URL(input).href.length;
    parses += inputs.length;
    elapsed = process.hrtime.bigint() - start;
  } while (elapsed < budgetNs);
  return `${parses} ${elapsed} ${checksum}`;
}

const rl = createInterface({ input: process.stdin, crlfDelay: Infinity });
rl.on("line", (line) => {
  if (corpus === null) {
    corpus = JSON.parse(line);
    process.stdout.write("ready\n");
    return;
  }
  const [first, count, budgetMs] = line.split(" ").map(Number);
  process.stdout.write(round(first, count, BigInt(budgetMs) * 1000000n) + "\n");
});
