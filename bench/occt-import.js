// The web stack's STEP import on one file: from instantiating the module to ReadStepFile
// returning (first open), a second call on the same bytes (re-open), and the process's peak
// memory after the first. Prints one JSON line like wycenix_bench_step.
//   node occt-import.js FILE.step
'use strict';
const fs = require('fs');
const { performance } = require('perf_hooks');

async function main() {
    const bytes = new Uint8Array(fs.readFileSync(process.argv[2]));
    let start = performance.now();
    const occt = await require('occt-import-js')();
    const first = occt.ReadStepFile(bytes, null);
    const firstMs = performance.now() - start;
    const peakMB = process.resourceUsage().maxRSS / 1024;
    if (!first.success) {
        console.error('occt-import-js could not read the file');
        process.exit(1);
    }
    start = performance.now();
    occt.ReadStepFile(bytes, null);
    const reopenMs = performance.now() - start;
    console.log(JSON.stringify({ firstMs, reopenMs, peakMB, meshes: first.meshes.length }));
}

main();
