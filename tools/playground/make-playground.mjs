#!/usr/bin/env node
// Builds playground.html: the WebAssembly module (the plug-in with the stand-in, its wasm
// inside the JavaScript), three.js, the viewer's world view, the page's code and the example
// configuration, all inside one file that opens from disk with no network and no server.
//
//     node tools/playground/make-playground.mjs MODULE.js OUT.html [--example vehicleconfig.json]
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { listedRoles, scriptJson, scriptSafe, viewerImportMap } from '../viewer/make-viewer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');

function usage(message) {
    if (message) console.error(`make-playground: ${message}`);
    console.error('usage: make-playground.mjs MODULE.js OUT.html [--example vehicleconfig.json]');
    process.exit(2);
}

export function buildPlayground(moduleCode, exampleConfig) {
    const page = readFileSync(join(here, 'playground.html'), 'utf8');
    return page
        .replace('@IMPORTMAP@', () => scriptJson(viewerImportMap()))
        .replace('@ROLES@', () => scriptJson(listedRoles()))
        .replace('@EXAMPLE@', () => scriptSafe(exampleConfig, 'the example configuration'))
        .replace('@MODULE@', () => scriptSafe(moduleCode, 'the module'))
        .replace('@PLAYGROUND@', () => scriptSafe(readFileSync(join(here, 'playground.js'), 'utf8'), 'playground.js'));
}

function main(argv) {
    const args = [];
    let example = join(root, 'examples', 'vehicleconfig.json');
    for (let i = 0; i < argv.length; ++i) {
        if (argv[i] === '--example') {
            if (i + 1 >= argv.length) usage('--example needs a file');
            example = argv[++i];
        } else if (argv[i].startsWith('-')) {
            usage(`unknown option ${argv[i]}`);
        } else {
            args.push(argv[i]);
        }
    }
    if (args.length !== 2) usage();
    const [modulePath, outPath] = args;
    try {
        const html = buildPlayground(readFileSync(modulePath, 'utf8'), readFileSync(example, 'utf8'));
        writeFileSync(outPath, html);
        console.log(`make-playground: wrote ${outPath} (${(html.length / 1e6).toFixed(1)} MB)`);
    } catch (e) {
        console.error(`make-playground: ${e.message}`);
        process.exit(1);
    }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) main(process.argv.slice(2));
