// The web stack's offer document: from loading pdf-lib to the file written. The sheet is the
// program's sheet as a JPEG 1,800 px wide on one page 210 mm wide, copied into an empty result;
// the stamp font is embedded once, subset; then each drawing (every PDF in FOLDER, in name order)
// is loaded, its pages copied and stamped at the top left (size, box and colours as the program
// stamps), and the result saved. Prints one JSON line: ms, cpuMs, peakMB, pages.
//   node pdf-lib-export.js FOLDER SHEET.jpg FONT.ttf OUT.pdf
'use strict';
const fs = require('fs');
const path = require('path');
const { performance } = require('perf_hooks');

const MM = 72 / 25.4;

function stampLines(index, money) {
    const quantity = index % 3 === 0 ? 1 : 5 * ((index % 4) + 1);
    const unit = 120 + 17.5 * index;
    const lines = ['Cena jedn.: ' + money.format(unit)];
    if (quantity > 1)
        lines.push(quantity + ' szt.: ' + money.format(unit * quantity));
    return lines;
}

function stamp(page, lines, font, rgb) {
    const { height } = page.getSize();
    const s = Math.max(10, Math.min(20, height / 50));
    const pitch = 1.6 * s, p = 0.75 * s, m = 1.5 * s;
    const widest = Math.max(...lines.map((line) => font.widthOfTextAtSize(line, s)));
    const boxWidth = widest + 2 * p, boxHeight = lines.length * pitch + 2 * p;
    const boxY = height - m - boxHeight;
    const green = rgb(0, 0.52, 0.18);
    page.drawRectangle({ x: m, y: boxY, width: boxWidth, height: boxHeight, color: rgb(1, 1, 1),
                         opacity: 0.9, borderColor: green, borderWidth: 2 });
    lines.forEach((line, i) => page.drawText(line, {
        x: m + p, y: boxY + p + (lines.length - 1 - i) * pitch, size: s, font, color: green }));
}

async function main() {
    const [folder, sheetPath, fontPath, out] = process.argv.slice(2);
    const files = fs.readdirSync(folder).filter((name) => name.endsWith('.pdf')).sort();
    const cpuStart = process.cpuUsage();
    const start = performance.now();
    const { PDFDocument, rgb } = require('pdf-lib');
    const fontkit = require('@pdf-lib/fontkit');

    const sheet = await PDFDocument.create();
    const jpeg = await sheet.embedJpg(fs.readFileSync(sheetPath));
    const pageHeight = Math.ceil((jpeg.height * 210) / jpeg.width) * MM;
    sheet.addPage([210 * MM, pageHeight]).drawImage(jpeg, { x: 0, y: 0, width: 210 * MM, height: pageHeight });

    const result = await PDFDocument.create();
    result.registerFontkit(fontkit);
    const font = await result.embedFont(fs.readFileSync(fontPath), { subset: true });
    const [sheetPage] = await result.copyPages(sheet, [0]);
    result.addPage(sheetPage);
    const money = new Intl.NumberFormat('pl-PL', { style: 'currency', currency: 'PLN' });
    for (const [index, file] of files.entries()) {
        const drawing = await PDFDocument.load(fs.readFileSync(path.join(folder, file)));
        const lines = stampLines(index, money);
        for (const page of await result.copyPages(drawing, drawing.getPageIndices())) {
            stamp(page, lines, font, rgb);
            result.addPage(page);
        }
    }
    fs.writeFileSync(out, await result.save());
    const ms = performance.now() - start;
    const cpu = process.cpuUsage(cpuStart);
    const peakMB = process.resourceUsage().maxRSS / 1024;
    console.log(JSON.stringify({ ms, cpuMs: (cpu.user + cpu.system) / 1000, peakMB, pages: result.getPageCount() }));
}

main().catch((fault) => {
    console.error(fault.message);
    process.exit(1);
});
