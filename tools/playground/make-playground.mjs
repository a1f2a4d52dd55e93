#!/usr/bin/env node
// Builds playground.html: the WebAssembly module (the plug-in with the stand-in, its wasm
// inside the JavaScript), three.js with the loaders and the move handle the page uses, the
// text editor jsonc-parser, the viewer's world view, the page's code and the example
// configuration, all inside one file that opens from disk with no network and no server.
//
//     node tools/playground/make-playground.mjs MODULE.js OUT.html [--example vehicleconfig.json]
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { listedRoles, scriptJson, scriptSafe, viewerImportMap } from '../viewer/make-viewer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');

function usage(message) {
    if (message) console.error(`make-playground: ${message}`);
    console.error('usage: make-playground.mjs MODULE.js OUT.html [--example vehicleconfig.json]');
    process.exit(2);
}

// A package's ES module and every module it reaches by a relative path, each as a data: URL
// named `${prefix}/${its path under root}` in the import map: a data: URL cannot resolve a
// relative import, so each one is rewritten to the name the map gives its target. Imports of
// bare names (three) are left to the map.
export function moduleTree(root, entry, prefix) {
    const imports = {};
    const nameOf = (file) => `${prefix}/${relative(root, file)}`;
    const visit = (file) => {
        const name = nameOf(file);
        if (name in imports) return name;
        imports[name] = null;
        const code = readFileSync(file, 'utf8').replace(/(\bfrom\s*|\bimport\s*)(['"])(\.{1,2}\/[^'"]+)\2/g, (whole, keyword, quote, path) => {
            let target = join(dirname(file), path);
            if (!existsSync(target) || !target.endsWith('.js')) target += '.js';
            if (!existsSync(target)) throw new Error(`${file} imports ${path}, which is not there`);
            return `${keyword}${quote}${visit(target)}${quote}`;
        });
        imports[name] = 'data:text/javascript;base64,' + Buffer.from(code).toString('base64');
        return name;
    };
    return { entry: visit(join(root, entry)), imports };
}

// The viewer's import map with what only the playground uses: three's glTF and OBJ loaders
// and its move and turn handle (TransformControls), and jsonc-parser, which edits a number in
// the author's text where it stands.
export function playgroundImportMap() {
    const map = viewerImportMap();
    const modules = join(here, '..', 'viewer', 'node_modules');
    const jsm = join(modules, 'three', 'examples', 'jsm');
    const named = {
        'three/gltf': moduleTree(jsm, 'loaders/GLTFLoader.js', 'three/jsm'),
        'three/obj': moduleTree(jsm, 'loaders/OBJLoader.js', 'three/jsm'),
        'three/transform': moduleTree(jsm, 'controls/TransformControls.js', 'three/jsm'),
        'jsonc-parser': moduleTree(join(modules, 'jsonc-parser', 'lib', 'esm'), 'main.js', 'jsonc-parser'),
    };
    for (const [name, tree] of Object.entries(named)) {
        Object.assign(map.imports, tree.imports);
        map.imports[name] = tree.imports[tree.entry];
    }
    return map;
}

export function buildPlayground(moduleCode, exampleConfig) {
    const page = readFileSync(join(here, 'playground.html'), 'utf8');
    return page
        .replace('@IMPORTMAP@', () => scriptJson(playgroundImportMap()))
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
