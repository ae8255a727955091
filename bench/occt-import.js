// The web stack's STEP import on one file: from instantiating the module to ReadStepFile
// returning (first open), a second call on the same bytes (re-open); each one's wall and CPU time
// and the process's peak memory after it. Prints one JSON line like wycenix_bench_step.
//   node occt-import.js FILE.step
'use strict';
const fs = require('fs');
const { performance } = require('perf_hooks');

// Wall and CPU milliseconds of `work`, and the process's peak memory when it is done.
async function measured(work) {
    const cpuBefore = process.cpuUsage();
    const start = performance.now();
    const result = await work();
    const ms = performance.now() - start;
    const cpu = process.cpuUsage(cpuBefore);
    return { result, ms, cpuMs: (cpu.user + cpu.system) / 1000, peakMB: process.resourceUsage().maxRSS / 1024 };
}

async function main() {
    const bytes = new Uint8Array(fs.readFileSync(process.argv[2]));
    let occt = null;
    const first = await measured(async () => {
        occt = await require('occt-import-js')();
        return occt.ReadStepFile(bytes, null);
    });
    if (!first.result.success) {
        console.error('occt-import-js could not read the file');
        process.exit(1);
    }
    const again = await measured(async () => occt.ReadStepFile(bytes, null));
    console.log(JSON.stringify({
        firstMs: first.ms, firstCpuMs: first.cpuMs, firstPeakMB: first.peakMB,
        reopenMs: again.ms, reopenCpuMs: again.cpuMs, reopenPeakMB: again.peakMB,
        meshes: first.result.meshes.length,
    }));
}

main();
