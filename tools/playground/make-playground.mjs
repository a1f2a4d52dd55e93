#!/usr/bin/env node
// Builds playground.html: the WebAssembly module (the plug-in with the stand-in, its wasm
// inside the JavaScript), the page's code bundled with what it uses (three.js with the loaders
// and the move handle, the text editor jsonc-parser, the viewer's world view) and the example
// configuration, all inside one file that opens from disk with no network and no server.
//
//     node tools/playground/make-playground.mjs MODULE.js OUT.html [--example vehicleconfig.json]
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { listedRoles, scriptJson, scriptSafe } from '../viewer/make-viewer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
// esbuild as the viewer's packages pin it.
const { build } = createRequire(join(here, '..', 'viewer', 'package.json'))('esbuild');

function usage(message) {
    if (message) console.error(`make-playground: ${message}`);
    console.error('usage: make-playground.mjs MODULE.js OUT.html [--example vehicleconfig.json]');
    process.exit(2);
}

// The page's code (page/main.js and every module it imports: its own, the viewer's world view,
// three.js with the loaders and the handle it uses, jsonc-parser) bundled into one ES module
// by esbuild, the packages taken from the viewer's node_modules.
export async function bundlePage() {
    const result = await build({
        entryPoints: [join(here, 'page', 'main.js')],
        bundle: true,
        format: 'esm',
        target: 'es2022',
        write: false,
        logLevel: 'silent',
        nodePaths: [join(here, '..', 'viewer', 'node_modules')],
        // The viewer's own code names three's orbit control as its page's import map does.
        alias: { 'three/orbit': 'three/examples/jsm/controls/OrbitControls.js' },
    });
    return result.outputFiles[0].text;
}

export async function buildPlayground(moduleCode, exampleConfig) {
    const page = readFileSync(join(here, 'playground.html'), 'utf8');
    const code = await bundlePage();
    return page
        .replace('@ROLES@', () => scriptJson(listedRoles()))
        .replace('@EXAMPLE@', () => scriptSafe(exampleConfig, 'the example configuration'))
        .replace('@MODULE@', () => scriptSafe(moduleCode, 'the module'))
        .replace('@PLAYGROUND@', () => scriptSafe(code, 'the page\'s code'));
}

async function main(argv) {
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
        const html = await buildPlayground(readFileSync(modulePath, 'utf8'), readFileSync(example, 'utf8'));
        writeFileSync(outPath, html);
        console.log(`make-playground: wrote ${outPath} (${(html.length / 1e6).toFixed(1)} MB)`);
    } catch (e) {
        console.error(`make-playground: ${e.message}`);
        process.exit(1);
    }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) main(process.argv.slice(2));
