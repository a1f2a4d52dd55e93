#!/usr/bin/env node
// Builds one HTML page that replays a simulator world log (addon-sim --world FILE) in 3D:
// three.js, the page's own code and the session's frames all inside the file, so it opens
// from disk with no network and no server.
//
//     node tools/viewer/make-viewer.mjs WORLD.jsonl OUT.html [--title TEXT]
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { compactFrame, interner } from './compact.mjs';

const here = dirname(fileURLToPath(import.meta.url));

function usage(message) {
    if (message) console.error(`make-viewer: ${message}`);
    console.error('usage: make-viewer.mjs WORLD.jsonl OUT.html [--title TEXT]');
    process.exit(2);
}

// The frames in the compact form the pages draw (compact.mjs, which a live page shares).
export function compactSession(text, source) {
    const { strings, id } = interner();
    const frames = [];
    const lines = text.split('\n');
    lines.forEach((line, n) => {
        if (line.trim() === '') return;
        let f;
        try {
            f = JSON.parse(line);
        } catch (e) {
            throw new Error(`${source}:${n + 1}: not a JSON line: ${e.message}`);
        }
        try {
            frames.push(compactFrame(f, id));
        } catch (e) {
            throw new Error(`${source}:${n + 1}: ${e.message}`);
        }
    });
    if (frames.length === 0) throw new Error(`${source}: no frames`);
    return { source: basename(source), strings, frames };
}

// A module as a data: URL, so the import map can name it without a file or a server.
const moduleUrl = (code) => 'data:text/javascript;base64,' + Buffer.from(code).toString('base64');

// The one list of entity roles (standin/script/roles.json): the names the world log gives
// entities, and each one's look, which the page carries.
export function listedRoles() {
    return JSON.parse(readFileSync(join(here, '..', '..', 'standin', 'script', 'roles.json'), 'utf8')).roles;
}

// Text placed inside a <script> element, where "</script" or "<!--" could end or upset it.
export function scriptSafe(text, name) {
    if (/<\/script|<!--/i.test(text)) throw new Error(`${name} must not contain "</script" or "<!--"`);
    return text;
}

// Our own code as it goes into a page: a data: URL in base64 could carry either, but a page
// may as well inline these files, so none of them may have one.
function ownCode(name) {
    return scriptSafe(readFileSync(join(here, name), 'utf8'), name);
}

// The import map of a page that draws the world: three.js, its orbit controls, the scene
// (viewer/world-view) and the conversion of world-log lines (viewer/compact), each a data:
// URL, so the page needs no file beside it and no server.
export function viewerImportMap() {
    const three = join(here, 'node_modules', 'three');
    let core, module, orbit;
    try {
        core = readFileSync(join(three, 'build', 'three.core.js'), 'utf8');
        module = readFileSync(join(three, 'build', 'three.module.js'), 'utf8');
        orbit = readFileSync(join(three, 'examples', 'jsm', 'controls', 'OrbitControls.js'), 'utf8');
    } catch (e) {
        throw new Error(`three.js is not installed (run npm ci in ${here}): ${e.message}`);
    }
    // three.module.js reaches its core by a relative path, which a data: URL cannot resolve:
    // it gets a name of the import map instead.
    module = module.replaceAll("'./three.core.js'", "'three/core'");
    if (!module.includes("'three/core'")) throw new Error('three.module.js no longer imports ./three.core.js');
    return {
        imports: {
            three: moduleUrl(module),
            'three/core': moduleUrl(core),
            'three/orbit': moduleUrl(orbit),
            'viewer/world-view': moduleUrl(ownCode('world-view.js')),
            'viewer/compact': moduleUrl(ownCode('compact.mjs')),
        },
    };
}

// JSON inside <script>: every "<" as \u003c (JSON strings are the only place one can be), so
// no "</script" or "<!--" can appear.
export const scriptJson = (value) => JSON.stringify(value).replaceAll('<', '\\u003c');

export function buildPage(session, title) {
    const importMap = viewerImportMap();
    const code = ownCode('viewer.js');
    const page = readFileSync(join(here, 'viewer.html'), 'utf8');
    const escapeHtml = (s) => s.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
    // Functions as replacements, so "$" in the inserted text stays as it is.
    return page
        .replace('@TITLE@', () => escapeHtml(title))
        .replace('@IMPORTMAP@', () => scriptJson(importMap))
        .replace('@SESSION@', () => scriptJson({ ...session, roles: listedRoles() }))
        .replace('@VIEWER@', () => code);
}

function main(argv) {
    const args = [];
    let title = null;
    for (let i = 0; i < argv.length; ++i) {
        if (argv[i] === '--title') {
            if (i + 1 >= argv.length) usage('--title needs a value');
            title = argv[++i];
        } else if (argv[i].startsWith('-')) {
            usage(`unknown option ${argv[i]}`);
        } else {
            args.push(argv[i]);
        }
    }
    if (args.length !== 2) usage();
    const [worldPath, outPath] = args;
    let text;
    try {
        text = readFileSync(worldPath, 'utf8');
    } catch (e) {
        usage(`cannot read ${worldPath}: ${e.code || e.message}`);
    }
    try {
        const session = compactSession(text, worldPath);
        const html = buildPage(session, title || basename(worldPath));
        writeFileSync(outPath, html);
        console.log(`make-viewer: wrote ${outPath} (${session.frames.length} frames, ` +
            `${(html.length / 1e6).toFixed(1)} MB)`);
    } catch (e) {
        console.error(`make-viewer: ${e.message}`);
        process.exit(1);
    }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) main(process.argv.slice(2));
